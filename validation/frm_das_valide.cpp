/*
 * Adds a third tab to the DAS validation frame. It holds a grid of 16 boxes (the months July to
 * June and their four quarters) for DAC amounts, a box showing their sum, and a button that
 * compares that sum with the run's salary total. The boxes are kept in boites_ under their codes.
 * The event filter selects a box's text when it gains focus, and checks the entry and sums again
 * when it loses focus. The button works only after a run with Issue::Complete; viderAvantRun()
 * clears the boxes, the sum and the result before each run.
 */
#include "validation/frm_das_valide.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "validation/das_dacs.h"
#include "validation/das_format.h"

namespace {

validation::ReglagesFenetre reglagesDas() {
  validation::ReglagesFenetre r;
  r.nom = QStringLiteral("FrmDasValide");
  r.titre = QStringLiteral("Validation Déclaration Annuelle des Salaires (D.A.S)");
  r.itemMenu = QStringLiteral("wvalidate");
  r.ongletRejet = QStringLiteral("Erreurs Rejet DAS");
  r.aide1 = QStringLiteral("1° Onglet :") + QString(35, u' ') +
            QStringLiteral("L' impression des Erreurs de Rejet de Votre DAS");
  r.aide2 = validation::aideOngletModifications();
  // Fifty-one blanks separate the tab number from its help text.
  r.aide3 = QStringLiteral("3° Onglet :") + QString(51, u' ') +
            QStringLiteral("La Saisie de vos DACs de Juillet à Juin et leur Confrontation avec la DAS ");
  r.entetes = {{QStringLiteral("LabEmpl"), QStringLiteral("N° Employeur :")},
               {QStringLiteral("LabAnn"), QStringLiteral("Année :")},
               {QStringLiteral("LabSalDAS"), QStringLiteral("Mt Salaires (Entête) :")},
               {QStringLiteral("LabNbDAS"), QStringLiteral("Nb Salariés :")},
               {QStringLiteral("LabNumDAS"), QStringLiteral("Num. DAS :")}};
  r.legendeTotal = QStringLiteral("Mt Total Salaires Lignes :");
  r.legendeNombre = QStringLiteral("Nb Total Salariés :");
  r.labelMessages = QStringLiteral("LabDAS");
  r.labelComparaison = QStringLiteral("LabDAS2");
  r.titreRejet = QStringLiteral("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° ");
  r.titreCorrige = QStringLiteral("LISTE DES ERREURS MODIFIEES DAS EMPLOYEUR N° ");
  return r;
}

// The Base role colours a line edit's text area, and autofill makes the colour show.
void colorer(QWidget* w, const QColor& fond) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Base, fond);
  w->setPalette(p);
}

}  // namespace

FrmDasValide::FrmDasValide(QWidget* parent) : validation::FrmValidation(reglagesDas(), parent) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Onglet3"));
  auto* rangeeOnglet = new QHBoxLayout(page);
  auto* cadre = new QGroupBox(page);
  cadre->setObjectName(QStringLiteral("Frame3"));
  auto* grille = new QGridLayout(cadre);
  grille->setVerticalSpacing(2);
  rangeeOnglet->addWidget(cadre);

  // Rows from July to June: three months, then their quarter a little lower.
  const char* rangees[4][4] = {{"07", "08", "09", "T3"}, {"10", "11", "12", "T4"}, {"01", "02", "03", "T1"},
                               {"04", "05", "06", "T2"}};
  const QString bulle = QStringLiteral("Valeur calculée sur les lignes DAS pour le montant total des salaires");
  for (int r = 0; r < 4; ++r) {
    // Each row group takes three grid rows: its widgets sit at rows 0, 3, 6 and 9, and a separator
    // at rows 2, 5 and 8 spans all four columns.
    const int y = r * 3;
    if (r > 0) {
      auto* ligne = new QFrame(cadre);
      ligne->setObjectName(QStringLiteral("Line%1").arg(r));
      ligne->setFrameShape(QFrame::HLine);
      grille->addWidget(ligne, y - 1, 0, 1, 4);
    }
    for (int c = 0; c < 4; ++c) {
      const QString mois = QLatin1String(rangees[r][c]);
      const bool trimestre = c == 3;
      // The quarter's caption and box sit a little lower than its months'.
      auto* place = new QWidget(cadre);
      auto* pile = new QVBoxLayout(place);
      // Quarters get 6 pixels on top and months 6 pixels below, so every cell has the same height
      // while quarters sit lower.
      pile->setContentsMargins(0, trimestre ? 6 : 0, 0, trimestre ? 0 : 6);
      pile->setSpacing(1);
      auto* legende = new QLabel(mois, place);
      legende->setObjectName(QStringLiteral("Lab") + mois);
      auto* b = new QLineEdit(place);
      b->setObjectName(QStringLiteral("Txt") + mois);
      b->setAlignment(Qt::AlignRight);
      b->setToolTip(bulle);
      b->setFixedWidth(platform::twipsToPixels(1335));
      b->setMinimumHeight(b->sizeHint().height());
      // Quarter boxes are yellow and month boxes are pale yellow.
      colorer(b, trimestre ? QColor(255, 255, 0) : QColor(255, 255, 192));
      b->installEventFilter(this);
      // Keyed by code, e.g. "07" or "T3", which textes() looks up.
      boites_.insert(mois, b);
      pile->addWidget(legende);
      pile->addWidget(b);
      grille->addWidget(place, y, c);
    }
  }

  auto* droite = new QVBoxLayout;
  auto* total = new QHBoxLayout;
  auto* labDac = new QLabel(QStringLiteral("Total DACs :"), page);
  labDac->setObjectName(QStringLiteral("LabDAC"));
  LabSommeDAC = new QLabel(page);
  LabSommeDAC->setObjectName(QStringLiteral("LabSommeDAC"));
  LabSommeDAC->setFrameShape(QFrame::Box);
  LabSommeDAC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabSommeDAC->setMinimumWidth(platform::twipsToPixels(2175));
  total->addWidget(labDac);
  total->addWidget(LabSommeDAC, 1);
  droite->addLayout(total);
  CmdVerifier = new QPushButton(QStringLiteral("Vérifier DAS/DACs"), page);
  CmdVerifier->setObjectName(QStringLiteral("CmdVerifier"));
  droite->addWidget(CmdVerifier);
  LabDAS3 = validation::labelRouge(page);
  LabDAS3->setObjectName(QStringLiteral("LabDAS3"));
  LabDAS3->setMinimumWidth(platform::twipsToPixels(3420));
  droite->addWidget(LabDAS3, 1);
  rangeeOnglet->addLayout(droite, 1);
  ajouterOnglet(page, QStringLiteral("Verification DACs"));

  // The comparison needs a run that reached its totals.
  CmdVerifier->setEnabled(false);
  connect(CmdVerifier, &QPushButton::clicked, this, platform::callback([this] { CmdVerifier_Click(); }));
}

