#include "validation/finding_print.h"

#include <QStringBuilder>

#include "common/main1.h"
#include "platform/ui_service.h"

namespace validation {

QStringList lignesImpression(const ListeConstats& liste, const TitreImpression& titre, int copies) {
  // One copy's block, built walking the list by index (each finding's texts
  // only while its line is written), then repeated: every copy starts a new
  // block with its first finding.
  QStringList bloc;
  bloc << QString() << (u'\t' % titre.litteral % titre.employeur % QStringLiteral(" - ANNEE ") % titre.anneeOuPeriode)
       << QString();
  bool premier = true;
  int precedente = 0;
  for (qsizetype i = 0; i < liste.tailleColonnes(); ++i) {
    const Constat c = liste[liste.indexColonne(i)];
    if (!premier && c.ligne == precedente) {
      bloc << (QStringLiteral("               ") % c.court);
    } else {
      bloc << QString()
           << (QStringLiteral("  Ligne N°: ") % QString::number(c.ligne) % QStringLiteral(", \tN° SS: ") % c.numSS %
               QStringLiteral(", \tNom : ") % c.nom % QStringLiteral("\r  Erreur : ") % c.court);
    }
    premier = false;
    precedente = c.ligne;
  }
  QStringList lignes;
  for (int copie = 0; copie < copies; ++copie) lignes += bloc;
  return lignes;
}

platform::print::Document documentImpression(const QStringList& lignes, const QString& nomDocument) {
  // Quarter-inch side margins, as a printer's own margins were: 77 cells at
  // 12 points, so the longest title (76) stands on one line.
  platform::print::Document papier = platform::print::LinePrinter::defaultSetup();
  papier.marginLeft = papier.marginRight = platform::print::kTwipsPerInch / 4;
  platform::print::LinePrinter imprimante(papier);
  imprimante.setFontSize(12);
  // A text too long for the paper goes on under the short texts of the block.
  imprimante.setContinuationIndent(kRetraitSuite);
  for (const QString& l : lignes) imprimante.printLine(l);
  platform::print::Document d = imprimante.endDoc();
  d.title = nomDocument;
  return d;
}

namespace {
void avertirEchec(const QString& erreur) { Avertir(QStringLiteral("L'impression n'a pas pu se faire : ") % erreur); }
}  // namespace

bool imprimerListe(const ListeConstats& liste, const TitreImpression& titre, Sortie sortie, QWidget* parent) {
  if (liste.vide()) return false;
  const QString nom = titre.litteral.trimmed();
  QString erreur;
  switch (sortie) {
    case Sortie::Imprimante: {
      const std::optional<platform::PrintChoice> choix = platform::ui().printDialog(1);
      if (!choix || choix->copies < 1) return false;
      // The copies follow one another in the lines, without a page break:
      // the printer gets one set of pages.
      platform::PrintChoice unJeu = *choix;
      unJeu.copies = 1;
      if (platform::print::print(documentImpression(lignesImpression(liste, titre, choix->copies), nom), unJeu,
                                 &erreur))
        return true;
      break;
    }
    case Sortie::Apercu:
      // The preview's own print button chooses the printer and the copies.
      platform::print::openPreview(documentImpression(lignesImpression(liste, titre, 1), nom), parent, avertirEchec);
      return true;
    case Sortie::Pdf: {
      platform::FileRequest demande;
      demande.title = QStringLiteral("Enregistrer la liste en PDF");
      demande.filter = QStringLiteral("Fichiers PDF (*.pdf)");
      demande.fileName = QStringLiteral("liste_erreurs.pdf");
      const std::optional<QString> chemin = platform::ui().saveFile(demande);
      if (!chemin) return false;
      if (platform::print::writePdf(documentImpression(lignesImpression(liste, titre, 1), nom), *chemin, 1, &erreur))
        return true;
      break;
    }
  }
  avertirEchec(erreur);
  return false;
}

}  // namespace validation
