#pragma once
// What the two transfer windows (DAS lines to another year, DAC lines to
// another period) share: their source choices are locked while the source
// lines are shown, and "Fermer" becomes "Annuler" to give them back.
class QComboBox;
class QPushButton;

namespace common {

struct ChoixTransfert {
  QComboBox* employeur;
  QComboBox* source;       // the year or period whose lines are shown
  QComboBox* destination;  // where they go
  QPushButton* afficher;
  QPushButton* transferer;
  QPushButton* fermer;  // "Fermer", or "Annuler" while lines are shown
};

// The source lines are shown: with `lignes` the transfer and its destination
// become usable and the source choices are locked.
void SourceAffichee(const ChoixTransfert& c, bool lignes);
// "Annuler": the source choices are free again, the transfer and its
// destination emptied and out of use.
void SourceAbandonnee(const ChoixTransfert& c);

}  // namespace common