std::unique_ptr<validation::FormatValidation> FrmDasValide::nouveauFormat() {
  return std::make_unique<validation::FormatDas>();
}

void FrmDasValide::viderAvantRun() {
  LabDAS3->clear();
  Vide_DACs();
  CmdVerifier->setEnabled(false);
}

void FrmDasValide::apresRun(const validation::Execution& e) {
  // Only a complete run has the totals the comparison needs.
  CmdVerifier->setEnabled(e.issue == validation::Issue::Complete);
}

// The texts follow kBoitesDac's order, not the grid's, and Somme_DACs() and verifierDasDacs() read
// them in that order.
std::array<QString, 16> FrmDasValide::textes() const {
  std::array<QString, 16> t;
  for (size_t i = 0; i < validation::kBoitesDac.size(); ++i)
    t[i] = boites_.value(QLatin1String(validation::kBoitesDac[i]))->text();
  return t;
}

void FrmDasValide::Somme_DACs() { LabSommeDAC->setText(validation::Somme_DACs(textes())); }

void FrmDasValide::Vide_DACs() {
  for (QLineEdit* b : std::as_const(boites_)) b->clear();
  LabSommeDAC->clear();
}

// A refused entry shows its message, empties the box and gives it focus again. The singleShot
// defers the refocus until the current focus change has finished. An accepted entry shows the text
// returned and refreshes the sum.
void FrmDasValide::quitterBoite(QLineEdit* b) {
  const validation::SortieBoite s = validation::quitterBoite(b->text());
  if (s.refus) {
    platform::MsgBox(s.refus->texte, platform::Buttons::Ok, s.refus->icone, s.refus->titre);
    b->clear();
    QTimer::singleShot(0, b, platform::callback([b] { b->setFocus(); }));
    return;
  }
  b->setText(*s.texte);
  Somme_DACs();
}

void FrmDasValide::CmdVerifier_Click() {
  // The click is ignored unless the last run completed; the old result is cleared before the new
  // one is shown.
  if (derniereExecution().issue != validation::Issue::Complete) return;
  LabDAS3->clear();
  const validation::Verification v = validation::verifierDasDacs(LabTotSalaires->text(), LabSommeDAC->text(), textes());
  platform::MsgBox(v.boite.texte, platform::Buttons::Ok, v.boite.icone, v.boite.titre);
  validation::ecrireLabel(LabDAS3, v.labDAS3);
}

// Selection on focus-in is deferred until after the focus event has been handled. The event always
// goes on to the base filter and is never consumed here.
bool FrmDasValide::eventFilter(QObject* objet, QEvent* evenement) {
  return platform::runCallback(bool(), [&]() -> bool {
    if (auto* b = qobject_cast<QLineEdit*>(objet)) {
      if (evenement->type() == QEvent::FocusIn)
        QTimer::singleShot(0, b, platform::callback([b] { b->selectAll(); }));
      else if (evenement->type() == QEvent::FocusOut)
        quitterBoite(b);
    }
    return validation::FrmValidation::eventFilter(objet, evenement);
  });
}
