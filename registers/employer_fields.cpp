/*
 * Builds the employer frame from ReglagesChamps, so the entry and modification windows share one
 * layout, and gives both windows the phone and e-mail checks and the read-back of the boxes. The
 * boxes are created once by ConstruireChamps and kept as pointers in Champs.
 * TelephoneEtMailValides edits the phone and e-mail boxes before Valeurs reads them.
 */
#include "registers/employer_fields.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "common/main1.h"
#include "platform/mask_ed_box.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace employeur {

Champs ConstruireChamps(QWidget* fenetre, const ReglagesChamps& r) {
  // Every label and box is a child of this frame, so the twip positions passed to placer below are
  // relative to the frame, not to the window.
  auto* cadre = placer(new QGroupBox(r.cadre, fenetre), QStringLiteral("Frame1"), 120, 60, r.largeurCadre, 3180);
  // Every label uses left 180, width 1600 and height 255; only the name, the caption and the top
  // change.
  auto etiquette = [cadre](const QString& name, const QString& text, int top) {
    placer(new QLabel(text, cadre), name, 180, top, 1600, 255);
  };
  // Value-initialised so that every pointer is null until its box is placed.
  Champs c{};
  etiquette(QStringLiteral("Label1"), r.etiquetteNumero, 360);
  c.num_empmask = placer(new platform::MaskEdBox(cadre), QStringLiteral("num_empmask"), 1800, 330, 1500, 315);
  c.num_empmask->setMask(r.masqueNumero);
  c.num_empmask->setPromptChar(r.inviteNumero);
  // Eight characters, the length RefusNumero requires for the employer number.
  c.num_empmask->setMaxLength(8);
  placer(new QLabel(QStringLiteral("Clé"), cadre), QStringLiteral("Label2"), 3480, 360, 420, 255);
  c.clemask = placer(new platform::MaskEdBox(cadre), QStringLiteral("clemask"), 3960, 330, 500, 315);
  c.clemask->setMask(QStringLiteral("99"));
  c.clemask->setPromptChar(QLatin1Char(' '));
  c.clemask->setMaxLength(2);
  etiquette(QStringLiteral("Label3"), QStringLiteral("Raison sociale"), 840);
  // The two multi-line boxes take their objectName from the settings; every other box has a fixed
  // name.
  c.raisonSociale = placer(new registres::TexteMultiligne(cadre), r.nomRaisonSociale, 1800, 780, r.largeurTextes, 615);
  c.raisonSociale->setMaxLength(40);
  etiquette(QStringLiteral("Label4"), QStringLiteral("Adresse"), 1560);
  c.adresse = placer(new registres::TexteMultiligne(cadre), r.nomAdresse, 1800, 1500, r.largeurTextes, 615);
  c.adresse->setMaxLength(50);
  etiquette(QStringLiteral("Label5"), QStringLiteral("Téléphone"), 2280);
  c.telEdit = placer(new QLineEdit(cadre), QStringLiteral("telEdit"), 1800, 2220, 1800, 315);
  c.telEdit->setMaxLength(10);
  etiquette(QStringLiteral("Label6"), r.etiquetteMail, 2700);
  c.mailEdit = placer(new QLineEdit(cadre), QStringLiteral("mailEdit"), 1800, 2640, r.largeurTextes, 315);
  c.mailEdit->setMaxLength(40);
  return c;
}

bool Champs::TelephoneEtMailValides(const QString& messageTelephone) const {
  // A phone that is empty or only blanks is not checked at all; the phone is optional.
  if (!vb::Trim(telEdit->text()).isEmpty()) {
    // For example "05 61 22 33 44" is written back as "0561223344" before Verif_Telephone sees it.
    telEdit->setText(SansBlancs(telEdit->text()));
    if (!Verif_Telephone(telEdit->text())) {
      Avertir(messageTelephone);
      // Returning here means the e-mail is neither cleaned nor checked when the phone fails.
      return false;
    }
  }
  if (!vb::Trim(mailEdit->text()).isEmpty()) {
    mailEdit->setText(SansBlancs(mailEdit->text()));
    if (!Verif_Email(mailEdit->text())) {
      Avertir(QStringLiteral("Format E - Mail incorrecte"));
      return false;
    }
  }
  return true;
}

Employeur Champs::Valeurs(const QString& numero) const {
  // The line breaks of the multi-line texts go through RemplacerRetours before aStocker. The phone
  // and the e-mail are taken as the boxes show them, which is blank-free after
  // TelephoneEtMailValides. The number comes from the caller, not from num_empmask.
  return {numero, raisonSociale->aStocker(RemplacerRetours(raisonSociale->text())),
          adresse->aStocker(RemplacerRetours(adresse->text())), telEdit->text(), mailEdit->text()};
}

}  // namespace employeur
