/*
 * Imports a DAS file chosen by the user. CmdImport_Click asks for a path, runs
 * das_import::importer under an hourglass, a progress bar and a cancelable long-work window, then
 * turns its outcome into one message. Only a successful import re-reads the program's open
 * recordsets, enables the "wdas" action, closes this window and shows the employer list. Any other
 * outcome re-enables the button so that another file can be tried. The bar moves to 1 when the
 * header is read and advances through common::Progression on each line.
 */
#include "das/frm_imp_ligne.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "common/importation.h"
#include "common/main1.h"
#include "common/programme.h"
#include "common/sablier.h"
#include "das/das_import.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "registers/frm_imp.h"
#include "registers/register_widgets.h"

using registres::placer;

namespace {

// What the import wrote must show in every open window (a failed import
// wrote nothing: its rollback already had them read again). A list that
// cannot be read again is told once.
void relireRecordsets(common::Programme& m) {
  // Only the first failure's text is kept, while every remaining list is still re-read; closed
  // lists are skipped.
  QString echec;
  for (platform::Recordset* rs : {&m.rs_emp, &m.rs_annee, &m.rs_EntDas, &m.rs_sal, &m.rs_lndas}) {
    try {
      if (rs->isOpen()) rs->requery();
    } catch (const std::exception& e) {
      if (echec.isEmpty()) echec = platform::describe(e);
    }
  }
  if (!echec.isEmpty()) Affiche_Erreur(echec);
}

}  // namespace

FrmImpLigne::FrmImpLigne(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("FrmImpLigne"));
  setWindowTitle(QStringLiteral("Importation données DAS"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Label2 = placer(
      new QLabel(QStringLiteral("Veuillez sélectionner le fichier à importer en cliquant sur le bouton :"), this),
      QStringLiteral("Label2"), 120, 120, 4275, 495);
  Label2->setWordWrap(true);
  Label2->setStyleSheet(QStringLiteral("color: blue"));
  CmdImport =
      placer(new QPushButton(QStringLiteral("Importer..."), this), QStringLiteral("CmdImport"), 120, 720, 1455, 375);
  ProgressBar1 = placer(new QProgressBar(this), QStringLiteral("ProgressBar1"), 120, 1260, 4275, 255);
  ProgressBar1->setTextVisible(false);
  // Hidden, with a range of 0 to 5, until the importer reports the header.
  ProgressBar1->setRange(0, 5);
  ProgressBar1->hide();
  Command1 = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command1"), 2940, 720, 1455, 375);
  QFont gras = Command1->font();
  gras.setBold(true);
  Command1->setFont(gras);

  connect(CmdImport, &QPushButton::clicked, this, platform::callback([this] { CmdImport_Click(); }));
  // "Fermer" unloads the window without importing.
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));

  setFixedBorder();
  setSizeTwips(4750, 2400);
  Centrer_Feuille(this);
}

void FrmImpLigne::CmdImport_Click() {
  common::Programme& m = *common::Principal();
  // An empty result is a cancelled dialog.
  const auto chemin = platform::ui().openFile(platform::FileRequest{});
  if (!chemin) {
    // The dialog reports a cancel as a failure: the common error box.
    Affiche_Erreur(QStringLiteral("Annulation sélectionnée."));
    return;
  }
  // Disabled for the whole import so that a second click cannot start another one; every failed
  // outcome enables it again.
  CmdImport->setEnabled(false);
  // The file is read through once before anything is written: a large one
  // takes a while already there.
  common::Sablier sablier;
  sablier.montrer();
  // Called by the importer once the header is read; it shows the hourglass again and starts the
  // bar at 1.
  auto surEntete = [this, &sablier] {
    sablier.montrer();
    ProgressBar1->setValue(1);
    ProgressBar1->show();
  };
  common::Progression progression(ProgressBar1);
  auto surLigne = [&progression] { progression.avancer(); };
  das_import::ResultatImport r;
  {
    // A large file takes a while: the progress window says how far the
    // import is, and "Annuler" stops it with nothing written. It is closed
    // before any box.
    platform::LongWork travail(windowTitle(),
                               QStringLiteral("Importation du fichier « %1 »").arg(QFileInfo(*chemin).fileName()));
    // The importer receives the connection, the path, today's year from the UI service and the two
    // progress callbacks.
    r = das_import::importer(m.cnx, *chemin, platform::ui().today().year(), surEntete, surLigne);
  }
  // The bar is hidden whatever the outcome.
  ProgressBar1->hide();

  using Issue = das_import::ResultatImport::Issue;
  const QString interruption = QStringLiteral("Interruption de l'importation");
  switch (r.issue) {
    case Issue::Importe:
      // A success shows nothing here; its boxes come after the recordsets are re-read.
      break;
    case Issue::FichierIncorrect:
      Avertir(QStringLiteral("Fichier incorrect! Importation échouée!!"));
      break;
    case Issue::AnneeIncorrecte:
      platform::MsgBox(QStringLiteral("L'année de campagne de cette DAS est incorrecte"), platform::Buttons::Ok,
                       platform::Icon::Warning, interruption);
      break;
    case Issue::EmployeurIncorrect:
      // The employer number read from the file is shown in the refusal.
      platform::MsgBox(QStringLiteral("Le numéro employeur de cette DAS « %1 » est incorrect : il doit compter 8 "
                                      "chiffres.")
                           .arg(r.numEmp),
                       platform::Buttons::Ok, platform::Icon::Warning, interruption);
      break;
    case Issue::EnteteExistante:
      Avertir(QStringLiteral("Veuillez supprimer l'entête DAS saisie, avant importation DAS !"));
      break;
    case Issue::Echec:
      Affiche_Erreur(r.erreur);
      break;
    case Issue::Arretee:
      platform::MsgBox(common::kImportationArretee, platform::Buttons::Ok, platform::Icon::Information,
                       common::AppTitle);
      break;
  }
  // Every outcome but Importe ends here with nothing re-read.
  if (r.issue != Issue::Importe) {
    CmdImport->setEnabled(true);
    return;
  }
  // The lists are re-read before the success boxes so that the windows behind them already show
  // the import.
  relireRecordsets(m);

  platform::MsgBox(QStringLiteral("Importation du fichier DAS effectuée avec succès!"), platform::Buttons::Ok,
                   platform::Icon::Information, common::AppTitle);
  platform::MsgBox(QStringLiteral("Veuillez complèter les informations de cet employeur SVP  :  ") + r.numEmp,
                   platform::Buttons::Ok, platform::Icon::Information, common::AppTitle);
  // The "wdas" menu action is enabled only if the program has it.
  if (QAction* wdas = m.item(QStringLiteral("wdas"))) wdas->setEnabled(true);
  // This window unloads before the employer list is shown; the list's commands are enabled only if
  // the re-read employer set has rows.
  unload();
  auto* liste = m.obtenir<Frm_imp>(QStringLiteral("Frm_imp"));
  liste->activerCommandes(!m.rs_emp.empty());
  m.afficherEnfant(liste);
}
