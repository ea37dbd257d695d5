#pragma once
// Printing of a finding list (rejections or corrected anomalies).
//
// Promises: lignesImpression() gives the exact lines of the print-out, copy
// after copy in one document: an empty line, the title line (TAB, title,
// employer, " - ANNEE ", year or period), an empty line, then one block per
// detail line (an empty line, the block line with its TABs and its CR before
// "  Erreur : ", then 15 blanks and the short text for each further finding of
// the same line). Only findings with column entries are printed.
// documentImpression() puts them on the page whole: a line longer than the
// paper is wide goes on under it, indented as the further findings of a block.
// pagesImpression() gives the same pages made one at a time as they are
// drawn, so that a list of any length prints within bounded memory.
// imprimerListe() is the print command of a window: nothing at all for an
// empty list, silent when a dialog is cancelled, one warning box when the
// printer or the PDF file fails or memory runs out, one box when the clerk
// stopped it. It prints on the printer or into the PDF file chosen in the
// print dialog, with its copies, only the pages chosen there and in the
// order chosen; it also opens a preview (whose printer icon is the same
// print command) or writes a PDF file asked for with the save dialog.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/print_page.h"
#include "validation/findings.h"

class QWidget;

namespace validation {

struct TitreImpression {
  QString litteral;        // "LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° " ...
  QString employeur;       // as the run holds it (trimmed header field)
  QString anneeOuPeriode;  // campaign year or period code
};

QStringList lignesImpression(const ListeConstats& liste, const TitreImpression& titre, int copies);
// The blanks before a further finding of a block, and before the rest of a
// wrapped line.
inline constexpr int kRetraitSuite = 15;
// The lines on the character-cell printer at 12 points.
platform::print::Document documentImpression(const QStringList& lignes, const QString& nomDocument);

// The same lines made into pages one at a time (see platform LinePages): it
// reads `liste` as it draws, so the list must outlive it.
std::unique_ptr<platform::print::LinePages> pagesImpression(const ListeConstats& liste, const TitreImpression& titre,
                                                            int copies, const QString& nomDocument);
// The document's name: the title line without its TAB (the job's name and
// the proposed PDF file's).
QString nomImpression(const TitreImpression& titre);

enum class Sortie { Imprimante, Apercu, Pdf };

// The print command. Sortie::Imprimante goes through the print dialog;
// Sortie::Apercu opens the preview (its own print button chooses printer and
// copies; a list too long for it is refused with a warning, laid out no
// further than the page past the preview's limit); Sortie::Pdf asks
// for the file with the save dialog, one copy. With a page range and several
// copies, each copy is those pages of the list; without one, the copies
// follow one another in the lines.
// Returns true when something was handed to the output.
bool imprimerListe(const ListeConstats& liste, const TitreImpression& titre, Sortie sortie, QWidget* parent = nullptr);

}  // namespace validation
