/*
 * Locks and frees a transfer window's source choices around the showing of its lines, and copies
 * those lines in one rule-checked write. CopierLignes adds two rules after the caller's own: first
 * the source must still give exactly its rows, then each row must get no refusal from refusLigne.
 * writeKeepingRules checks these rules before it runs the copy loop.
 */
#include "common/transfer_window.h"

#include <QComboBox>
#include <QPushButton>

#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/long_work.h"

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
  c.grille->setDataSource(nullptr);
}

int CopierLignes(platform::Connection& cnx, platform::Recordset& source, platform::Recordset& cible,
                 const QList<platform::WriteRule>& regles, const RefusLigne& refusLigne,
                 const std::function<void(platform::Recordset& source, platform::Recordset& cible)>& remplir) {
  QList<platform::WriteRule> toutes = regles;
  // Placed after the caller's rules and before the per-line check, so the rows are judged only
  // once they are known to be those shown.
  toutes << [&source](platform::Connection&) -> QString {
    if (!source.sameRowsAsSource()) throw SourceChangee();
    return {};
  };
  toutes << [&source, &refusLigne](platform::Connection& c) -> QString {
    const int n = source.recordCount();
    for (int i = 1; i <= n; ++i) {
      // With 1000 rows, progress shows at rows 256, 512 and 768.
      if (i % 256 == 0) platform::workStep(i, n, QStringLiteral("Vérification des lignes : %1 sur %2").arg(i).arg(n));
      // The loop index is 1-based, while refusLigne expects the 0-based row.
      if (QString refus = refusLigne(c, source, i - 1); !refus.isEmpty()) return refus;
    }
    return {};
  };
  int n = 0;
  try {
    platform::writeKeepingRules(cnx, toutes, [&] {
      // Read inside the write, so the returned count is the number of rows this write copied.
      n = source.recordCount();
      for (int i = 1; i <= n; ++i) {
        if (i % 256 == 0) platform::workStep(i, n, QStringLiteral("Transfert des lignes : %1 sur %2").arg(i).arg(n));
        source.setAbsolutePosition(i);
        cible.addNew();
        remplir(source, cible);
        cible.update();
      }
    });
  } catch (...) {
    // A row opened by addNew and left unfinished by a throw is cancelled before the error is
    // passed on.
    if (cible.editing()) cible.cancelUpdate();
    throw;
  }
  return n;
}

}  // namespace common
