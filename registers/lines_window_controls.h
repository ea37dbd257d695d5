#pragma once
// The controls the three lines windows (DAS, CI, DAC) share, with the same
// captions and tips in each; every window gives its own places.
class QLineEdit;
class QPushButton;
class QWidget;

namespace registres {

// Where a control stands, in twips.
struct Place {
  int left, top, width, height;
};

// The search of a lines window, created on `cadre` in this order (the tab
// order): the employee number box (12 characters), "Chercher", "Raffraichir".
struct RechercheLignes {
  QLineEdit* numero;
  QPushButton* chercher;
  QPushButton* rafraichir;
};
RechercheLignes creerRechercheLignes(QWidget* cadre, Place numero, Place chercher, Place rafraichir);

// The commands of a lines window, created on `fenetre` in this order:
// "Ajouter", "Modifier", "Supprimer", "Fermer".
struct CommandesLignes {
  QPushButton* ajouter;
  QPushButton* modifier;
  QPushButton* supprimer;
  QPushButton* fermer;
};
CommandesLignes creerCommandesLignes(QWidget* fenetre, Place ajouter, Place modifier, Place supprimer, Place fermer);

}  // namespace registres
