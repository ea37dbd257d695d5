/*
 * Builds the window that the validators share and runs one validation through it. The constructor
 * lays out the header values, the two tabs of findings and the totals. It gives each tab five
 * ModeleConstats over one class of findings, all kept in modeles_. CmdExtFichier_Click empties the
 * window through vider, asks for a file, runs executerValidation under a progress window and keeps
 * the result in execution_. montrer then shows the run's boxes, points every model at it and
 * writes its labels. The models hold a pointer into execution_, so vider and onUnload point them
 * at nothing before they replace it.
 */
#include "validation/validation_frame_form.h"

#include <QAbstractListModel>
#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/install_folder.h"
#include "common/main1.h"
#include "common/programme.h"
#include "platform/long_work.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/uniform_list.h"

namespace validation {

// One of the five lists of a class over the last run's findings: the long
// texts (the visible list) or one of the four column lists.
class ModeleConstats : public QAbstractListModel {
 public:
  // Texte feeds the visible list and counts every finding of the class. The four others feed the
  // hidden column lists: they count tailleColonnes rows, and indexColonne maps each row to its
  // finding.
  enum class Colonne { Texte, Ligne, NumSS, Nom, Court };
  ModeleConstats(Classe classe, Colonne colonne, QObject* parent)
      : QAbstractListModel(parent), classe_(classe), colonne_(colonne) {}

  // The pointer is not owned and points into e's findings, so e must outlive it. A null e empties
  // the model, and the reset makes every view drop the rows it holds.
  void montrer(const Execution* e) {
    beginResetModel();
    liste_ = e ? &e->constats.liste(classe_) : nullptr;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    return platform::runCallback(int(), [&]() -> int {
      // A child index or an unset list counts 0 rows, since the lists are flat.
      if (parent.isValid() || !liste_) return 0;
      return int(colonne_ == Colonne::Texte ? liste_->taille() : liste_->tailleColonnes());
    });
  }
  QVariant data(const QModelIndex& index, int role) const override {
    return platform::runCallback(QVariant(), [&]() -> QVariant {
      // Only the display and tooltip roles give text. The row is checked against rowCount, so an
      // index kept from before a reset returns an empty value instead of reading past the list.
      if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= rowCount({}))
        return {};
      // The texts are built here, for the rows on screen only, while Qt
      // paints the list: a row that cannot be built shows empty, its failure
      // told once Qt has returned.
      const Constat c = (*liste_)[colonne_ == Colonne::Texte ? index.row() : liste_->indexColonne(index.row())];
      // A row cut at the list's edge is read whole in its tooltip, wrapped to
      // the screen, its blanks kept.
      if (role == Qt::ToolTipRole)
        return QString(QStringLiteral("<p style=\"white-space:pre-wrap\">") % texte(c).toHtmlEscaped() %
                       QStringLiteral("</p>"));
      return texte(c);
    });
  }

 private:
  // One cell of a finding, chosen by the model's column. The line number is written in decimal and
  // the other columns are the finding's own strings.
  QString texte(const Constat& c) const {
    switch (colonne_) {
      case Colonne::Texte:
        return c.texte.complet();
      case Colonne::Ligne:
        return QString::number(c.ligne);
      case Colonne::NumSS:
        return c.numSS;
      case Colonne::Nom:
        return c.nom;
      case Colonne::Court:
        return c.court;
    }
    // Reached only by a value outside the enumeration.
    return {};
  }

  Classe classe_;
  Colonne colonne_;
  // Null until montrer is given a run, and null again after the window is emptied or unloaded.
  const ListeConstats* liste_ = nullptr;
};

