#include "registers/mod_bnq.h"

#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/bank_fields.h"
#include "registers/bank_rules.h"
#include "registers/frm_bnq.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

mod_bnq::mod_bnq(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("mod_bnq"));
  setWindowTitle(QStringLiteral("Mise à jour Banque"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  champs_ = banque::ConstruireChamps(this, {.etiquetteCode = QStringLiteral("Code :"),
                                            .masqueCode = QStringLiteral("999"),
                                            .inviteCode = QLatin1Char(' '),
                                            .etiquetteAbreviation = QStringLiteral("Abreviation"),
                                            .nomEtiquetteLibelle = QStringLiteral("Label4"),
                                            .largeurTextes = 5400});
  CodeBnq = champs_.CodeBnq;
  AbreviatBnq = champs_.AbreviatBnq;
  LibelleBnq = champs_.LibelleBnq;
  OKButton =
      placer(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("OKButton"), 3960, 2580, 1575, 375);
  CancelButton =
      placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("CancelButton"), 5760, 2580, 1575, 375);

  connect(OKButton, &QPushButton::clicked, this, &mod_bnq::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));

  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(7630, 3780);
  Centrer_Feuille(this);
}

void mod_bnq::remplir(platform::Recordset& rs, bool rogner) {
  // A bank that cannot be read (another copy holds the file, or deleted
  // it): the window does not open, or keeps the one it shows.
  loadStep([&] { remplirDe(rs, rogner); });
}

void mod_bnq::remplirDe(platform::Recordset& rs, bool rogner) {
  ligne_.hold(rs);  // what the save compares against
  const QString code = vb::textOr(rs.field(QStringLiteral("Code")));
  QString abreviation = vb::textOr(rs.field(QStringLiteral("Abreviat")));
  QString designation = vb::textOr(rs.field(QStringLiteral("Libelle")));
  if (rogner) {
    abreviation = vb::Trim(abreviation);
    designation = vb::Trim(designation);
  }
  codeRempli_ = code;
  CodeBnq->setText(code);
  AbreviatBnq->charger(abreviation);
  LibelleBnq->charger(designation);
}

void mod_bnq::OKButton_Click() {
  try {
    common::Programme* m = common::Principal();
    platform::Recordset& rs = m->rs_Banque;
    // The bank the window holds, changed or deleted by another user (or
    // another bank under its freed place): refused at once, every time.
    // Deleted by this copy (its own list): nothing is left to modify (1.).
    if (!registres::LigneAModifier(ligne_)) {
      Avertir(QStringLiteral("Aucun Elément à Modifier"));
      unload();
      return;
    }
    // 1. Nothing to modify: no bank, or the one shown was deleted meanwhile.
    const int ligne = rs.empty() ? 0 : banque::Position(rs, codeRempli_);
    if (ligne == 0) {
      Avertir(QStringLiteral("Aucun Elément à Modifier"));
      unload();
      return;
    }
    rs.setAbsolutePosition(ligne);
    const QString code = CodeBnq->Text();
    // A NUL (pasted) is refused before any other rule: nothing may store it.
    if (const QString refus = banque::RefusNul(champs_.Valeurs()); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    // 2.
    if (!banque::CodeValide(code)) {
      Avertir(banque::kMessageCode);
      CodeBnq->setFocus();
      return;
    }
    // 3. Another bank with this code; the list stays on the bank being modified.
    const bool doublon = banque::Position(rs, code, ligne) > 0;
    rs.setAbsolutePosition(ligne);
    if (doublon) {
      Avertir(banque::kCodeExisteModification);
      return;
    }
    // 4-5.
    if (!registres::exigerTexte(AbreviatBnq, QStringLiteral("Veuillez Saisir l'abreviation SVP!!!"))) return;
    if (!registres::exigerTexte(LibelleBnq, QStringLiteral("Veuillez Saisir la dsignation SVP!!!"))) return;
    // 6.
    banque::Ecrire(m->cnx, ligne_, champs_.Valeurs());
    rs.requery();
    unload();
    if (auto* liste = qobject_cast<Frm_BNQ*>(m->fenetre(QStringLiteral("Frm_BNQ")))) liste->rafraichir();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
