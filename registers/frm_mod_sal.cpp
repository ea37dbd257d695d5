#include "registers/frm_mod_sal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <exception>

#include "common/app_title.h"
#include "common/main1.h"
#include "common/programme.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/employee_save.h"

namespace vb = platform::vb;

frm_mod_sal::frm_mod_sal(QWidget* parent) : FicheSalarie(FenetreSalarie::Modification, parent) {
  setObjectName(QStringLiteral("frm_mod_sal"));
  setWindowTitle(QStringLiteral("MODIFICATION AFFILIATION SALARIE"));
  nomedit = NomEdit;
  prenomedit = PrenomEdit;
  LblCpt_z = new QLabel(this);
  LblCpt_z->setObjectName(QStringLiteral("LblCpt_z"));
  LblCpt_z->hide();

  dimensionner(7660, 7500);
  Centrer_Feuille(this);
  connect(cmdok, &QPushButton::clicked, this, platform::callback([this] { cmdok_Click(); }));
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { unload(); }));

  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));

  common::Programme* m = common::Principal();
  if (!m) return;
  // The row and the lists it is shown with, read now: when one cannot be
  // read, the window does not open (one box).
  loadStep([this, m] {
    platform::Recordset& rs = m->rs_sal;
    // The row shown is held (read again as the file holds it): what the save compares against.
    if (rs.isOpen() && !rs.bof() && !rs.eof()) ligne_.hold(rs);
    RemplirFonctions();
    RemplirWilayas();
    if (CmbWilaya->count() == 0) return;
    // The wilaya and commune of birth of the employee on the current row.
    if (!rs.isOpen() || rs.bof() || rs.eof()) return;
    const QVariant commune = rs.field(QStringLiteral("CommuneNaiss"));
    if (vb::isNull(commune)) return;
    const QString code = commune.toString();
    for (int i = 0; i < CmbWilaya->count(); ++i)
      if (vb::Left(CmbWilaya->itemText(i), 2) == vb::Left(code, 2)) {
        const QSignalBlocker sansClic(CmbWilaya);
        CmbWilaya->setCurrentIndex(i);
        break;
      }
    if (CmbWilaya->currentIndex() >= 0) RemplirCommunes();
    for (int i = 0; i < CmbCommune->count(); ++i)
      if (vb::Left(CmbCommune->itemText(i), 4) == code) {
        CmbCommune->setCurrentIndex(i);
        break;
      }
  });
}

void frm_mod_sal::numSalGotFocus() {
  FicheSalarie::numSalGotFocus();
  // The number and key shown at the first focus after the list emptied AncienNumSS.
  if (AncienNumSS.isEmpty()) {
    AncienNumSS = num_salmask->Text();
    AncienneCleSS = clemask->Text();
  }
}

void frm_mod_sal::cmdok_Click() {
  common::Programme* m = common::Principal();
  if (!m) return;
  CodeFonction = QStringLiteral("0000");
  EmployeeInput s = saisie();
  const ResultatEnregistrement r = enregistrerSalarieModifie(s, AncienNumSS, AncienneCleSS, m->cnx, ligne_, m->rs_sal);
  CodeFonction = r.codeFonction;
  reprendre(s);
  if (!r.enregistre) {
    donnerFocus(r.focus);
    return;
  }
  if (platform::Form* liste = m->fenetre(QStringLiteral("frmsalarie"))) liste->update();
  unload();
  platform::MsgBox(QStringLiteral("Salarié Modifié avec Succès!"), platform::Buttons::Ok, platform::Icon::Information,
                   common::AppTitle);
}
