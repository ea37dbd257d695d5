#include "dac/frm_mod_dec_nom.h"

#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "dac/dac_widgets.h"
#include "dac/entete_rules.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

frm_mod_Dec_Nom::frm_mod_Dec_Nom(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frm_mod_Dec_Nom"));
  setWindowTitle(QStringLiteral("Modifier en-tête DAS"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The boxes show a declared amount of twelve digits in its picture whole:
  // the window is wider than first drawn (3615 twips) to hold them.
  placer(new QLabel(QStringLiteral("Somme des salaires"), this), QStringLiteral("Label1"), 120, 210, 1800, 255);
  sumedit = placer(new platform::MaskEdBox(this), QStringLiteral("sumedit"), 1980, 180, 1860, 315);
  placer(new QLabel(QStringLiteral("Nombre de salariés"), this), QStringLiteral("Label2"), 120, 630, 1800, 255);
  totaledit = placer(new platform::MaskEdBox(this), QStringLiteral("totaledit"), 1980, 600, 1860, 315);
  cmdok = placer(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("cmdok"), 240, 1320, 1620, 375);
  cmdcancel =
      placer(new QPushButton(QStringLiteral("Annuler"), this), QStringLiteral("cmdcancel"), 2100, 1320, 1620, 375);

  connect(cmdok, &QPushButton::clicked, this, &frm_mod_Dec_Nom::cmdok_Click);
  connect(cmdcancel, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));
  dac::surEntree(sumedit, [this] { dac::toutSelectionner(sumedit); });
  dac::surEntree(totaledit, [this] { dac::toutSelectionner(totaledit); });
  dac::surSortie(sumedit, [this] {
    if (!vb::IsNumeric(sumedit->Text())) Avertir(QStringLiteral("Veuillez saisir un nombre!"));
  });

  // Load step.
  setFixedBorder();
  setSizeTwips(3975, 2130);
  Centrer_Feuille(this);
}

void frm_mod_Dec_Nom::cmdok_Click() {
  try {
    // A header another user changed or deleted: refused before any check.
    ligne_.requireSavable();
    const dac::ValeursDeclarees v = dac::valeursModification(sumedit->Text(), totaledit->Text());
    if (!v.refus.isEmpty()) {
      Avertir(v.refus);
      return;
    }
    // The header the window holds, whatever row the list is on now.
    ligne_.update({{QStringLiteral("Assiette"), v.assiette}, {QStringLiteral("Effectif_total"), v.effectif}});
    unload();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