namespace {

// A header or total value: a bold number, aligned right, in a white boxed label.
// autoFillBackground is needed for the white Window colour to be painted at all.
QLabel* valeur(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setFrameShape(QFrame::Box);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, Qt::white);
  l->setPalette(p);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

QString aideOngletModifications() {
  return QStringLiteral("2° Onglet :") + QString(51, u' ') +
         QStringLiteral("L' impression des Modifications qui Seront Opérées sur les Erreurs Sans Incidence");
}

// Bold red text that wraps. Top-left alignment keeps a short message at the top of its three-line
// room.
QLabel* labelRouge(QWidget* parent) {
  auto* l = new QLabel(parent);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  l->setPalette(p);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  return l;
}

// A null label is ignored, so a name that label() cannot find does nothing. CR LF pairs become LF
// first, then any lone CR does: "a\r\nb\rc" gives "a\nb\nc". Taking the lone CR first would turn
// each pair into two breaks.
void ecrireLabel(QLabel* label, const QString& texte) {
  if (!label) return;
  QString t = texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  label->setText(t);
}

FrmValidation::FrmValidation(ReglagesFenetre reglages, QWidget* parent)
    : platform::Form(parent), reglages_(std::move(reglages)) {
  setObjectName(reglages_.nom);
  setWindowTitle(reglages_.titre);

  // Layouts rather than fixed places: every caption fits at the interface
  // font, and the window grows only when a help text needs it.
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(4, 4, 4, 4);
  principal->setSpacing(4);

  // Upper frame: the button and the header labels, a caption over each value.
  auto* haut = new QGroupBox(QStringLiteral("Veuillez Sélectionner le Fichier à Valider S.V.P :"), this);
  haut->setObjectName(QStringLiteral("Frame1"));
  auto* grille = new QGridLayout(haut);
  grille->setHorizontalSpacing(6);
  grille->setVerticalSpacing(2);
  CmdExtFichier = new QPushButton(QStringLiteral("Extraire Fichier"), haut);
  CmdExtFichier->setObjectName(QStringLiteral("CmdExtFichier"));
  CmdExtFichier->setMinimumHeight(platform::twipsToPixels(495));
  const int nEntetes = int(reglages_.entetes.size());
  std::vector<int> parRangee = reglages_.entetesParRangee;
  if (parRangee.empty()) {
    // Without a layout in the settings, up to six labels share one row; past six, they split into
    // rows of half, rounded up. For example, 7 labels give rows of 4 and 3, and 13 give 7 and 6.
    // With no labels, no row is made, because the loop starts at zero.
    const int n = nEntetes > 6 ? (nEntetes + 1) / 2 : nEntetes;
    for (int reste = nEntetes; reste > 0; reste -= n) parRangee.push_back(std::min(n, reste));
  }
  grille->addWidget(CmdExtFichier, 0, 0, Qt::AlignVCenter);
  // One grid per row: the rows do not share their column widths.
  auto* rangees = new QVBoxLayout;
  rangees->setSpacing(2);
  grille->addLayout(rangees, 0, 1);
  grille->setColumnStretch(1, 1);
  int i = 0;
  for (int rang = 0; rang < int(parRangee.size()); ++rang) {
    auto* ligne = new QGridLayout;
    ligne->setHorizontalSpacing(6);
    ligne->setVerticalSpacing(1);
    // The i < nEntetes test stops at the last label when the counts ask for more places than there
    // are labels. Labels past the sum of the counts are not placed.
    for (int colonne = 0; colonne < parRangee[size_t(rang)] && i < nEntetes; ++colonne, ++i) {
      const ReglagesFenetre::Entete& e = reglages_.entetes[size_t(i)];
      auto* legende = new QLabel(e.legende, haut);
      legende->setObjectName(QStringLiteral("Lab_") + e.nom);
      auto* v = valeur(haut);
      v->setObjectName(e.nom);
      // A width of 0 or less falls back to 1215 twips.
      v->setMinimumWidth(platform::twipsToPixels(e.largeur > 0 ? e.largeur : 1215));
      v->setMinimumHeight(platform::twipsToPixels(300));
      ligne->addWidget(legende, 0, colonne, Qt::AlignBottom);
      ligne->addWidget(v, 1, colonne);
    }
    rangees->addLayout(ligne);
  }
  principal->addWidget(haut);

  // Middle frame: the help texts and the tabs.
  auto* milieu = new QGroupBox(QStringLiteral("Vous Pouvez Procéder à : "), this);
  milieu->setObjectName(QStringLiteral("Frame5"));
  auto* colonne = new QVBoxLayout(milieu);
  colonne->setContentsMargins(2, 2, 2, 2);
  colonne->setSpacing(2);
  for (const auto& [nom, texte] :
       {std::pair{QStringLiteral("Label3"), reglages_.aide1}, std::pair{QStringLiteral("Label5"), reglages_.aide2},
        std::pair{QStringLiteral("Label4"), reglages_.aide3}}) {
    // Label4 is left out when aide3 is empty. Label3 and Label5 are made even when their texts are
    // empty.
    if (nom == QStringLiteral("Label4") && texte.isEmpty()) continue;
    auto* aide = new QLabel(texte, milieu);
    aide->setObjectName(nom);
    colonne->addWidget(aide);
  }
  SSTab1 = new QTabWidget(milieu);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  colonne->addWidget(SSTab1, 1);
  principal->addWidget(milieu, 1);

  struct Onglet {
    Classe classe;
    QString legende, liste, bouton, texteBouton, suffixe;
  };
  const Onglet onglets[] = {
      {Classe::Rejet, reglages_.ongletRejet, QStringLiteral("ListeErrRejet"), QStringLiteral("CmdImprimer"),
       QStringLiteral("Imprimer Erreurs Rejet"), QString()},
      {Classe::Corrige, QStringLiteral("Erreurs / Lignes OK"), QStringLiteral("ListeErrOK"),
       QStringLiteral("CmdImprimerOK"), QStringLiteral("Imprimer Modifications"), QStringLiteral("ok")},
  };
  for (const Onglet& o : onglets) {
    auto* page = new QWidget;
    page->setObjectName(o.liste + QStringLiteral("_page"));
    auto* pile = new QVBoxLayout(page);
    pile->setContentsMargins(4, 4, 4, 4);
    auto* visible = new platform::UniformListView(page);
    visible->setObjectName(o.liste);
    visible->setUniformItemSizes(true);
    visible->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The models are parented to the window, not the view, so they live as long as the window
    // whose modeles_ points at them.
    auto* m = new ModeleConstats(o.classe, ModeleConstats::Colonne::Texte, this);
    visible->setModel(m);
    modeles_.push_back(m);
    pile->addWidget(visible, 1);
    const std::pair<const char*, ModeleConstats::Colonne> caches[] = {{"ListeO", ModeleConstats::Colonne::Ligne},
                                                                      {"ListeN", ModeleConstats::Colonne::NumSS},
                                                                      {"ListeNP", ModeleConstats::Colonne::Nom},
                                                                      {"ListeE", ModeleConstats::Colonne::Court}};
    for (const auto& [nom, colonneListe] : caches) {
      auto* liste = new platform::UniformListView(page);
      // The rejection tab's lists keep their bare names, and the other tab's lists take the
      // suffix: ListeO and ListeOok.
      liste->setObjectName(QString::fromLatin1(nom) + o.suffixe);
      auto* mc = new ModeleConstats(o.classe, colonneListe, this);
      liste->setModel(mc);
      // These lists are hidden and not added to any layout. They exist so that each column can be
      // found by objectName.
      liste->setVisible(false);
      modeles_.push_back(mc);
    }
    auto* bouton = new QPushButton(o.texteBouton, page);
    bouton->setObjectName(o.bouton);
    bouton->setMinimumWidth(platform::twipsToPixels(2415));
    // Copied out so that the lambdas hold a value: they run long after the constructor's onglets
    // array is gone.
    const Classe classe = o.classe;
    connect(bouton, &QPushButton::clicked, this,
            platform::callback([this, classe] { imprimer(classe, Sortie::Imprimante); }));
    // With ActionsContextMenu, a right click on the print button lists the two actions added to it
    // below.
    bouton->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* apercu = new QAction(QStringLiteral("Aperçu avant impression"), bouton);
    apercu->setObjectName(o.bouton + QStringLiteral("_Apercu"));
    connect(apercu, &QAction::triggered, this,
            platform::callback([this, classe] { imprimer(classe, Sortie::Apercu); }));
    auto* pdf = new QAction(QStringLiteral("Enregistrer en PDF..."), bouton);
    pdf->setObjectName(o.bouton + QStringLiteral("_Pdf"));
    connect(pdf, &QAction::triggered, this, platform::callback([this, classe] { imprimer(classe, Sortie::Pdf); }));
    bouton->addActions({apercu, pdf});
    // The preview and the PDF file also stand beside the print button, where
    // the clerk sees them.
    auto* rangee = new QHBoxLayout;
    rangee->addStretch(1);
    rangee->addWidget(bouton);
    for (QAction* a : {apercu, pdf}) {
      auto* visible = new QPushButton(a->text(), page);
      visible->setObjectName((a == apercu ? QStringLiteral("CmdApercu") : QStringLiteral("CmdPdf")) +
                             o.suffixe.toUpper());
      // Each visible button triggers its action, so the button and the context menu make the same
      // imprimer call.
      connect(visible, &QPushButton::clicked, a, &QAction::trigger);
      rangee->addWidget(visible);
    }
    rangee->addStretch(1);
    pile->addLayout(rangee);
    (o.classe == Classe::Rejet ? CmdImprimer : CmdImprimerOK) = bouton;
    (o.classe == Classe::Rejet ? ListeErrRejet : ListeErrOK) = visible;
    SSTab1->addTab(page, o.legende);
  }

  // Bottom frame: the totals on the left, the two red message labels on the right.
  auto* bas = new QGroupBox(this);
  bas->setObjectName(QStringLiteral("Frame2"));
  auto* totaux = new QGridLayout(bas);
  LabelTot = new QLabel(reglages_.legendeTotal, bas);
  LabelTot->setObjectName(QStringLiteral("LabelTot"));
  LabTotSalaires = valeur(bas);
  LabTotSalaires->setObjectName(QStringLiteral("LabTotSalaires"));
  LabTotSalaires->setMinimumWidth(platform::twipsToPixels(2055));
  LabelTotNbSal = new QLabel(reglages_.legendeNombre, bas);
  LabelTotNbSal->setObjectName(QStringLiteral("LabelTotNbSal"));
  LabTotSalaries = valeur(bas);
  LabTotSalaries->setObjectName(QStringLiteral("LabTotSalaries"));
  labelMessages = labelRouge(bas);
  labelMessages->setObjectName(reglages_.labelMessages);
  labelComparaison = labelRouge(bas);
  labelComparaison->setObjectName(reglages_.labelComparaison);
  // Room for three lines each: a comparison of long totals wraps onto a third.
  for (QLabel* l : {labelMessages, labelComparaison}) l->setMinimumHeight(3 * l->fontMetrics().lineSpacing());
  totaux->addWidget(LabelTot, 0, 0);
  totaux->addWidget(LabTotSalaires, 0, 1);
  totaux->addWidget(LabelTotNbSal, 1, 0);
  totaux->addWidget(LabTotSalaries, 1, 1);
  auto* messages = new QVBoxLayout;
  messages->addWidget(labelMessages);
  messages->addWidget(labelComparaison);
  // The message column spans three rows and takes the spare width. Row 2 takes the spare height,
  // which keeps the totals at the top.
  totaux->addLayout(messages, 0, 2, 3, 1);
  totaux->setColumnStretch(2, 1);
  totaux->setRowStretch(2, 1);
  principal->addWidget(bas);

  cmdexit = new QPushButton(QStringLiteral("Fermer"), this);
  cmdexit->setObjectName(QStringLiteral("cmdexit"));
  cmdexit->setMinimumWidth(platform::twipsToPixels(1695));
  principal->addWidget(cmdexit, 0, Qt::AlignHCenter);

  connect(CmdExtFichier, &QPushButton::clicked, this, platform::callback([this] { CmdExtFichier_Click(); }));
  connect(cmdexit, &QPushButton::clicked, this, platform::callback([this] { unload(); }));

  // Load step.
  setMdiChild(true);
  setFixedBorder();
  ajusterTaille();
  Centrer_Feuille(this);
  // The tabs start disabled. montrer enables them when a run sets ongletsActives, and nothing here
  // disables them again.
  SSTab1->setEnabled(false);
  labelMessages->clear();
  labelComparaison->clear();
  // The menu item that opened the window is disabled here and enabled again in onUnload. A missing
  // Programme or item is skipped.
  if (common::Programme* p = common::Principal())
    if (QAction* a = p->item(reglages_.itemMenu)) a->setEnabled(false);
}

FrmValidation::~FrmValidation() = default;

void FrmValidation::onUnload() {
  // The run's findings and its copy of the file's lines go with the window.
  for (ModeleConstats* m : modeles_) m->montrer(nullptr);
  execution_ = Execution();
  if (common::Programme* p = common::Principal())
    if (QAction* a = p->item(reglages_.itemMenu)) a->setEnabled(true);
}

// An extra tab changes the size the window needs, so the window is measured and centred again.
void FrmValidation::ajouterOnglet(QWidget* page, const QString& legende) {
  SSTab1->addTab(page, legende);
  ajusterTaille();
  Centrer_Feuille(this);
}

void FrmValidation::ajusterTaille() {
  // The window's size, larger only where its texts would not fit in it. The
  // sub-window's title bar and borders take their room from that size: the
  // contents get what is left, so that nothing is cut at the bottom.
  ensurePolished();
  // A tab added after the first sizing: the cached layout sizes are stale.
  for (QWidget* w : findChildren<QWidget*>()) w->updateGeometry();
  for (QLayout* l : findChildren<QLayout*>()) l->invalidate();
  const int titre = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  const int bord = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  // Read after every layout is invalidated, so it counts a tab added since the last sizing.
  const QSize minimum = minimumSizeHint();
  // The larger of 10785 twips and the contents' minimum plus both borders. A minimum that comes to
  // 9000 twips with its borders still gives 10785.
  const int largeur = std::max(10785, platform::pixelsToTwips(minimum.width() + 2 * bord));
  const int hauteur = std::max(8565, platform::pixelsToTwips(minimum.height() + titre + 2 * bord));
  setSizeTwips(largeur, hauteur);
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // The outer size set above includes the title bar and the borders. Taking them back here gives
  // the contents what is left.
  setFixedSize(platform::twipsToPixels(largeur) - 2 * bord, platform::twipsToPixels(hauteur) - titre - 2 * bord);
}

// findChild searches all descendants by objectName and returns the first match, or null.
QLabel* FrmValidation::label(const QString& nom) const { return findChild<QLabel*>(nom); }

// Empties the window before a run. It clears the models, then execution_, then each header value,
// and puts the two captions back from the settings. It clears the totals and messages with default
// palettes, which drops a dark red set by montrer. It makes the message labels red again, and ends
// with the validator's own viderAvantRun.
void FrmValidation::vider() {
  for (ModeleConstats* m : modeles_) m->montrer(nullptr);
  execution_ = Execution();
  for (const ReglagesFenetre::Entete& e : reglages_.entetes) ecrireLabel(label(e.nom), QString());
  ecrireLabel(LabelTot, reglages_.legendeTotal);
  ecrireLabel(LabelTotNbSal, reglages_.legendeNombre);
  for (QLabel* l : {LabTotSalaires, LabTotSalaries, labelMessages, labelComparaison}) {
    l->clear();
    l->setPalette(QPalette());
  }
  for (QLabel* l : {labelMessages, labelComparaison}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
  }
  viderAvantRun();
}

void FrmValidation::CmdExtFichier_Click() {
  // The window is emptied before the dialog, so the last run no longer shows while the clerk
  // chooses a file.
  vider();
  platform::FileRequest demande;
  // Where the exports write their files, when the folder is there.
  if (const QString expor = common::existingExportFolder(); !expor.isEmpty()) demande.directory = expor;
  // With no file chosen, the path passed to the run is empty and the progress title names no file.
  const std::optional<QString> chemin = platform::ui().openFile(demande);
  std::unique_ptr<FormatValidation> format = nouveauFormat();
  {
    // A long file takes seconds: the window says how far the run is and
    // "Annuler" stops it (what was read is then shown, and said so).
    const QString nom = chemin ? QFileInfo(*chemin).fileName() : QString();
    platform::LongWork travail(windowTitle(), QStringLiteral("Validation du fichier « %1 »").arg(nom));
    execution_ = executerValidation(
        *format, chemin.value_or(QString()), [&travail, &nom](qint64 lus, qint64 taille, qint32 lignes) {
          return travail.advance(lus, taille,
                                 QStringLiteral("Validation du fichier « %1 » : %2 lignes lues").arg(nom).arg(lignes));
        });
  }
  // The braces have already ended travail's life when montrer opens the run's boxes.
  montrer(execution_);
}

// Shows a run in a fixed order: each box in turn, then the models, then every label named in
// libelles, then the dark red ones, then the tabs, and last the validator's apresRun.
void FrmValidation::montrer(const Execution& e) {
  for (const Boite& b : e.boites) platform::MsgBox(b.texte, platform::Buttons::Ok, b.icone, b.titre);
  for (ModeleConstats* m : modeles_) m->montrer(&e);
  // A name with no label in the window gives null, and ecrireLabel skips it.
  for (auto it = e.libelles.cbegin(); it != e.libelles.cend(); ++it) ecrireLabel(label(it.key()), it.value());
  for (const QString& nom : e.libellesRougeFonce) {
    if (QLabel* l = label(nom)) {
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, QColor(192, 0, 0));
      l->setPalette(p);
    }
  }
  if (e.ongletsActives) SSTab1->setEnabled(true);
  apresRun(e);
}

void FrmValidation::imprimer(Classe classe, Sortie sortie) {
  // The title takes the class's print title from the settings, with the employer and the year or
  // period of the last run kept in execution_.
  const TitreImpression titre{classe == Classe::Rejet ? reglages_.titreRejet : reglages_.titreCorrige,
                              execution_.employeur, execution_.anneeOuPeriode};
  imprimerListe(execution_.constats.liste(classe), titre, sortie, this);
}

}  // namespace validation
