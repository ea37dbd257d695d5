// DAC file validation: whole files with their exact findings and verdicts.
#include <gtest/gtest.h>

#include "validation/test_dac_support.h"
#include "validation/dac_fichier.h"

using namespace dacci_test;
using validation::Classe;
using validation::Issue;

namespace {

// Name the run takes as the chosen file for every test here.
const QString kNom = QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt");

// A clean fixture must end Complete with both finding lists empty, one summary box counting zero
// of each kind, and LabDAC2 saying the line totals equal the header for amount and headcount.
TEST(DacFile, CleanFileHasNoFindingAndNoVerdict) {
  // Pins '.' as the decimal mark for this test; the destructor clears it when sep goes out of
  // scope.
  Separateur sep(u'.');
  validation::dac::FormatDac f;
  const auto e = executer(f, kNom, octetsFixture(QStringLiteral("dac_clean.txt")));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.constats.rejets().textes(), QStringList());
  EXPECT_EQ(e.constats.corriges().textes(), QStringList());
  EXPECT_EQ(textesBoites(e), QStringList({QStringLiteral("Extraction Terminée avec Nombre Erreurs : \r  - De Rejet : 0\r  - Sans Incidence : 0")}));
  EXPECT_EQ(e.libelles.value(QStringLiteral("LabDAC2")),
            QStringLiteral("Total Lignes DAC = Entête DAC\nTotal Nb Salariés Lignes DAC = Entête DAC"));
}

}  // namespace
