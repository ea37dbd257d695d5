#pragma once
// The rules of the DAC header window: the number of a new header, and the
// declared values of "Ajouter Entête" and of the header modification.
#include <QString>
#include <QVector>

namespace dac {

// The key of an existing header, as stored.
struct CleEntete {
  QString employeur;
  QString periode;
  int type = 1;
};

// The number of a new header among the existing ones. A principal one is 1
// unless a principal one exists; a complementary one is one more than the
// highest number of the employer and period, whatever the gaps; without any
// header of the employer and period the user is asked first (Yes gives 2).
struct Numerotation {
  enum class Issue { Numero, PrincipaleExiste, SansEntete } issue = Issue::Numero;
  int numero = 1;
};
Numerotation numeroDac(const QVector<CleEntete>& entetes, const QString& employeur, const QString& periode,
                       bool complementaire);

// The declared values of "Ajouter Entête" (steps 3 to 5, a NUL in either text
// refused first): the first refusal's text, or empty with the amount and headcount to store. A headcount beyond
// 16 bits throws the conversion's overflow.
struct ValeursDeclarees {
  QString refus;
  double assiette = 0;
  int effectif = 0;
};
ValeursDeclarees valeursAjout(const QString& somme, const QString& effectif);
// The header modification's values: both numeric and above 0, else
// "Valeurs incorrectes!" (a NUL in either text is named first).
ValeursDeclarees valeursModification(const QString& somme, const QString& effectif);

// Whether an amount reads under the locale and fits a currency column.
bool montantLisible(const QString& texte);

}  // namespace dac
