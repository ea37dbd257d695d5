#pragma once
// Runs of the DAC and CI validations over fixtures or texts, without a window.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vb_values.h"
#include "validation/findings.h"
#include "validation/validation_frame.h"

// Readable failures: texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "{";
  for (const QString& s : l) *os << "\n  \"" << s.toStdString() << '"';
  *os << " }";
}

namespace dacci_test {

inline QString fixture(const QString& nom) { return QStringLiteral(DAS_TEST_DATA "/") + nom; }

inline QByteArray octetsFixture(const QString& nom) {
  QFile f(fixture(nom));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// One run over `octets` as if the file chosen were named `nom`.
inline validation::Execution executer(validation::FormatValidation& format, const QString& nom,
                                      const QByteArray& octets) {
  return validation::executerValidation(format, nom, [octets](QString*) { return std::optional<QByteArray>(octets); });
}

// Lines joined with CR LF, the last one included.
inline QByteArray fichier(const QStringList& lignes) {
  QByteArray b;
  for (const QString& l : lignes) b += l.toLatin1() + "\r\n";
  return b;
}

inline QStringList textesBoites(const validation::Execution& e) {
  QStringList r;
  for (const auto& b : e.boites) r << b.texte;
  return r;
}

// Pins the locale's decimal separator for the life of the object.
class Separateur {
 public:
  explicit Separateur(QChar c) { platform::vb::setDecimalSeparator(c); }
  ~Separateur() { platform::vb::setDecimalSeparator(QChar()); }
};

// A national employee's clean DAC detail line, field by field (0-based), for
// the period 2024T1 of the header "12345678;2024T1;1;30000;1;1;".
inline QStringList champsDac() {
  return {"851234567826",
          "BENSALEM",
          "AHMED",
          "15/03/1985",
          "N",
          "01234",
          "1601",
          "ALI",
          "BENALI",
          "FATIMA",
          "N",
          "109876543012345678",
          "00000000000000000000",
          "00100123000012345636",
          "MACON",
          "30000",
          "22",
          "J",
          "01/01/2024",
          "E",
          "0555123456",
          "a.b@x.dz",
          "000000000000000",
          "004",
          "12 RUE DES OLIVIERS ALGER"};
}

inline QString ligne(const QStringList& champs) { return champs.join(u';') + u';'; }

inline const QString kNomDac = QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt");

// A DAC file of the given detail lines.
inline QByteArray fichierDac(const QStringList& lignes, const QString& entete = "12345678;2024T1;1;30000;1;1;") {
  QStringList tout{"DAC NOMINATIVE VELMORANT VER 1.0", entete};
  tout << lignes;
  return fichier(tout);
}

// A clean CI version 3.0 detail record, field by field (0-based), for the
// header "123456780000000001;01/02/2024;10/02/2024;600;1;156;73.26;2.25;40;...".
inline QStringList champsCi() {
  return {"851234567826", "BENSALEM",   "AHMED", "15/03/1985", "MACON", "01/01/2020",
          "01/02/2024",   "10/02/2024", "40",    "20",         "600",   "0000"};
}

inline const QString kNomCi = QStringLiteral("123456780000000001_CI.txt");
inline const QString kEnteteCi = QStringLiteral(
    "123456780000000001;01/02/2024;10/02/2024;600;1;156;73.26;2.25;40;00100123000012345636;AGENCE CENTRE;;");

// A CI file of the given version ("1.0", "2.0", "3.0") and records.
inline QByteArray fichierCi(const QString& version, const QStringList& lignes, const QString& entete = kEnteteCi) {
  QStringList tout{"DECLARATION CHOMAGE INTEMPERIE VELMORANT VER " + version, entete};
  tout << lignes;
  return fichier(tout);
}

// What a finding should be. In the texts, {P} stands for the line's prefix
// and {PN} for the prefix with the name part.
struct Attendu {
  validation::Classe classe;
  bool bloquant;
  QString texte;
  QString court;
  std::optional<QString> nom = std::nullopt;  // name column, checked when given
  bool colonnes = true;                       // false: in the visible list only
};

// One rule case: a clean line with a few fields changed (0-based) and the
// findings it then raises.
struct Regle {
  std::string cas;
  std::vector<std::pair<int, QString>> changements;
  std::vector<Attendu> attendus;
  QString version = "3.0";  // CI files only
};
inline void PrintTo(const Regle& r, std::ostream* os) { *os << r.cas; }

// A file that is not of its kind, and how its run ends: the boxes with their
// title, the message label, no tab enabled, no finding.
struct Refus {
  std::string cas;
  QString nom;
  QByteArray octets;
  validation::Issue issue;
  QStringList boites;
  QString titre;
  QString messages = QString();
};

inline void verifierRefus(const validation::Execution& e, const Refus& r, const QString& labelMessages) {
  EXPECT_EQ(e.issue, r.issue) << r.cas;
  EXPECT_EQ(textesBoites(e), r.boites) << r.cas;
  for (const auto& b : e.boites) EXPECT_EQ(b.titre, r.titre) << r.cas;
  EXPECT_EQ(e.libelles.value(labelMessages), r.messages) << r.cas;
  EXPECT_FALSE(e.ongletsActives) << r.cas;
  EXPECT_EQ(e.nombreLignes, 0) << r.cas;
  EXPECT_TRUE(e.constats.rejets().vide()) << r.cas;
}

// The findings of a run, both classes, against the expected ones in raise
// order within each class.
inline void comparerConstats(const validation::Execution& e, const std::vector<Attendu>& attendus, const QString& p,
                             const QString& pn, const std::string& cas) {
  for (validation::Classe classe : {validation::Classe::Rejet, validation::Classe::Corrige}) {
    std::vector<const Attendu*> voulus;
    for (const Attendu& a : attendus)
      if (a.classe == classe) voulus.push_back(&a);
    const auto& liste = e.constats.liste(classe);
    EXPECT_EQ(size_t(liste.taille()), voulus.size()) << cas << "\n" << liste.textes().join(u'\n').toStdString();
    for (size_t i = 0; i < voulus.size() && i < size_t(liste.taille()); ++i) {
      const Attendu& a = *voulus[i];
      const validation::Constat& c = liste[qsizetype(i)];
      QString t = a.texte;
      t.replace(QStringLiteral("{PN}"), pn).replace(QStringLiteral("{P}"), p);
      EXPECT_EQ(c.texte, t) << cas;
      EXPECT_EQ(c.court, a.court) << cas;
      EXPECT_EQ(c.bloquant, a.bloquant) << cas << " " << c.texte.toStdString();
      EXPECT_EQ(c.colonnes, a.colonnes) << cas << " " << c.texte.toStdString();
      if (a.nom) {
        EXPECT_EQ(c.nom, *a.nom) << cas;
      }
    }
  }
}

}  // namespace dacci_test
