#pragma once
// The bank fields of the entry and modification windows: the same three
// labelled boxes, built from the few settings in which the two differ.
#include <QChar>
#include <QString>

#include "registers/bank_rules.h"

class QWidget;
namespace platform {
class MaskEdBox;
}
namespace registres {
class TexteMultiligne;
}

namespace banque {

struct ReglagesChamps {
  QString etiquetteCode;         // caption of Label1
  QString masqueCode;            // mask of CodeBnq
  QChar inviteCode;              // its prompt character
  QString etiquetteAbreviation;  // caption of Label2
  QString nomEtiquetteLibelle;   // objectName of the designation's label
  int largeurTextes;             // twips, of the two multi-line boxes
};

struct Champs {
  platform::MaskEdBox* CodeBnq;
  registres::TexteMultiligne* AbreviatBnq;
  registres::TexteMultiligne* LibelleBnq;

  // The bank the boxes describe, as it is stored (banque::Preparer; a
  // multi-line text the user left untouched as it was loaded).
  Banque Valeurs() const;
};

Champs ConstruireChamps(QWidget* fenetre, const ReglagesChamps& r);

}  // namespace banque
