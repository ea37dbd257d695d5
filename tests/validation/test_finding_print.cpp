// The print-outs of the finding lists: their exact lines, copies in one
// document, and the print command's dialog, outputs and failures.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "support/scripted_ui.h"
#include "validation/finding_print.h"

using namespace validation;

namespace {

Constats exemple() {
  Constats k;
  auto ajouter = [&](int ligne, const QString& court, const QString& ss = "801234567831",
                     const QString& nom = "BENALI", const QString& prenom = "KARIM") {
    k.ajouter(constat(Classe::Rejet, true, {ligne, ss, nom, prenom}, "long " + court, court));
  };
  ajouter(5, "Nom est Vide");
  ajouter(5, "Prenom est Vide");
  ajouter(5, "Adresse Vide ou non valide");
  ajouter(9, "N° Salarié =  est Non Numérique", "", "", "");
  return k;
}

const TitreImpression kTitre{"LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° ", "12345678", "2010"};

TEST(ImpressionConstats, BlocksPerDetailLine) {
  const Constats k = exemple();
  EXPECT_EQ(lignesImpression(k.rejets(), kTitre, 1),
            QStringList({"",
                         "\tLISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010",
                         "",
                         "",
                         "  Ligne N°: 5, \tN° SS: 801234567831, \tNom : BENALI KARIM\r  Erreur : Nom est Vide",
                         "               Prenom est Vide",
                         "               Adresse Vide ou non valide",
                         "",
                         "  Ligne N°: 9, \tN° SS: , \tNom :  \r  Erreur : N° Salarié =  est Non Numérique"}));
}

TEST(ImpressionConstats, SecondCopyFollowsInTheSameDocumentAndStartsANewBlock) {
  Constats k;
  k.ajouter(constat(Classe::Corrige, false, {3, "1", "A", "B"}, "l", "court"));
  const QStringList une = lignesImpression(k.corriges(), kTitre, 1);
  const QStringList deux = lignesImpression(k.corriges(), kTitre, 2);
  EXPECT_EQ(deux, une + une);
  const platform::print::Document d = documentImpression(deux, "x");
  // The character-cell printer: 12 points, TABs to the next stop of 8, the CR starts a line.
  EXPECT_EQ(d.pages.size(), 1u);
  const QStringList textes = d.texts();
  EXPECT_EQ(textes.count("  Ligne N°: 3,  N° SS: 1,       Nom : A B"), 2);
  EXPECT_EQ(textes.count("  Erreur : court"), 2);
}

TEST(ImpressionConstats, VisibleOnlyFindingsAreNotPrinted) {
  Constats k;
  Constat c = constat(Classe::Rejet, true, {1, "1", "A", "B"}, "seul", QString());
  c.colonnes = false;
  k.ajouterSansCompter(c);
  EXPECT_EQ(lignesImpression(k.rejets(), kTitre, 1),
            QStringList({"", "\tLISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010", ""}));
}

TEST(ImpressionConstats, EmptyListOpensNoDialogAndCancelPrintsNothing) {
  testing_support::ScopedUi s;
  Constats vide;
  EXPECT_FALSE(imprimerListe(vide.rejets(), kTitre, Sortie::Pdf));
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  const Constats k = exemple();
  s.ui.printWith(std::nullopt);
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST(ImpressionConstats, PdfHoldsTheCopiesAndAFailureIsReported) {
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  const Constats k = exemple();
  const QString pdf = dir.filePath("liste.pdf");
  s.ui.printWith(2);
  s.ui.saveWith(pdf);
  ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texte = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(texte.count("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010"), 2);
  EXPECT_EQ(texte.count("Erreur : Nom est Vide"), 2);
  EXPECT_TRUE(s.ui.messages.isEmpty());

  s.ui.printWith(1);
  s.ui.saveWith(dir.filePath("absent/liste.pdf"));
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_TRUE(s.ui.messages[0].text.startsWith("L'impression n'a pas pu se faire : ")) << s.ui.messages[0].text.toStdString();
  EXPECT_EQ(s.ui.messages[0].icon, platform::Icon::Warning);
}

}  // namespace
