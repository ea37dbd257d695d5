/*
 * Reads the sixteen monthly and quarterly DAC box texts as amounts, checks the text a box is left
 * with, adds the boxes up and compares that sum with the annual DAS total. Every function goes
 * through lireMontantDac, so a box under a "," locale and an amount beyond a double are handled
 * the same way everywhere. Wherever a sum or comparison is made, an amount it refuses counts as
 * zero. verifierDasDacs first refuses any quarter given together with one of its months, and
 * compares the totals only when no quarter conflicts.
 */
#include "validation/das_dacs.h"

#include <QStringBuilder>
#include <cmath>

#include "platform/vb_values.h"
#include "validation/conversions.h"

namespace validation {

namespace {
const QString kTitre = QStringLiteral("DAS");

// The position of a box name in kBoitesDac; a name not in the table falls back to 0, the "01" box.
int indice(const char* nom) {
  for (size_t i = 0; i < kBoitesDac.size(); ++i)
    if (qstrcmp(kBoitesDac[i], nom) == 0) return int(i);
  return 0;
}
}  // namespace

std::optional<double> lireMontantDac(const QString& texte) {
  QString t = texte;
  // What the boxes show under a "," locale reads back with its decimals.
  if (platform::vb::decimalSeparator() == u',') t.replace(u',', u'.');
  bool horsLimites = false;
  const double v = valeurEnTete(t, &horsLimites);
  // Sixteen amounts must still add up to a double.
  if (horsLimites || std::abs(v) > 1e300) return std::nullopt;
  return v;
}

SortieBoite quitterBoite(const QString& texte) {
  const std::optional<double> lu = lireMontantDac(texte);
  const Boite refus{QStringLiteral("Veuillez Saisir un Montant Correct S.V.P!!!"), kTitre, platform::Icon::Warning};
  if (!lu) return {std::nullopt, refus};
  // The amount is written as the box will show it and read back, so the refusal judges the shown
  // text: "-5" reads but is refused as negative, and a shown text that no longer reads is refused
  // too.
  const QString montre = texteNombre(*lu);
  const std::optional<double> relu = lireMontantDac(montre);
  if (!relu || *relu < 0) return {std::nullopt, refus};
  return {montre, std::nullopt};
}

QString Somme_DACs(const std::array<QString, 16>& boites) {
  double somme = 0;
  // A box that does not read adds 0 rather than stopping the sum.
  for (const QString& b : boites) somme += lireMontantDac(b).value_or(0);
  return texteNombre(somme);
}

bool Trimestre_Valide(const QString& m1, const QString& m2, const QString& m3, const QString& trimestre) {
  auto donne = [](const QString& t) { return lireMontantDac(t).value_or(0) != 0; };
  // A conflict needs a non-zero quarter and at least one non-zero month: T1=100 with 01, 02 and 03
  // empty is valid, T1=100 with 02=5 is not. Empty boxes read as 0.
  return !(donne(trimestre) && (donne(m1) || donne(m2) || donne(m3)));
}

Verification verifierDasDacs(const QString& totalDas, const QString& totalDacs, const std::array<QString, 16>& b) {
  auto boite = [&](const char* nom) -> const QString& { return b[size_t(indice(nom))]; };
  QString conflits;
  // The quarters run July to June, so the conflict text names them in campaign order.
  const std::array<std::array<const char*, 4>, 4> trimestres = {{{"07", "08", "09", "T3"},
                                                                  {"10", "11", "12", "T4"},
                                                                  {"01", "02", "03", "T1"},
                                                                  {"04", "05", "06", "T2"}}};
  for (const auto& t : trimestres)
    if (!Trimestre_Valide(boite(t[0]), boite(t[1]), boite(t[2]), boite(t[3])))
      conflits = conflits.trimmed() % QStringLiteral("  ") % QLatin1String(t[3]);
  if (!conflits.trimmed().isEmpty())
    return {{QStringLiteral("Vous Avez Saisi Pour Le(s) Trimestre(s) ") % conflits %
                 QStringLiteral("\rLa Période Trimestrielle + Mensuelle(s) !!!\rVeuillez Corriger l'Erreur S.V.P !!!"),
             kTitre, platform::Icon::Warning},
            QString()};

  const double d = lireMontantDac(totalDas).value_or(0);
  const double c = lireMontantDac(totalDacs).value_or(0);
  // The difference is exact: a DAS total of 1000.5 against DACs of 1000.25 reports "Supérieur" by
  // 0.25.
  if (d - c > 0)
    return {{QStringLiteral("Montant DAS Annuelle Supérieur du Total DACs"), kTitre, platform::Icon::Warning},
            QStringLiteral("Montant DAS Annuelle Supérieur au Total DACs\nDe :  ") % texteNombre(d - c)};
  if (d - c == 0)
    return {{QStringLiteral("Montant DAS Annuelle Egal au Total DACs"), kTitre, platform::Icon::Information},
            QStringLiteral("Montant DAS Annuelle Egal au Total DACs")};
  return {{QStringLiteral("Montant DAS Annuelle Inférieur au Total DACs"), kTitre, platform::Icon::Warning},
          QStringLiteral("Montant DAS Annuelle Inférieur au Total DACs\nDe :  ") % texteNombre(c - d)};
}

}  // namespace validation
