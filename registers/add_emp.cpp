#include "registers/add_emp.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/main1.h"
#include "app/mdi_princ.h"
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

add_emp::add_emp(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("add_emp"));
  setWindowTitle(QStringLiteral("Nouvelle affiliation"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  auto* cadre = placer(new QGroupBox(QStringLiteral("Informations Employeur"), this), QStringLiteral("Frame1"), 120, 60,
                       7020, 3180);
  auto etiquette = [cadre](const QString& name, const QString& text, int top) {
    placer(new QLabel(text, cadre), name, 180, top, 1600, 255);
  };
  etiquette(QStringLiteral("Label1"), QStringLiteral("N° Employeur"), 360);
  num_empmask = placer(new platform::MaskEdBox(cadre), QStringLiteral("num_empmask"), 1800, 330, 1500, 315);
  num_empmask->setMask(QStringLiteral("########"));
  num_empmask->setPromptChar(QLatin1Char('_'));
  num_empmask->setMaxLength(8);
  placer(new QLabel(QStringLiteral("Clé"), cadre), QStringLiteral("Label2"), 3480, 360, 500, 255);
  clemask = placer(new platform::MaskEdBox(cadre), QStringLiteral("clemask"), 3960, 330, 500, 315);
  clemask->setMask(QStringLiteral("99"));
  clemask->setPromptChar(QLatin1Char(' '));
  clemask->setMaxLength(2);
  etiquette(QStringLiteral("Label3"), QStringLiteral("Raison sociale"), 840);
  Rais_SocEdit = placer(new registres::TexteMultiligne(cadre), QStringLiteral("Rais_SocEdit"), 1800, 780, 5000, 615);
  Rais_SocEdit->setMaxLength(40);
  etiquette(QStringLiteral("Label4"), QStringLiteral("Adresse"), 1560);
  AdresseEdit = placer(new registres::TexteMultiligne(cadre), QStringLiteral("AdresseEdit"), 1800, 1500, 5000, 615);
  AdresseEdit->setMaxLength(50);
  etiquette(QStringLiteral("Label5"), QStringLiteral("Téléphone"), 2280);
  telEdit = placer(new QLineEdit(cadre), QStringLiteral("telEdit"), 1800, 2220, 1800, 315);
  telEdit->setMaxLength(10);
  etiquette(QStringLiteral("Label6"), QStringLiteral("e-mail"), 2700);
  mailEdit = placer(new QLineEdit(cadre), QStringLiteral("mailEdit"), 1800, 2640, 5000, 315);
  mailEdit->setMaxLength(40);
  Command1 = placer(new QPushButton(QStringLiteral("Créer"), this), QStringLiteral("Command1"), 3720, 3360, 1575, 375);
  Command1->setToolTip(QStringLiteral("pour créer ce nouvel employeur"));
  Command2 = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command2"), 5520, 3360, 1575, 375);
  Command2->setToolTip(QStringLiteral("pour fermer cette fenêtre sans créer de nouvel employeur"));

  connect(Command1, &QPushButton::clicked, this, &add_emp::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &add_emp::unload);
  registres::surPriseFocus(num_empmask, [this] { num_empmask_GotFocus(); });
  registres::surPerteFocus(num_empmask, [this] { num_empmask_LostFocus(); });
  registres::surPerteFocus(clemask, [this] { clemask_LostFocus(); });
  registres::surPriseFocus(telEdit, [this] { telEdit_GotFocus(); });

  setMdiChild(true);
  setSizeTwips(7380, 4420);
  Centrer_Feuille(this);
}

void add_emp::vider() {
  num_empmask->setText(QStringLiteral("________"));
  clemask->setText(QStringLiteral("  "));
  Rais_SocEdit->setText(QString());
  AdresseEdit->setText(QString());
  telEdit->setText(QString());
  mailEdit->setText(QString());
}

void add_emp::num_empmask_GotFocus() { num_empmask->selectAll(); }

void add_emp::num_empmask_LostFocus() {
  if (!num_empmask->Text().startsWith(QLatin1Char(' '))) return;
  avertir(QStringLiteral("Veuillez à ne pas insérer de blancs au début "));
  num_empmask->setText(QStringLiteral("        "));
  registres::rendreFocus(num_empmask);
}

void add_emp::clemask_LostFocus() {
  if (clemask->Text() == QStringLiteral("  ")) return;
  if (!employeur::CleCorrecte(num_empmask->Text(), clemask->Text())) {
    avertir(QStringLiteral("Veillez saisir un numéro correct SVP"));
    registres::rendreFocus(num_empmask);
  }
}

void add_emp::telEdit_GotFocus() { telEdit->setText(vb::Trim(telEdit->text())); }

void add_emp::Command1_Click() {
  try {
    MDI_princ* m = app::Principal();
    const QString numero = num_empmask->Text();
    // 1-2. The number and its key.
    if (clemask->Text() == QStringLiteral("  ")) {
      avertir(QStringLiteral("Veuillez saisir la clé du numéro"));
      clemask->setFocus();
      return;
    }
    // An unfinished number cannot be keyed: the error box tells it.
    if (clemask->Text() != Cle_SS(vb::Trim(numero))) {
      avertir(QStringLiteral("Veillez saisir un numéro correct SVP"));
      num_empmask->setFocus();
      return;
    }
    // 3. Phone.
    if (!vb::Trim(telEdit->text()).isEmpty()) {
      telEdit->setText(employeur::SansBlancs(telEdit->text()));
      if (!Verif_Telephone(telEdit->text())) {
        avertir(
            QStringLiteral("Numéro de télephone incorrecte, exemple format (10 chiffres) : 0660112233 ou 0021445566"));
        return;
      }
    }
    // 4. E-mail.
    if (!vb::Trim(mailEdit->text()).isEmpty()) {
      mailEdit->setText(employeur::SansBlancs(mailEdit->text()));
      if (!Verif_Email(mailEdit->text())) {
        avertir(QStringLiteral("Format E - Mail incorrecte"));
        return;
      }
    }
    // 5. Duplicate: the list is left on the employer found.
    platform::Recordset& rs = m->rs_emp;
    if (employeur::Position(rs, numero) > 0) {
      avertir(QStringLiteral("cet employeur existe déja!"));
      return;
    }
    if (!rs.empty()) rs.moveLast();
    // 6-7. Business name and address.
    if (vb::Trim(Rais_SocEdit->text()).isEmpty()) {
      avertir(QStringLiteral("Veuillez saisir la raison sociale SVP"));
      Rais_SocEdit->setFocus();
      Rais_SocEdit->setText(QString());
      return;
    }
    if (vb::Trim(AdresseEdit->text()).isEmpty()) {
      avertir(QStringLiteral("Veuillez saisir une adresse SVP"));
      AdresseEdit->setText(QString());
      AdresseEdit->setFocus();
      return;
    }
    const employeur::Employeur e{numero, employeur::RemplacerRetours(Rais_SocEdit->text()),
                                 employeur::RemplacerRetours(AdresseEdit->text()), telEdit->text(), mailEdit->text()};
    const QString tropLong = employeur::TropLong(e);
    if (!tropLong.isEmpty()) {
      avertir(tropLong);
      return;
    }
    // 8. The new row.
    rs.addNew();
    employeur::Ecrire(rs, e);
    rs.requery();
    // 9. What an employer makes available.
    auto* liste = m->obtenir<Frm_imp>(QStringLiteral("Frm_imp"));
    liste->activerCommandes(true);
    if (!m->rs_annee.empty()) m->item(QStringLiteral("wdas"))->setEnabled(true);
    // 10.
    unload();
    liste->rafraichir();
    m->afficherEnfant(liste);
    platform::MsgBox(QStringLiteral("Employeur ajouté avec succès!"), platform::Buttons::Ok,
                     platform::Icon::Information, app::AppTitle);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
