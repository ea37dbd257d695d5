#pragma once
// The employer fields of the entry and modification windows: the same frame
// of boxes, built from the few settings in which the two windows differ,
// and the steps both windows take over them.
#include <QChar>
#include <QString>

#include "registers/employer_rules.h"

class QLineEdit;
class QWidget;
namespace platform {
class MaskEdBox;
}
namespace registres {
class TexteMultiligne;
}

namespace employeur {

struct ReglagesChamps {
  QString cadre;             // caption of the frame
  int largeurCadre;          // twips
  QString etiquetteNumero;   // caption of Label1
  QString masqueNumero;      // mask of num_empmask
  QChar inviteNumero;        // its prompt character
  QString nomRaisonSociale;  // objectName of the business-name box
  QString nomAdresse;        // objectName of the address box
  int largeurTextes;         // twips, of the two multi-line boxes and the e-mail box
  QString etiquetteMail;     // caption of Label6
};

struct Champs {
  platform::MaskEdBox* num_empmask;
  platform::MaskEdBox* clemask;
  registres::TexteMultiligne* raisonSociale;
  registres::TexteMultiligne* adresse;
  QLineEdit* telEdit;
  QLineEdit* mailEdit;

  // The phone and the e-mail, when given, lose every blank (the boxes show
  // the result) and are checked. After a failed check (whose own warnings
  // have been shown) the window's warning follows and false is returned.
  bool TelephoneEtMailValides(const QString& messageTelephone) const;
  // The employer the boxes describe, as it is stored, under the number given
  // (a multi-line text the user left untouched as it was loaded).
  Employeur Valeurs(const QString& numero) const;
};

// Builds the frame "Frame1" and its labelled boxes in the window.
Champs ConstruireChamps(QWidget* fenetre, const ReglagesChamps& r);

}  // namespace employeur
