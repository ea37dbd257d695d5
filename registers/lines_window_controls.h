#pragma once
// The controls the three lines windows (DAS, CI, DAC) share, with the same
// captions and tips in each; every window gives its own places.
#include <tuple>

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
std::tuple<QLineEdit*, QPushButton*, QPushButton*> creerRechercheLignes(QWidget* cadre, Place numero, Place chercher,
                                                                        Place rafraichir);

// The commands of a lines window, created on `fenetre` in this order:
// "Ajouter", "Modifier", "Supprimer", "Fermer".
std::tuple<QPushButton*, QPushButton*, QPushButton*, QPushButton*> creerCommandesLignes(QWidget* fenetre, Place ajouter,
                                                                                        Place modifier, Place supprimer,
                                                                                        Place fermer);

}  // namespace registres
