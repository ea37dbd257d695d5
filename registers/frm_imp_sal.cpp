/*
 * Runs the whole employee import inside one transaction on the shared connection, begun before the
 * file is chosen. ImportSalaries reads the file while its callbacks move the progress bar and note
 * a new employer, and a LongWork window covers the reading. Only a successful read is committed.
 * Any other outcome is rolled back, the DAS menu item returns to its former state, and a box says
 * why. After a commit the counts are shown, and rs_emp (when an employer was added) and rs_sal are
 * read again.
 */
#include "registers/frm_imp_sal.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <optional>

#include "common/importation.h"
#include "common/main1.h"
#include "common/programme.h"
#include "common/sablier.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/employee_import.h"
#include "registers/register_widgets.h"

using registres::placer;

FrmImpSal::FrmImpSal(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("FrmImpSal"));
  setWindowTitle(QStringLiteral("Importation de salariés"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  placer(new QLabel(QStringLiteral("Veuillez sélectionner le fichier à importer en cliquant sur le bouton :"), this),
         QStringLiteral("Label1"), 120, 120, 2700, 615)
      ->setWordWrap(true);
  CmdImport =
      placer(new QPushButton(QStringLiteral("Importer..."), this), QStringLiteral("CmdImport"), 2940, 180, 1455, 375);
  ProgressBar1 = placer(new QProgressBar(this), QStringLiteral("ProgressBar1"), 120, 780, 4275, 255);
  ProgressBar1->setTextVisible(false);
  // The bar stays hidden until surDebutLignes sets it to 1 of 5 and shows it; common::Progression
  // then moves it on for each line read.
  ProgressBar1->setRange(0, 5);

  auto* resultats = placer(new QGroupBox(QStringLiteral("Résultats de l'Importation :"), this),
                           QStringLiteral("FrameResultats"), 120, 1200, 4275, 1695);
  // Each entry pairs a result label member with its object name and caption; the loop lays the
  // caption and its right-aligned value out on one row, each row 420 twips below the previous one.
  const struct {
    QLabel** valeur;
    const char* nom;
    const char* legende;
  } comptes[] = {{&LabSalAdd, "LabSalAdd", "Salariés Ajoutés :"},
                 {&LabSalIgn, "LabSalIgn", "Salariés Ignorés :"},
                 {&LabTot, "LabTot", "Total :"}};
  int haut = 360;
  for (const auto& c : comptes) {
    placer(new QLabel(QString::fromUtf8(c.legende), resultats), QString(), 240, haut, 1800, 255);
    *c.valeur = placer(new QLabel(resultats), QString::fromLatin1(c.nom), 2160, haut, 1800, 255);
    (*c.valeur)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    haut += 420;
  }
  Command1 = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command1"), 2940, 3060, 1455, 375);

  connect(CmdImport, &QPushButton::clicked, this, platform::callback([this] { CmdImport_Click(); }));
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));

  // Load step.
  LabSalAdd->clear();
  LabSalIgn->clear();
  LabTot->clear();
  setSizeTwips(4635, 4275);
  Centrer_Feuille(this);
}

