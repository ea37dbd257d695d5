#include "common/transfer_window.h"

#include <QComboBox>
#include <QPushButton>

namespace common {

void SourceAffichee(const ChoixTransfert& c, bool lignes) {
  c.transferer->setEnabled(lignes);
  c.destination->setEnabled(lignes);
  if (lignes) {
    c.employeur->setEnabled(false);
    c.source->setEnabled(false);
    c.afficher->setEnabled(false);
  }
  c.fermer->setText(QStringLiteral("Annuler"));
}

void SourceAbandonnee(const ChoixTransfert& c) {
  c.fermer->setText(QStringLiteral("Fermer"));
  c.employeur->setEnabled(true);
  c.source->setEnabled(true);
  c.afficher->setEnabled(true);
  c.transferer->setEnabled(false);
  c.destination->setCurrentIndex(-1);
  c.destination->setEnabled(false);
}

}  // namespace common
