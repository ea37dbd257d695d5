/*
 * Edits one DAS header. ouvrir holds the recordset's current row in ligne_ and fills the boxes
 * through remplir, which remembers the header in entete_ and its kind, 'P' or 'C', in genre_.
 * cmdok_Click checks that the row is still savable, checks the amounts and re-reads the held
 * header, which must still be the same declaration. It then asks das::numeroModifie whether the
 * principal or complementary change is allowed and writes with das::modifierEntete. When the
 * written number differs from the old Type, the open lines and header windows that show that
 * declaration follow the new number.
 */
#include "das/frm_mod_ent.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/montant.h"
#include "common/programme.h"
#include "das/frmentdas.h"
#include "das/frmlndas.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using platform::Buttons;
using platform::Icon;
using registres::placer;

frm_mod_ent::frm_mod_ent(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frm_mod_ent"));
  setWindowTitle(QStringLiteral("Modifier en-tête DAS"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  placer(new QLabel(QStringLiteral("Somme des salaires"), this), QStringLiteral("Label1"), 120, 180, 1740, 255);
  // Up to 15 characters; a negative amount is shown in parentheses.
  sumedit = placer(new platform::AmountBox(this), QStringLiteral("sumedit"), 1920, 135, 1920, 315);
  sumedit->setMaxLength(15);
  sumedit->setDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
  placer(new QLabel(QStringLiteral("Nombre de salariés"), this), QStringLiteral("Label2"), 120, 630, 1740, 255);
  totaledit = placer(new platform::MaskEdBox(this), QStringLiteral("totaledit"), 1920, 585, 1920, 315);
  totaledit->setPromptChar(QLatin1Char(' '));
  totaledit->setMaxLength(5);
  cmplCheck = placer(new QCheckBox(QStringLiteral("DAS complémentaire"), this), QStringLiteral("cmplCheck"), 120, 1080,
                     3720, 285);
  cmplCheck->setToolTip(QStringLiteral("Cochez si cette DAS est complémentaire"));
  cmdok = placer(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("cmdok"), 120, 1560, 1800, 375);
  cmdcancel =
      placer(new QPushButton(QStringLiteral("Annuler"), this), QStringLiteral("cmdcancel"), 2040, 1560, 1800, 375);
  cmdcancel->setToolTip(
      QStringLiteral("pour fermer cette fenêtre sans appliquer les odifications apportées à l'en-tête DAS"));

  connect(cmdok, &QPushButton::clicked, this, &frm_mod_ent::cmdok_Click);
  connect(cmdcancel, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  // However the window unloads, through save, cancel or closing, the hold on the header's row is
  // released.
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));
  registres::surPriseFocus(sumedit, [this] { sumedit->selectAll(); });
  registres::surPriseFocus(totaledit, [this] { totaledit->selectAll(); });
  registres::surPerteFocus(sumedit, [this] { sumedit_LostFocus(); });

  setFixedBorder();
  // Wider than designed (3615): an amount of the header picture's full size
  // shows whole.
  setSizeTwips(3975, 2640);
  Centrer_Feuille(this);
}

void frm_mod_ent::remplir(const das::EnteteDas& e) {
  entete_ = e;
  // Type 1 is the principal declaration 'P', and the box is left unchecked; any other Type, for
  // example 2, gives 'C' with the box checked.
  genre_ = e.Type != 1 ? QLatin1Char('C') : QLatin1Char('P');
  sumedit->setText(vb::isNull(e.sum_annuel) ? QString()
                                            : vb::Format(e.sum_annuel.toDouble(), QStringLiteral("## ### ### ###.00")));
  totaledit->setText(vb::isNull(e.total_salarie) ? QString() : vb::CStr(e.total_salarie));
  cmplCheck->setChecked(e.Type != 1);
}

void frm_mod_ent::ouvrir(platform::Recordset& rs) {
  // A header that cannot be read (another copy holds the file, or deleted
  // it): the window does not open.
  loadStep([&] {
    ligne_.hold(rs);
    const auto e = das::lireEntete(ligne_);
    // A row that holds no header is raised as an error carrying its own message.
    if (!e) throw platform::VbError(platform::err::NoCurrentRecord, QStringLiteral("Aucune entête sélectionnée."));
    remplir(*e);
  });
}

void frm_mod_ent::sumedit_LostFocus() {
  // Only a warning: focus is not kept, and the value is checked again on save.
  if (!vb::IsNumeric(sumedit->text())) Avertir(QStringLiteral("Veuillez saisir un nombre!"));
}

void frm_mod_ent::cmdok_Click() {
  try {
    common::Programme& m = *common::Principal();
    // The header the window holds, changed or deleted by another user:
    // refused before anything is checked or asked.
    ligne_.requireSavable();
    // 1. The amounts (a pasted NUL named for what it is).
    if (const QString nul = das::refusNulMontants(sumedit->text(), totaledit->Text()); !nul.isEmpty()) {
      Avertir(nul);
      return;
    }
    // A non-empty result is the refusal to show.
    if (const QString r = RefusMontantSaisi(QStringLiteral("Somme des salaires"), sumedit->text()); !r.isEmpty()) {
      Avertir(r);
      return;
    }
    // Any other invalid pair of values gets one common message.
    const auto montants = das::verifierMontantsModification(sumedit->text(), totaledit->Text());
    if (!montants) {
      Avertir(QStringLiteral("Valeurs incorrectes!"));
      return;
    }
    // The header the window holds, whatever row the list is on now.
    const auto courant = das::lireEntete(ligne_);
    // If the row now holds another declaration or none, the window closes without writing.
    if (!courant || courant->declaration() != entete_.declaration()) {
      Avertir(QStringLiteral("Cette entête DAS n'existe plus ou n'est plus sélectionnée : aucune modification."));
      unload();
      return;
    }
    // 2. The number.
    const bool principale = genre_ == QLatin1Char('P');
    const bool complementaire = cmplCheck->isChecked();
    if (!das::numeroModifie(m.cnx, *courant, principale, complementaire)) {
      platform::MsgBox(das::kPrincipaleExisteModification, Buttons::Ok, Icon::Information, common::AppTitle);
      return;
    }
    // 3. The header and its lines, numbered again as they are written.
    const int numero = das::modifierEntete(m.cnx, ligne_, *courant, principale, complementaire, *montants);
    if (numero != courant->Type) {
      // The open lines window and the published declaration follow their header.
      if (auto* lignes = qobject_cast<frmlndas*>(m.fenetre(QStringLiteral("frmlndas"))))
        if (lignes->declaration().num_emp == courant->num_emp && lignes->declaration().annee == courant->annee)
          lignes->renumeroter(courant->Type, numero);
      if (auto* entetes = qobject_cast<frmentdas*>(m.fenetre(QStringLiteral("frmentdas"))))
        if (entetes->ent_emp == courant->num_emp && entetes->ent_annee == courant->annee &&
            entetes->typeDas == courant->Type)
          entetes->typeDas = int16_t(numero);
    }
    // 4.
    unload();
  } catch (const std::exception& e) {
    // Any failure is shown and the window stays open with its values.
    Affiche_Erreur(e);
  }
}
