#pragma once
// Cutting a record of a declaration file into its fields.
//
// Promises: a field is the text up to its own ";" (the first from the start
// of the line), with the blanks (U+0020 only) at both ends removed; text after
// the last ";" taken is ignored. Cutting never fails: it reports how many
// fields had their ";" and leaves the others empty, so a short or empty line
// never shows the fields of an earlier one. Fixed columns (the oldest CI
// layout) are read the same forgiving way.
#include <QString>
#include <QStringView>

namespace validation {

// Cuts up to `nombre` fields of `ligne` into champs[0 .. nombre-1] and
// returns the number of fields found (nombre when the line is complete).
int decouperChamps(QStringView ligne, QString* champs, int nombre);

// The text without its blanks at both ends (blanks only, not tabs).
QStringView sansBlancsAutour(QStringView texte);
// The text with every blank removed.
QString sansBlancs(const QString& texte);
// The field of `largeur` characters from the 1-based column `colonne`,
// blanks at both ends removed; empty or cut short when the line ends first.
QString champFixe(QStringView ligne, int colonne, int largeur);

}  // namespace validation
