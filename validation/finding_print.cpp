#include "validation/finding_print.h"

#include <QStringBuilder>

#include "common/main1.h"
#include "platform/ui_service.h"

namespace validation {

QStringList lignesImpression(const ListeConstats& liste, const TitreImpression& titre, int copies) {
  const std::vector<const Constat*> colonnes = liste.colonnes();
  QStringList lignes;
  for (int copie = 0; copie < copies; ++copie) {
    lignes << QString()
           << (u'\t' % titre.litteral % titre.employeur % QStringLiteral(" - ANNEE ") % titre.anneeOuPeriode)
           << QString();
    // Every copy starts a new block with its first finding.
    bool premier = true;
    int precedente = 0;
    for (const Constat* c : colonnes) {
      if (!premier && c->ligne == precedente) {
        lignes << (QStringLiteral("               ") % c->court);
      } else {
        lignes << QString()
               << (QStringLiteral("  Ligne N°: ") % QString::number(c->ligne) % QStringLiteral(", \tN° SS: ") %
                   c->numSS % QStringLiteral(", \tNom : ") % c->nom % QStringLiteral("\r  Erreur : ") % c->court);
      }
      premier = false;
      precedente = c->ligne;
    }
  }
  return lignes;
}

platform::print::Document documentImpression(const QStringList& lignes, const QString& nomDocument) {
  platform::print::LinePrinter imprimante;
  imprimante.setFontSize(12);
  for (const QString& l : lignes) imprimante.printLine(l);
  platform::print::Document d = imprimante.endDoc();
  d.title = nomDocument;
  return d;
}

bool imprimerListe(const ListeConstats& liste, const TitreImpression& titre, Sortie sortie, QWidget* parent) {
  if (liste.vide()) return false;
  const std::optional<int> copies = platform::ui().printDialog(1);
  if (!copies || *copies < 1) return false;

  const QString nom = titre.litteral.trimmed();
  const platform::print::Document document = documentImpression(lignesImpression(liste, titre, *copies), nom);
  QString erreur;
  switch (sortie) {
    case Sortie::Apercu:
      platform::print::openPreview(document, parent);
      return true;
    case Sortie::Pdf: {
      platform::FileRequest demande;
      demande.title = QStringLiteral("Enregistrer la liste en PDF");
      demande.filter = QStringLiteral("Fichiers PDF (*.pdf)");
      demande.fileName = QStringLiteral("liste_erreurs.pdf");
      const std::optional<QString> chemin = platform::ui().saveFile(demande);
      if (!chemin) return false;
      if (platform::print::writePdf(document, *chemin, 1, &erreur)) return true;
      break;
    }
    case Sortie::Imprimante:
      if (platform::print::printOnDefaultPrinter(document, 1, &erreur)) return true;
      break;
  }
  Avertir(QStringLiteral("L'impression n'a pas pu se faire : ") % erreur);
  return false;
}

}  // namespace validation
