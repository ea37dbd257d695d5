/*
 * Places the three labelled bank boxes on a window and reads them back as a Banque.
 * ConstruireChamps positions each label and box in twips through registres::placer and returns the
 * boxes. Champs::Valeurs passes their texts through banque::Preparer and then lets each multi-line
 * box substitute its loaded text.
 */
#include "registers/bank_fields.h"

#include <QLabel>

#include "platform/mask_ed_box.h"
#include "registers/register_widgets.h"

using registres::placer;

namespace banque {

Champs ConstruireChamps(QWidget* fenetre, const ReglagesChamps& r) {
  Champs c{};
  placer(new QLabel(r.etiquetteCode, fenetre), QStringLiteral("Label1"), 240, 300, 1400, 255);
  c.CodeBnq = placer(new platform::MaskEdBox(fenetre), QStringLiteral("CodeBnq"), 1800, 270, 700, 315);
  c.CodeBnq->setMask(r.masqueCode);
  c.CodeBnq->setPromptChar(r.inviteCode);
  // Three characters match banque::CodeValide, which accepts exactly three digits.
  c.CodeBnq->setMaxLength(3);
  placer(new QLabel(r.etiquetteAbreviation, fenetre), QStringLiteral("Label2"), 240, 780, 1400, 255);
  c.AbreviatBnq =
      placer(new registres::TexteMultiligne(fenetre), QStringLiteral("AbreviatBnq"), 1800, 720, r.largeurTextes, 615);
  // The box accepts 40 characters, but Preparer keeps only the first 10 for storage.
  c.AbreviatBnq->setMaxLength(40);
  placer(new QLabel(QStringLiteral("Désignation"), fenetre), r.nomEtiquetteLibelle, 240, 1560, 1400, 255);
  c.LibelleBnq =
      placer(new registres::TexteMultiligne(fenetre), QStringLiteral("LibelleBnq"), 1800, 1500, r.largeurTextes, 855);
  // Fifty characters is also the cut Preparer applies to the designation.
  c.LibelleBnq->setMaxLength(50);
  return c;
}

Banque Champs::Valeurs() const {
  // Preparer replaces carriage returns and cuts the lengths; aStocker then receives that prepared
  // value.
  Banque b = Preparer(CodeBnq->Text(), AbreviatBnq->text(), LibelleBnq->text());
  b.Abreviat = AbreviatBnq->aStocker(b.Abreviat);
  b.Libelle = LibelleBnq->aStocker(b.Libelle);
  return b;
}

}  // namespace banque
