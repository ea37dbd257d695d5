/*
 * Builds the employer entry window and carries its "Créer" button through numbered checks to a new
 * row in the shared `rs_emp` list. The fields come from employeur::ConstruireChamps; the public
 * members are copies of champs_'s pointers, and champs_.Valeurs(numero) reads them back. The focus
 * handlers give early warnings on the number and its key, while Command1_Click redoes every check
 * before writing. After the write the Frm_imp list is fetched and its commands enabled, and the
 * "wdas" item is enabled once a year also exists. The window then unloads and the list is
 * refreshed and shown.
 */
#include "registers/add_emp.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/employer_rules.h"
#include "registers/frm_imp.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

add_emp::add_emp(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("add_emp"));
  setWindowTitle(QStringLiteral("Nouvelle affiliation"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  // The settings are the ones in which this window differs from the other window built on
  // employeur::ConstruireChamps.
  champs_ = employeur::ConstruireChamps(this, {.cadre = QStringLiteral("Informations Employeur"),
                                               .largeurCadre = 7020,
                                               .etiquetteNumero = QStringLiteral("N° Employeur"),
                                               .masqueNumero = QStringLiteral("########"),
                                               .inviteNumero = QLatin1Char('_'),
                                               .nomRaisonSociale = QStringLiteral("Rais_SocEdit"),
                                               .nomAdresse = QStringLiteral("AdresseEdit"),
                                               .largeurTextes = 5000,
                                               .etiquetteMail = QStringLiteral("e-mail")});
  num_empmask = champs_.num_empmask;
  clemask = champs_.clemask;
  Rais_SocEdit = champs_.raisonSociale;
  AdresseEdit = champs_.adresse;
  telEdit = champs_.telEdit;
  mailEdit = champs_.mailEdit;
  Command1 = placer(new QPushButton(QStringLiteral("Créer"), this), QStringLiteral("Command1"), 3720, 3360, 1575, 375);
  Command1->setToolTip(QStringLiteral("pour créer ce nouvel employeur"));
  Command2 = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command2"), 5520, 3360, 1575, 375);
  Command2->setToolTip(QStringLiteral("pour fermer cette fenêtre sans créer de nouvel employeur"));

  connect(Command1, &QPushButton::clicked, this, &add_emp::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  // Focus handlers are hooked through registres helpers, since the boxes have no focus signals of
  // their own.
  registres::surPriseFocus(num_empmask, [this] { num_empmask_GotFocus(); });
  registres::surPerteFocus(num_empmask, [this] { num_empmask_LostFocus(); });
  registres::surPerteFocus(clemask, [this] { clemask_LostFocus(); });
  registres::surPriseFocus(telEdit, [this] { telEdit_GotFocus(); });

  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(7380, 4420);
  Centrer_Feuille(this);
}

void add_emp::vider() {
  num_empmask->setText(QStringLiteral("________"));
  // Two blanks are the key box's empty value, the one clemask_LostFocus and Command1_Click test
  // for.
  clemask->setText(QStringLiteral("  "));
  Rais_SocEdit->setText(QString());
  AdresseEdit->setText(QString());
  telEdit->setText(QString());
  mailEdit->setText(QString());
}

void add_emp::num_empmask_GotFocus() { num_empmask->selectAll(); }

// The eight blanks passed have the length of the eight-position number mask.
void add_emp::num_empmask_LostFocus() { registres::refuserBlancAuDebut(num_empmask, QStringLiteral("        ")); }

void add_emp::clemask_LostFocus() {
  // An empty key is left for Command1_Click to refuse, so tabbing through the form raises no box.
  if (clemask->Text() == QStringLiteral("  ")) return;
  if (!employeur::CleCorrecte(num_empmask->Text(), clemask->Text())) {
    Avertir(QStringLiteral("Veillez saisir un numéro correct SVP"));
    // The focus goes back to the number, not to the key, because either of the two may be the
    // wrong one.
    registres::rendreFocus(num_empmask);
  }
}

// Trimming on entry drops the blanks around a phone number loaded or typed earlier, before the
// user edits it.
void add_emp::telEdit_GotFocus() { telEdit->setText(vb::Trim(telEdit->text())); }

void add_emp::Command1_Click() {
  try {
    common::Programme* m = common::Principal();
    const QString numero = num_empmask->Text();
    // A NUL (pasted) is refused before any other rule: nothing may store it.
    if (const QString refus = employeur::RefusNul(champs_.Valeurs(numero)); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    // 1-2. The number and its key.
    if (clemask->Text() == QStringLiteral("  ")) {
      Avertir(QStringLiteral("Veuillez saisir la clé du numéro"));
      clemask->setFocus();
      return;
    }
    // An unfinished number cannot be keyed: the error box tells it.
    if (clemask->Text() != Cle_SS(vb::Trim(numero))) {
      Avertir(QStringLiteral("Veillez saisir un numéro correct SVP"));
      num_empmask->setFocus();
      return;
    }
    // 3-4. Phone and e-mail.
    if (!champs_.TelephoneEtMailValides(
            QStringLiteral("Numéro de télephone incorrecte, exemple format (10 chiffres) : 0660112233 ou 0021445566")))
      return;
    // 5. Duplicate: the list is left on the employer found.
    platform::Recordset& rs = m->rs_emp;
    // Position returns 1 or more for a number already in the list.
    if (employeur::Position(rs, numero) > 0) {
      Avertir(employeur::kNumeroExiste);
      return;
    }
    // Only a non-empty list can be moved; an empty one stays as it is.
    if (!rs.empty()) rs.moveLast();
    // 6-7. Business name and address.
    if (!registres::exigerTexte(Rais_SocEdit, QStringLiteral("Veuillez saisir la raison sociale SVP"))) return;
    if (!registres::exigerTexte(AdresseEdit, QStringLiteral("Veuillez saisir une adresse SVP"))) return;
    const employeur::Employeur e = champs_.Valeurs(numero);
    // Length is checked on the values as stored, after Valeurs has prepared them, so that nothing
    // gets cut silently.
    if (const QString tropLong = employeur::TropLong(e); !tropLong.isEmpty()) {
      Avertir(tropLong);
      return;
    }
    // 8. The new row.
    employeur::Ajouter(m->cnx, rs, e);
    rs.requery();
    // 9. What an employer makes available.
    auto* liste = m->obtenir<Frm_imp>(QStringLiteral("Frm_imp"));
    liste->activerCommandes(true);
    // The "wdas" item needs both an employer and a campaign year, so it is enabled only when
    // `rs_annee` has a row.
    if (!m->rs_annee.empty()) m->item(QStringLiteral("wdas"))->setEnabled(true);
    // 10.
    unload();
    // liste is refreshed after this window unloads and is then brought forward as an MDI child.
    liste->rafraichir();
    m->afficherEnfant(liste);
    platform::MsgBox(QStringLiteral("Employeur ajouté avec succès!"), platform::Buttons::Ok,
                     platform::Icon::Information, common::AppTitle);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
