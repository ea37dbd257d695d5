#pragma once
// What the two import windows share.
//
// The progress bar: it shows 2, 3, 4, 5, 1, 2... as lines are
// read, but moves a few times a second at most. Each move repaints the bar at
// once; moved for every line, the painting would cost many times the import.
#include <QElapsedTimer>
#include <QProgressBar>
#include <QString>

namespace common {

// Said after a database failure of an import: the transaction was rolled
// back whole.
inline const QString kRienImporte =
    QStringLiteral("Rien n'a été importé : la base de données est restée telle qu'elle était avant l'importation.");

// Said once when the clerk stopped an import with "Annuler": the transaction
// was rolled back whole.
inline const QString kImportationArretee = QStringLiteral(
    "Importation arrêtée à votre demande : rien n'a été importé, la base de données est restée telle "
    "qu'elle était avant l'importation.");

class Progression {
 public:
  static constexpr int kIntervalleMs = 250;

  explicit Progression(QProgressBar* barre) : barre_(barre) {}

  // A line was read.
  void avancer() {
    if (minuteur_.isValid() && minuteur_.elapsed() < kIntervalleMs) return;
    minuteur_.start();
    if (barre_->value() == barre_->maximum()) barre_->setValue(0);
    barre_->setValue(barre_->value() + 1);
  }

 private:
  QProgressBar* barre_;
  QElapsedTimer minuteur_;
};

}  // namespace common
