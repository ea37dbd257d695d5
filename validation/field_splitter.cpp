/*
 * Cuts delimited and fixed-column records into fields trimmed of blanks, working on views so that
 * only each kept field is copied into a QString.
 */
#include "validation/field_splitter.h"

namespace validation {

QStringView sansBlancsAutour(QStringView texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte[debut] == u' ') ++debut;
  while (fin > debut && texte[fin - 1] == u' ') --fin;
  return texte.sliced(debut, fin - debut);
}

int decouperChamps(QStringView ligne, QString* champs, int nombre) {
  int trouves = 0;
  qsizetype debut = 0;
  // Example: "a; b ;c" with nombre 3 gives "a" and "b" and returns 2; "c" has no ";" after it and
  // is dropped, and champs[2] is cleared.
  while (trouves < nombre) {
    const qsizetype fin = ligne.indexOf(u';', debut);
    if (fin < 0) break;
    champs[trouves++] = sansBlancsAutour(ligne.sliced(debut, fin - debut)).toString();
    debut = fin + 1;
  }
  for (int i = trouves; i < nombre; ++i) champs[i].clear();
  return trouves;
}

QString sansBlancs(const QString& texte) {
  if (!texte.contains(u' ')) return texte;
  QString r = texte;
  r.remove(u' ');
  return r;
}

// Example: column 3, width 5 gives "CDEFG" over "ABCDEFG" and "CD" over "ABCD"; column 0, a column
// past the line's end, or a width of 0 gives the empty text.
QString champFixe(QStringView ligne, int colonne, int largeur) {
  const qsizetype debut = qsizetype(colonne) - 1;
  if (debut < 0 || debut >= ligne.size() || largeur <= 0) return QString();
  return sansBlancsAutour(ligne.sliced(debut, std::min<qsizetype>(largeur, ligne.size() - debut))).toString();
}

}  // namespace validation
