/*
 * Builds the bank entry window and carries its "Créer" button through the checks to a new row in
 * the shared `rs_Banque` list. The constructor builds the three boxes with
 * banque::ConstruireChamps and copies their pointers into the public members, so the members and
 * champs_ name the same widgets. Command1_Click refuses a NUL, a malformed code, a code already
 * held and empty texts, in that order. It then adds the row through banque::Ajouter and requeries
 * the list. Last, it enables the commands of the Frm_BNQ window when that window is open and
 * refreshes it after this window unloads.
 */
#include "registers/add_bnq.h"

#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/bank_fields.h"
#include "registers/bank_rules.h"
#include "registers/frm_bnq.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

add_bnq::add_bnq(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("add_bnq"));
  setWindowTitle(QStringLiteral("Ajout d'une  Banque"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  // champs_ keeps the widgets so that Valeurs() can read them back; the settings are the ones that
  // differ between entry and modification.
  champs_ = banque::ConstruireChamps(this, {.etiquetteCode = QStringLiteral("Code"),
                                            .masqueCode = QStringLiteral("###"),
                                            .inviteCode = QLatin1Char('_'),
                                            .etiquetteAbreviation = QStringLiteral("Abréviation"),
                                            .nomEtiquetteLibelle = QStringLiteral("Label5"),
                                            .largeurTextes = 5200});
  CodeBnq = champs_.CodeBnq;
  AbreviatBnq = champs_.AbreviatBnq;
  LibelleBnq = champs_.LibelleBnq;
  Command1 = placer(new QPushButton(QStringLiteral("Créer"), this), QStringLiteral("Command1"), 3720, 2640, 1575, 375);
  Command2 = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command2"), 5520, 2640, 1575, 375);

  connect(Command1, &QPushButton::clicked, this, &add_bnq::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  // The three blanks passed have the length of the three-position mask.
  registres::surPerteFocus(CodeBnq, [this] { CodeBnq_LostFocus(); });

  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(7380, 3840);
  Centrer_Feuille(this);
}

void add_bnq::vider() {
  // Three prompt characters are the mask shown empty, as masqueCode "###" with invite '_' displays
  // it.
  CodeBnq->setText(QStringLiteral("___"));
  AbreviatBnq->setText(QString());
  LibelleBnq->setText(QString());
}

void add_bnq::CodeBnq_LostFocus() { registres::refuserBlancAuDebut(CodeBnq, QStringLiteral("   ")); }

void add_bnq::Command1_Click() {
  try {
    common::Programme* m = common::Principal();
    platform::Recordset& rs = m->rs_Banque;
    const QString code = CodeBnq->Text();
    // A NUL (pasted) is refused before any other rule: nothing may store it.
    if (const QString refus = banque::RefusNul(champs_.Valeurs()); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    // An unfinished code ("___", "12_") would be stored as a bank code.
    if (!banque::CodeValide(code)) {
      Avertir(banque::kMessageCode);
      CodeBnq->setFocus();
      return;
    }
    // Position returns 1 or more for a code already in the list, so such a code is refused before
    // the texts are even asked for.
    if (banque::Position(rs, code) > 0) {
      Avertir(banque::kCodeExiste);
      return;
    }
    if (!rs.empty()) rs.moveLast();
    if (!registres::exigerTexte(AbreviatBnq, QStringLiteral("Veuillez saisir l'abréviation de la Banque SVP"))) return;
    if (!registres::exigerTexte(LibelleBnq, QStringLiteral("Veuillez saisir la désignation SVP"))) return;
    banque::Ajouter(m->cnx, rs, champs_.Valeurs());
    // Requerying makes the shared list show the row as the table now holds it.
    rs.requery();
    // The list window may not be open: then liste is null and both the enabling and the refresh
    // are skipped.
    auto* liste = qobject_cast<Frm_BNQ*>(m->fenetre(QStringLiteral("Frm_BNQ")));
    if (liste) liste->activerCommandes(true);
    // The window unloads before the list is refreshed and before the success box is shown.
    unload();
    if (liste) liste->rafraichir();
    platform::MsgBox(QStringLiteral("Banque ajoutée avec succès!"), platform::Buttons::Ok, platform::Icon::Information,
                     common::AppTitle);
  } catch (const std::exception& e) {
    // Any failure, including a RuleRefusal when another copy added the same code meanwhile, ends
    // here in the error box, with the window left open.
    Affiche_Erreur(e);
  }
}
