#include "registers/mod_emp.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/main1.h"
#include "app/mdi_princ.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/employer_rules.h"
#include "registers/frm_imp.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace {
void avertir(const QString& texte) {
  platform::MsgBox(texte, platform::Buttons::Ok, platform::Icon::Warning, app::AppTitle);
}
}  // namespace

mod_emp::mod_emp(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("mod_emp"));
  setWindowTitle(QStringLiteral("Mise à jour infos employeur"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  auto* cadre = placer(new QGroupBox(QStringLiteral("Information Employeur"), this), QStringLiteral("Frame1"), 120, 60,
                       7260, 3180);
  auto etiquette = [cadre](const QString& name, const QString& text, int top) {
    placer(new QLabel(text, cadre), name, 180, top, 1600, 255);
  };
  etiquette(QStringLiteral("Label1"), QStringLiteral("N° employeur"), 360);
  num_empmask = placer(new platform::MaskEdBox(cadre), QStringLiteral("num_empmask"), 1800, 330, 1500, 315);
  num_empmask->setMask(QStringLiteral("99999999"));
  num_empmask->setPromptChar(QLatin1Char(' '));
  num_empmask->setMaxLength(8);
  placer(new QLabel(QStringLiteral("Clé"), cadre), QStringLiteral("Label2"), 3480, 360, 500, 255);
  clemask = placer(new platform::MaskEdBox(cadre), QStringLiteral("clemask"), 3960, 330, 500, 315);
  clemask->setMask(QStringLiteral("99"));
  clemask->setPromptChar(QLatin1Char(' '));
  clemask->setMaxLength(2);
  etiquette(QStringLiteral("Label3"), QStringLiteral("Raison sociale"), 840);
  rais_socEdit = placer(new registres::TexteMultiligne(cadre), QStringLiteral("rais_socEdit"), 1800, 780, 5200, 615);
  rais_socEdit->setMaxLength(40);
  etiquette(QStringLiteral("Label4"), QStringLiteral("Adresse"), 1560);
  adresseEdit = placer(new registres::TexteMultiligne(cadre), QStringLiteral("adresseEdit"), 1800, 1500, 5200, 615);
  adresseEdit->setMaxLength(50);
  etiquette(QStringLiteral("Label5"), QStringLiteral("Téléphone"), 2280);
  telEdit = placer(new QLineEdit(cadre), QStringLiteral("telEdit"), 1800, 2220, 1800, 315);
  telEdit->setMaxLength(10);
  etiquette(QStringLiteral("Label6"), QStringLiteral("mail"), 2700);
  mailEdit = placer(new QLineEdit(cadre), QStringLiteral("mailEdit"), 1800, 2640, 5200, 315);
  mailEdit->setMaxLength(40);
  OKButton =
      placer(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("OKButton"), 3960, 3360, 1575, 375);
  OKButton->setToolTip(QStringLiteral("pour appliquer les modification apportées à l'mployeur"));
  CancelButton =
      placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("CancelButton"), 5760, 3360, 1575, 375);
  CancelButton->setToolTip(QStringLiteral("pour fermer cette fenêtre sans modifier cet employeur"));

  connect(OKButton, &QPushButton::clicked, this, &mod_emp::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &mod_emp::unload);
  registres::surPerteFocus(clemask, [this] { clemask_LostFocus(); });
  registres::surPriseFocus(telEdit, [this] { telEdit_GotFocus(); });

  setMdiChild(true);
  setSizeTwips(7630, 4400);
  Centrer_Feuille(this);
}

void mod_emp::remplir(platform::Recordset& rs) {
  const QString numero = vb::textOr(rs.field(QStringLiteral("num_emp")));
  numeroRempli_ = numero;
  num_empmask->setText(numero);
  // A number that cannot be keyed leaves the key box blank.
  const auto cle = employeur::Cle(numero);
  clemask->setText(cle && cle->size() == 2 && QueDesChiffres(*cle) ? *cle : QString());
  rais_socEdit->setText(vb::textOr(rs.field(QStringLiteral("rais_soc"))));
  adresseEdit->setText(vb::textOr(rs.field(QStringLiteral("adresse"))));
  telEdit->setText(vb::textOr(rs.field(QStringLiteral("tel"))));
  mailEdit->setText(vb::textOr(rs.field(QStringLiteral("Mail"))));
}

void mod_emp::clemask_LostFocus() {
  if (!employeur::CleCorrecte(num_empmask->Text(), clemask->Text()))
    avertir(QStringLiteral("Veillez Saisir un Numéro Correct SVP"));
}

void mod_emp::telEdit_GotFocus() { telEdit->setText(vb::Trim(telEdit->text())); }

void mod_emp::OKButton_Click() {
  try {
    MDI_princ* m = app::Principal();
    platform::Recordset& rs = m->rs_emp;
    // 1. Nothing to modify: no employer, or the one shown was deleted meanwhile.
    const int ligne = rs.empty() ? 0 : employeur::Position(rs, numeroRempli_);
    if (ligne == 0) {
      avertir(QStringLiteral("Aucun Elément à Modifier"));
      unload();
      return;
    }
    rs.setAbsolutePosition(ligne);
    const QString numero = num_empmask->Text();
    // 2. The key (a number with a blank between its digits cannot be keyed:
    // the error box tells it).
    if (clemask->Text() != Cle_SS(vb::Trim(numero))) {
      avertir(QStringLiteral("Veillez Saisir un Numéro Correct SVP!!!"));
      num_empmask->setFocus();
      return;
    }
    // 3. Another employer with this number; the list stays on the one being modified.
    const bool doublon = employeur::Position(rs, numero, ligne) > 0;
    rs.setAbsolutePosition(ligne);
    if (doublon) {
      avertir(QStringLiteral("Cet Employeur Existe Déja!"));
      return;
    }
    // 4-5.
    if (vb::Trim(rais_socEdit->text()).isEmpty()) {
      avertir(QStringLiteral("Veuillez Saisir la Raison Sociale SVP!!!"));
      rais_socEdit->setFocus();
      rais_socEdit->setText(QString());
      return;
    }
    if (vb::Trim(adresseEdit->text()).isEmpty()) {
      avertir(QStringLiteral("Veuillez Saisir une Adresse SVP!!!"));
      adresseEdit->setText(QString());
      adresseEdit->setFocus();
      return;
    }
    // 6-7.
    if (!vb::Trim(telEdit->text()).isEmpty()) {
      telEdit->setText(employeur::SansBlancs(telEdit->text()));
      if (!Verif_Telephone(telEdit->text())) {
        avertir(
            QStringLiteral("Numéro de télephone incorrecte, exemple  format (10 chiffres) : 0660112233 ou 0021445566"));
        return;
      }
    }
    if (!vb::Trim(mailEdit->text()).isEmpty()) {
      mailEdit->setText(employeur::SansBlancs(mailEdit->text()));
      if (!Verif_Email(mailEdit->text())) {
        avertir(QStringLiteral("Format E - Mail incorrecte"));
        return;
      }
    }
    const employeur::Employeur e{numero, employeur::RemplacerRetours(rais_socEdit->text()),
                                 employeur::RemplacerRetours(adresseEdit->text()), telEdit->text(), mailEdit->text()};
    const QString tropLong = employeur::TropLong(e);
    if (!tropLong.isEmpty()) {
      avertir(tropLong);
      return;
    }
    // 8.
    employeur::Ecrire(rs, e);
    rs.requery();
    unload();
    auto* liste = m->obtenir<Frm_imp>(QStringLiteral("Frm_imp"));
    liste->rafraichir();
    m->afficherEnfant(liste);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
