#include "validation/finding_print.h"

#include <QFileInfo>
#include <QStringBuilder>
#include <algorithm>
#include <memory>
#include <new>

#include "common/impression.h"
#include "common/main1.h"
#include "platform/long_work.h"
#include "platform/ui_service.h"

namespace validation {

namespace {

// The lines of the print-out one at a time, from a position: copy after
// copy, the three title lines, then for each finding with column entries
// two positions (the empty line before a block, when the finding starts one,
// and its own line). Only the finding being written has its texts built.
class LignesConstats {
 public:
  LignesConstats(const ListeConstats& liste, const TitreImpression& titre, int copies)
      : liste_(liste),
        titre_(u'\t' % titre.litteral % titre.employeur % QStringLiteral(" - ANNEE ") % titre.anneeOuPeriode),
        copies_(std::max(1, copies)),
        constats_(liste.tailleColonnes()),
        parCopie_(3 + 2 * constats_) {}

  // Where the positions end: the walk's length.
  qint64 fin() const { return copies_ * parCopie_; }

  bool suivante(qint64& position, QString& ligne) {
    for (;;) {
      if (position < 0 || position / parCopie_ >= copies_) return false;
      const qint64 r = position % parCopie_;
      ++position;
      if (r < 3) {
        ligne = r == 1 ? titre_ : QString();
        return true;
      }
      const qint64 i = (r - 3) / 2;
      // Every copy starts a new block with its first finding.
      const bool bloc = i == 0 || ligneDe(i - 1) != constat(i).ligne;
      if ((r - 3) % 2 == 0) {
        if (!bloc) continue;
        ligne.clear();
        return true;
      }
      const Constat& c = constat(i);
      if (bloc)
        ligne = QStringLiteral("  Ligne N°: ") % QString::number(c.ligne) % QStringLiteral(", \tN° SS: ") % c.numSS %
                QStringLiteral(", \tNom : ") % c.nom % QStringLiteral("\r  Erreur : ") % c.court;
      else
        ligne = QStringLiteral("               ") % c.court;
      return true;
    }
  }

 private:
  const Constat& constat(qint64 i) {
    if (courant_ != i) {
      if (courant_ >= 0) {
        memo_ = courant_;
        memoLigne_ = dernier_.ligne;
      }
      dernier_ = liste_[liste_.indexColonne(i)];
      courant_ = i;
    }
    return dernier_;
  }
  int ligneDe(qint64 i) { return i == memo_ && i != courant_ ? memoLigne_ : constat(i).ligne; }

  const ListeConstats& liste_;
  const QString titre_;
  const qint64 copies_;
  const qint64 constats_;
  const qint64 parCopie_;
  qint64 courant_ = -1;
  Constat dernier_;
  qint64 memo_ = -1;
  int memoLigne_ = 0;
};

// The character-cell printer's paper for the list: quarter-inch side
// margins, as a printer's own margins were: 77 cells at 12 points, so the
// longest title (76) stands on one line.
platform::print::Document papier(const QString& nomDocument) {
  platform::print::Document d = platform::print::LinePrinter::defaultSetup();
  d.marginLeft = d.marginRight = platform::print::kTwipsPerInch / 4;
  d.title = nomDocument;
  return d;
}

}  // namespace

QStringList lignesImpression(const ListeConstats& liste, const TitreImpression& titre, int copies) {
  LignesConstats source(liste, titre, copies);
  QStringList lignes;
  qint64 position = 0;
  QString ligne;
  while (source.suivante(position, ligne)) lignes << ligne;
  return lignes;
}

std::unique_ptr<platform::print::LinePages> pagesImpression(const ListeConstats& liste, const TitreImpression& titre,
                                                            int copies, const QString& nomDocument) {
  auto source = std::make_shared<LignesConstats>(liste, titre, copies);
  return std::make_unique<platform::print::LinePages>(
      papier(nomDocument), platform::print::Font{QStringLiteral("Courier New"), 12}, kRetraitSuite,
      [source](qint64& position, QString& ligne) { return source->suivante(position, ligne); }, source->fin());
}

QString nomImpression(const TitreImpression& titre) {
  return QString(titre.litteral % titre.employeur % QStringLiteral(" - ANNEE ") % titre.anneeOuPeriode).trimmed();
}

platform::print::Document documentImpression(const QStringList& lignes, const QString& nomDocument) {
  platform::print::LinePrinter imprimante(papier(nomDocument));
  imprimante.setFontSize(12);
  // A text too long for the paper goes on under the short texts of the block.
  imprimante.setContinuationIndent(kRetraitSuite);
  for (const QString& l : lignes) imprimante.printLine(l);
  platform::print::Document d = imprimante.endDoc();
  d.title = nomDocument;
  return d;
}

bool imprimerListe(const ListeConstats& liste, const TitreImpression& titre, Sortie sortie, QWidget* parent) {
  if (liste.vide()) return false;
  const QString nom = nomImpression(titre);
  const QString titreTravail = QStringLiteral("Impression de la liste");
  const platform::print::PrintAnnouncer annonces = common::annoncesImpression(&Avertir);
  // Counting and drawing the pages of a long list takes a while: each is a
  // long work the clerk sees and may stop (nothing is then printed and no
  // file is left). None stays open while a dialog is.
  switch (sortie) {
    case Sortie::Imprimante: {
      // The pages of one copy, for the page range the dialog offers; without
      // a range, the copies follow one another in the lines, without a page
      // break, and the printer gets one set of pages.
      const std::unique_ptr<platform::print::LinePages> unExemplaire = pagesImpression(liste, titre, 1, nom);
      return platform::print::printThroughDialog(*unExemplaire, titreTravail, annonces,
                                                 [&](int copies) -> std::unique_ptr<platform::print::PageSource> {
                                                   return pagesImpression(liste, titre, copies, nom);
                                                 });
    }
    case Sortie::Apercu: {
      // The preview's own printer icon chooses the printer and the copies.
      QString refus;
      try {
        platform::LongWork apercu(titreTravail, QStringLiteral("Mise en pages de la liste"));
        const std::unique_ptr<platform::print::LinePages> pages = pagesImpression(liste, titre, 1, nom);
        if (platform::print::openPreview(*pages, parent, annonces, &refus)) return true;
      } catch (const platform::WorkStopped&) {
        common::annoncerApercuArrete();
        return false;
      } catch (const std::exception& e) {
        refus = QString::fromUtf8(e.what());
      }
      Avertir(refus);
      return false;
    }
    case Sortie::Pdf: {
      const QFileInfo propose(platform::proposedPdfFile(nom));
      platform::FileRequest demande;
      demande.title = QStringLiteral("Enregistrer la liste en PDF");
      demande.filter = QStringLiteral("Fichiers PDF (*.pdf)");
      demande.directory = propose.absolutePath();
      demande.fileName = propose.fileName();
      demande.defaultSuffix = QStringLiteral("pdf");
      const std::unique_ptr<platform::print::LinePages> pages = pagesImpression(liste, titre, 1, nom);
      return platform::print::saveAsPdf(*pages, demande, titreTravail, annonces);
    }
  }
  return false;
}

}  // namespace validation
