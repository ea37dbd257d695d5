/*
 * The nationality import window has two buttons. One runs nationalite::Importer on Country.txt of
 * the installation folder over the shared connection and reports each outcome in its own box. The
 * other closes the window. The shared nationality recordset rs_nat is read again only after a
 * successful import, so the lists built on it show the new rows.
 */
#include "registers/frm_imp_nat.h"

#include <QPushButton>

#include "common/install_folder.h"
#include "common/main1.h"
#include "common/programme.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "registers/nationality_import.h"
#include "registers/register_widgets.h"

using registres::placer;

FrmImpNat::FrmImpNat(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("FrmImpNat"));
  setWindowTitle(QStringLiteral("Importation table Nationalité"));
  setWindowFlags(Qt::Dialog);

  CmdImport =
      placer(new QPushButton(QStringLiteral("Importer..."), this), QStringLiteral("CmdImport"), 360, 360, 1695, 495);
  Command1 = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command1"), 2160, 360, 1695, 495);
  connect(CmdImport, &QPushButton::clicked, this, platform::callback([this] { CmdImport_Click(); }));
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));

  setSizeTwips(4300, 1560);
  setFixedBorder();
  Centrer_Feuille(this);
}

void FrmImpNat::CmdImport_Click() {
  using Etat = nationalite::Resultat::Etat;
  // An exception thrown by the import or by the requery ends in one error box instead of leaving
  // the click handler.
  try {
    common::Programme* m = common::Principal();
    const auto r = nationalite::Importer(common::installPath(QStringLiteral("Country.txt")), m->cnx);
    switch (r.etat) {
      case Etat::Importe:
        platform::MsgBox(QStringLiteral("Table nationalité importée Avec Succès. "), platform::Buttons::Ok,
                         platform::Icon::Information, common::AppTitle);
        // Read again only here: a missing file, an import already done or a failure leaves rs_nat
        // as it was.
        m->rs_nat.requery();
        break;
      case Etat::Inexistant:
        Avertir(QStringLiteral("Fichier Country Inexistant! Importation échouée!!"));
        break;
      case Etat::DejaFait:
        Avertir(QStringLiteral("l'importation a été déja effectué"));
        break;
      // An unreadable file and a failed write both show the error the import put in r.erreur.
      case Etat::Illisible:
      case Etat::Echec:
        Affiche_Erreur(r.erreur);
        break;
    }
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