// An empty text gives the generic incorrect-file message; the button comes back so that another
// file can be tried.
void FrmImpSal::Echec(const QString& texte) {
  CmdImport->setEnabled(true);
  platform::MsgBox(texte.isEmpty() ? QStringLiteral("Fichier incorrect! Importation échouée!!") : texte,
                   platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
  ProgressBar1->hide();
}

void FrmImpSal::CmdImport_Click() {
  common::Programme& m = *common::Principal();
  try {
    // The transaction is begun before the file dialog; if it cannot be begun, the error is shown
    // and nothing else happens.
    m.cnx.beginTrans();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return;
  }
  platform::FileRequest demande;
  demande.title = QStringLiteral("Importer un fichier de salariés");
  demande.filter = QStringLiteral("Fichiers texte (*.txt);;Tous les fichiers (*.*)");
  const auto chemin = platform::ui().openFile(demande);
  // A cancelled dialog rolls back the transaction, which holds nothing yet, and leaves the window
  // ready.
  if (!chemin) {
    m.cnx.rollbackTrans();
    CmdImport->setEnabled(true);
    return;
  }
  CmdImport->setEnabled(false);

  common::Sablier sablier;
  ImportSalaries lecture(m.cnx);
  // The new employer is told once the import is committed: a box waiting
  // for the clerk inside the transaction would keep the file locked for the
  // other copies, and a failed import adds no employer.
  std::optional<EmployeurFichier> employeurAjoute;
  // The callback only notes the employer and enables wdas when a year exists; the box that names
  // the employer waits until after the commit.
  lecture.surEmployeurAjoute = [&m, &employeurAjoute](const EmployeurFichier& e) {
    employeurAjoute = e;
    if (!m.rs_annee.empty()) m.item(QStringLiteral("wdas"))->setEnabled(true);
  };
  lecture.surDebutLignes = [this, &sablier] {
    sablier.montrer();
    ProgressBar1->setMaximum(5);
    ProgressBar1->setValue(1);
    ProgressBar1->show();
  };
  common::Progression progression(ProgressBar1);
  lecture.surLigne = [&progression] { progression.avancer(); };

  const QAction* wdas = m.item(QStringLiteral("wdas"));
  // The state of wdas before the import, so that a rollback can restore it after the callback
  // enabled it.
  const bool wdasAvant = wdas && wdas->isEnabled();
  ResultatImportSalaries r;
  {
    // A large file takes a while: the progress window says how far the
    // import is, and "Annuler" stops it (rolled back below). It is closed
    // before any box.
    platform::LongWork travail(windowTitle(),
                               QStringLiteral("Importation du fichier « %1 »").arg(QFileInfo(*chemin).fileName()));
    r = lecture.importer(*chemin);
  }
  if (r.issue == ResultatImportSalaries::Issue::Succes) {
    try {
      m.cnx.commitTrans();
    } catch (const std::exception& e) {
      // A commit that throws turns the success into a database failure, which is then rolled back
      // and reported below like any other failure.
      r.issue = ResultatImportSalaries::Issue::Base;
      r.detail = platform::describe(e);
    }
  }
  if (r.issue != ResultatImportSalaries::Issue::Succes) {
    // Nothing of this file stays: the new employer goes too. The shared
    // recordsets never held the rows of the import.
    m.cnx.rollbackTrans();
    // Only an import that added an employer can have enabled wdas, so only then is its earlier
    // state put back.
    if (r.employeurAjoute && wdas) m.item(QStringLiteral("wdas"))->setEnabled(wdasAvant);
    // A database failure also tells the clerk that nothing was imported.
    if (r.issue == ResultatImportSalaries::Issue::Base) r.detail += QLatin1Char(' ') + common::kRienImporte;
    // A stop asked for from the progress window gets its own information box instead of the
    // failure warning.
    if (r.issue == ResultatImportSalaries::Issue::Arretee) {
      CmdImport->setEnabled(true);
      ProgressBar1->hide();
      platform::MsgBox(common::kImportationArretee, platform::Buttons::Ok, platform::Icon::Information,
                       common::AppTitle);
      return;
    }
    // An incorrect file shows the generic message, through Echec's empty text; every other failure
    // shows its detail.
    const bool dit = r.issue != ResultatImportSalaries::Issue::FichierIncorrect;
    Echec(dit ? r.detail : QString());
    return;
  }
  // Shown only now, after the commit, when the file added an employer.
  if (employeurAjoute)
    platform::MsgBox(QStringLiteral("Employeur: ") + employeurAjoute->numEmp + QStringLiteral("\r\n") +
                         employeurAjoute->raisSoc + QStringLiteral("\r\najouté."),
                     platform::Buttons::Ok, platform::Icon::Information, common::AppTitle);
  LabSalAdd->setText(QString::number(r.ajoutes));
  LabSalIgn->setText(QString::number(r.ignores));
  LabTot->setText(QString::number(r.total()));
  platform::MsgBox(QStringLiteral("Lecture Du Fichier Effectuée Avec Succès !  Résultat Affiché !"),
                   platform::Buttons::Ok, platform::Icon::Information, common::AppTitle);
  // The lists open on the shared recordsets are read again once, now.
  try {
    // rs_emp is read again only when the file added an employer; a requery that fails shows an
    // error, but the import stays committed.
    if (r.employeurAjoute) m.rs_emp.requery();
    m.rs_sal.requery();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
  ProgressBar1->hide();
  CmdImport->setEnabled(true);
}
