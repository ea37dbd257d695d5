#include "registers/frm_add_sal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "common/app_title.h"
#include "common/main1.h"
#include "common/programme.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "registers/employee_save.h"
#include "registers/register_widgets.h"

frm_add_sal::frm_add_sal(QWidget* parent) : FicheSalarie(FenetreSalarie::Ajout, parent) {
  setObjectName(QStringLiteral("frm_add_sal"));
  setWindowTitle(QStringLiteral("AFFILIATION SALARIE"));
  lieu_naissedit = new QLineEdit(this);
  lieu_naissedit->setObjectName(QStringLiteral("lieu_naissedit"));
  lieu_naissedit->setMaxLength(40);
  lieu_naissedit->hide();

  dimensionner(7930, 7500);
  Centrer_Feuille(this);
  // Lists that cannot be read: the window does not open (one box).
  loadStep([this] {
    RemplirWilayas();
    RemplirFonctions();
  });
  connect(cmdok, &QPushButton::clicked, this, platform::callback([this] { cmdok_Click(); }));
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { cmdanul_Click(); }));
}

void frm_add_sal::PreparerAjout() {
  for (QLineEdit* t : {NomEdit, PrenomEdit, villeEdit, c_postalEdit, num_cpt_ccpedit, TxtPIN, TxtEmail, PrenomPere,
                       PrenomMere, NomMere})
    t->clear();
  adredit->clear();
  num_cpt_bancedit->setText(kSansCompteBancaire);
  MskNTel->setText(QStringLiteral("0000000000"));
  MskNumActeNaiss->setText(QStringLiteral("_____"));
  MskNin->setText(QString(18, QLatin1Char('_')));
  presumeCheck->setChecked(false);
  etrangerCheck->setChecked(false);
  for (QComboBox* c : {sfedit, CmbSexe, CmbNationalite, CmbCommune, CmbWilaya}) c->setCurrentIndex(-1);
}

void frm_add_sal::ProposerNumero(const QString& numero, const QString& cle, bool verrouiller) {
  num_salmask->setText(numero);
  clemask->setText(cle);
  num_salmask->setEnabled(!verrouiller);
  clemask->setEnabled(!verrouiller);
}

void OuvrirFicheSalarie(const QString& numero, const QString& cle, bool verrouiller) {
  common::Programme& m = *common::Principal();
  auto* fiche = m.obtenir<frm_add_sal>(QStringLiteral("frm_add_sal"));
  if (verrouiller)
    fiche->ProposerNumero(numero, cle, true);
  else
    fiche->num_salmask->setText(numero);
  fiche->loadStep([&] { fiche->ChargerNationalites(m.cnx, m.rs_nat); });
  // The number is there (locked when the table has employees): the clerk
  // starts on what is left to type, not on "Créer".
  fiche->setOpenOnFirstEmptyField(true);
  platform::ui().showModal(fiche);
}

void frm_add_sal::cmdok_Click() {
  common::Programme* m = common::Principal();
  if (!m) return;
  CodeFonction = QStringLiteral("0000");
  EmployeeInput s = saisie();
  const ResultatEnregistrement r = enregistrerNouveauSalarie(s, m->cnx, m->rs_sal);
  CodeFonction = r.codeFonction;
  reprendre(s);
  if (!r.enregistre) {
    donnerFocus(r.focus);
    return;
  }
  // An open employee list shows the reopened rs_sal; it now has a row to act on.
  if (platform::Form* liste = m->fenetre(QStringLiteral("frmsalarie"))) {
    for (const char* nom : {"cmdsup", "cmdmodif"})
      if (auto* b = liste->findChild<QPushButton*>(QString::fromLatin1(nom))) b->setEnabled(true);
    liste->update();
  }
  Vider();
  platform::MsgBox(QStringLiteral("Salarié Ajouté Avec Succès!"), platform::Buttons::Ok, platform::Icon::Information,
                   common::AppTitle);
}

// Empty for the next employee; the trade list and its filter keep their state.
void frm_add_sal::Vider() {
  num_salmask->setText(QString(10, QLatin1Char(' ')));
  clemask->setText(QStringLiteral("  "));
  for (QLineEdit* t : {NomEdit, PrenomEdit, lieu_naissedit, villeEdit, c_postalEdit, num_cpt_ccpedit, TxtPIN, TxtEmail,
                       PrenomPere, NomMere, PrenomMere})
    t->clear();
  adredit->clear();
  num_cpt_bancedit->setText(kSansCompteBancaire);
  for (QComboBox* c : {sfedit, CmbSexe, CmbWilaya, CmbCommune}) c->setCurrentIndex(-1);
  presumeCheck->setChecked(false);
  etrangerCheck->setChecked(false);
  blancCheck->setChecked(false);
  MskDate->setText(QStringLiteral("__/__/____"));
  MskNTel->setText(QStringLiteral("0000000000"));
  CmbNationalite->setCurrentIndex(CmbNationalite->count() > kNationaliteNationale ? kNationaliteNationale : -1);
  MskNin->setText(QString(18, QLatin1Char('0')));
  MskNumActeNaiss->setText(QStringLiteral("00000"));
}

// "Fermer": the window closes, then an open employee list is loaded afresh
// from the table. That happens once the opener's handler has returned, so
// that the list that opened this window is not closed under its own feet.
void frm_add_sal::cmdanul_Click() {
  common::Programme* m = common::Principal();
  unload();
  if (!m || !m->fenetre(QStringLiteral("frmsalarie"))) return;
  QTimer::singleShot(0, m->proprietaire(), platform::callback([] {
                       common::Programme* m = common::Principal();
                       if (!m) return;
                       if (platform::Form* liste = m->fenetre(QStringLiteral("frmsalarie"))) liste->unload();
                       if (QAction* a = m->item(QStringLiteral("wsal")); a && a->isEnabled()) a->trigger();
                     }));
}
