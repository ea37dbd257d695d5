#include "registers/mod_emp.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/employer_rules.h"
#include "registers/frm_imp.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

mod_emp::mod_emp(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("mod_emp"));
  setWindowTitle(QStringLiteral("Mise à jour infos employeur"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  champs_ = employeur::ConstruireChamps(this, {.cadre = QStringLiteral("Information Employeur"),
                                               .largeurCadre = 7260,
                                               .etiquetteNumero = QStringLiteral("N° employeur"),
                                               .masqueNumero = QStringLiteral("99999999"),
                                               .inviteNumero = QLatin1Char(' '),
                                               .nomRaisonSociale = QStringLiteral("rais_socEdit"),
                                               .nomAdresse = QStringLiteral("adresseEdit"),
                                               .largeurTextes = 5200,
                                               .etiquetteMail = QStringLiteral("mail")});
  num_empmask = champs_.num_empmask;
  clemask = champs_.clemask;
  rais_socEdit = champs_.raisonSociale;
  adresseEdit = champs_.adresse;
  telEdit = champs_.telEdit;
  mailEdit = champs_.mailEdit;
  OKButton =
      placer(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("OKButton"), 3960, 3360, 1575, 375);
  OKButton->setToolTip(QStringLiteral("pour appliquer les modification apportées à l'mployeur"));
  CancelButton =
      placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("CancelButton"), 5760, 3360, 1575, 375);
  CancelButton->setToolTip(QStringLiteral("pour fermer cette fenêtre sans modifier cet employeur"));

  connect(OKButton, &QPushButton::clicked, this, &mod_emp::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));
  registres::surPerteFocus(clemask, [this] { clemask_LostFocus(); });
  registres::surPriseFocus(telEdit, [this] { telEdit_GotFocus(); });

  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(7630, 4400);
  Centrer_Feuille(this);
}

void mod_emp::remplir(platform::Recordset& rs) {
  // An employer that cannot be read (another copy holds the file, or
  // deleted it): the window does not open, or keeps the one it shows.
  loadStep([&] { remplirDe(rs); });
}

void mod_emp::remplirDe(platform::Recordset& rs) {
  ligne_.hold(rs);  // what the save compares against
  const QString numero = vb::textOr(rs.field(QStringLiteral("num_emp")));
  numeroRempli_ = numero;
  num_empmask->setText(numero);
  // A number that cannot be keyed leaves the key box blank.
  const auto cle = employeur::Cle(numero);
  clemask->setText(cle && cle->size() == 2 && QueDesChiffres(*cle) ? *cle : QString());
  rais_socEdit->charger(vb::textOr(rs.field(QStringLiteral("rais_soc"))));
  adresseEdit->charger(vb::textOr(rs.field(QStringLiteral("adresse"))));
  telEdit->setText(vb::textOr(rs.field(QStringLiteral("tel"))));
  mailEdit->setText(vb::textOr(rs.field(QStringLiteral("Mail"))));
}

void mod_emp::clemask_LostFocus() {
  if (!employeur::CleCorrecte(num_empmask->Text(), clemask->Text()))
    Avertir(QStringLiteral("Veillez Saisir un Numéro Correct SVP"));
}

void mod_emp::telEdit_GotFocus() { telEdit->setText(vb::Trim(telEdit->text())); }

void mod_emp::OKButton_Click() {
  try {
    common::Programme* m = common::Principal();
    platform::Recordset& rs = m->rs_emp;
    // The employer the window holds, changed or deleted by another user (or
    // another employer under its freed place): refused at once, every time.
    // Deleted by this copy (its own list): nothing is left to modify (1.).
    if (!registres::LigneAModifier(ligne_)) {
      Avertir(QStringLiteral("Aucun Elément à Modifier"));
      unload();
      return;
    }
    // 1. Nothing to modify: no employer, or the one shown was deleted meanwhile.
    const int ligne = rs.empty() ? 0 : employeur::Position(rs, numeroRempli_);
    if (ligne == 0) {
      Avertir(QStringLiteral("Aucun Elément à Modifier"));
      unload();
      return;
    }
    rs.setAbsolutePosition(ligne);
    const QString numero = num_empmask->Text();
    // A NUL (pasted) is refused before any other rule: nothing may store it.
    if (const QString refus = employeur::RefusNul(champs_.Valeurs(numero)); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    // An employer is known by its eight digits: none may be stored without them.
    if (const QString refus = employeur::RefusNumero(numero); !refus.isEmpty()) {
      Avertir(refus);
      num_empmask->setFocus();
      return;
    }
    // 2. The key (a number with a blank between its digits cannot be keyed:
    // the error box tells it).
    if (clemask->Text() != Cle_SS(vb::Trim(numero))) {
      Avertir(QStringLiteral("Veillez Saisir un Numéro Correct SVP!!!"));
      num_empmask->setFocus();
      return;
    }
    // A declaration names its employer by number: that number stays while any names it.
    if (const QString refus = employeur::RefusChangementNumero(m->cnx, numeroRempli_, numero); !refus.isEmpty()) {
      Avertir(refus);
      num_empmask->setFocus();
      return;
    }
    // 3. Another employer with this number; the list stays on the one being modified.
    const bool doublon = employeur::Position(rs, numero, ligne) > 0;
    rs.setAbsolutePosition(ligne);
    if (doublon) {
      Avertir(employeur::kNumeroExisteModification);
      return;
    }
    // 4-5.
    if (!registres::exigerTexte(rais_socEdit, QStringLiteral("Veuillez Saisir la Raison Sociale SVP!!!"))) return;
    if (!registres::exigerTexte(adresseEdit, QStringLiteral("Veuillez Saisir une Adresse SVP!!!"))) return;
    // 6-7.
    if (!champs_.TelephoneEtMailValides(
            QStringLiteral("Numéro de télephone incorrecte, exemple  format (10 chiffres) : 0660112233 ou 0021445566")))
      return;
    const employeur::Employeur e = champs_.Valeurs(numero);
    if (const QString tropLong = employeur::TropLong(e); !tropLong.isEmpty()) {
      Avertir(tropLong);
      return;
    }
    // 8.
    employeur::Ecrire(m->cnx, ligne_, e);
    rs.requery();
    unload();
    auto* liste = m->obtenir<Frm_imp>(QStringLiteral("Frm_imp"));
    liste->rafraichir();
    m->afficherEnfant(liste);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
