// The print-outs of the finding lists: their exact lines, copies in one
// document, and the print command's dialog, outputs and failures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <optional>

#include "common/impression.h"
#include "platform/text_file.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "validation/finding_print.h"

using namespace validation;

namespace {

Constats exemple() {
  Constats k;
  auto ajouter = [&](int ligne, const QString& court, const QString& ss = "801234567831", const QString& nom = "BENALI",
                     const QString& prenom = "KARIM") {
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
            QStringList({"", "\tLISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010", "", "",
                         "  Ligne N°: 5, \tN° SS: 801234567831, \tNom : BENALI KARIM\r  Erreur : Nom est Vide",
                         "               Prenom est Vide", "               Adresse Vide ou non valide", "",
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
  for (Sortie sortie : {Sortie::Imprimante, Sortie::Pdf, Sortie::Apercu})
    EXPECT_FALSE(imprimerListe(vide.rejets(), kTitre, sortie));
  EXPECT_EQ(s.ui.printDialogs, 0);
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  const Constats k = exemple();
  s.ui.printWith(std::nullopt);
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Imprimante));
  EXPECT_EQ(s.ui.printDialogs, 1);
  s.ui.saveWith(std::nullopt);
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

QString texteDuPdf(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a text, blanks and line ends set aside.
QStringList mots(const QString& texte) { return texte.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts); }

// A finding whose name column and short text are far longer than a line of paper.
Constats longue() {
  Constats k;
  const LigneConstat l{7, "801234567831", "BENALI-OUZZANI DE LA ROCHE-SAINT-ANDRE",
                       "MARIE-CHRISTINE ALEXANDRA BERNADETTE"};
  const QString ss =
      "N° Salarié = 801234567831 / Pas de concordance entre le Numéro  SS et la date de naissance du "
      "salarié déclarée sur la ligne";
  const QString adresse =
      "Adresse = RESIDENCE LES JARDINS DE LA COLLINE BATIMENT C ESCALIER 4 APPARTEMENT 112 est Non "
      "Valide";
  k.ajouter(constat(Classe::Rejet, true, l, "long " + ss, ss));
  k.ajouter(constat(Classe::Rejet, true, l, "long " + adresse, adresse));
  return k;
}

TEST(ImpressionConstats, ALongFindingPrintsWholeIntoThePdfChosenInThePrintDialog) {
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  const Constats k = longue();
  const QString pdf = dir.filePath("choisi.pdf");
  s.ui.printWith(platform::PrintChoice{{}, pdf, 2});
  ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, Sortie::Imprimante));
  EXPECT_EQ(s.ui.printDialogs, 1);
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());  // no second dialog for the file
  EXPECT_TRUE(s.ui.messages.isEmpty());

  // Every word of the printed lines, in order, twice (two copies, one document).
  QStringList attendus;
  for (const QString& ligne : lignesImpression(k.rejets(), kTitre, 1)) attendus << mots(ligne);
  const QStringList lus = mots(texteDuPdf(pdf));
  EXPECT_EQ(lus, attendus + attendus);
  EXPECT_TRUE(lus.contains("naissance"));
  EXPECT_TRUE(lus.contains("112"));
}

TEST(ImpressionConstats, LongLinesWrapUnderTheBlockIndent) {
  const Constats k = longue();
  const platform::print::Document document = documentImpression(lignesImpression(k.rejets(), kTitre, 1), "x");
  platform::print::LinePrinter papier(document);
  papier.setFontSize(12);
  const int cases = papier.cellsPerLine();
  // The longest title holds on one line.
  EXPECT_GE(cases, int(QString("\tLISTE DES ERREURS MODIFIEES DAC EMPLOYEUR N° 12345678 - ANNEE 2013T2").size()) + 7);
  const QStringList imprimees = document.texts();
  // Nothing runs past the paper's edge, and nothing is lost.
  QStringList attendus;
  for (const QString& ligne : lignesImpression(k.rejets(), kTitre, 1)) attendus << mots(ligne);
  QStringList lus;
  for (const QString& l : imprimees) {
    EXPECT_LE(l.size(), cases) << l.toStdString();
    lus << mots(l);
  }
  EXPECT_EQ(lus, attendus);
  // The rest of a long line goes on under the further findings of its block.
  const int erreur = int(imprimees.indexOf(QRegularExpression("^  Erreur : N° Salarié = 801234567831 / Pas.*")));
  ASSERT_GE(erreur, 0);
  EXPECT_TRUE(imprimees[erreur + 1].startsWith(QString(15, u' '))) << imprimees[erreur + 1].toStdString();
  EXPECT_NE(imprimees[erreur + 1][15], u' ');
  const int suite = int(imprimees.indexOf(QRegularExpression("^               Adresse = RESIDENCE.*")));
  ASSERT_GT(suite, erreur);
  EXPECT_TRUE(imprimees[suite + 1].startsWith(QString(15, u' ')));
  EXPECT_NE(imprimees[suite + 1][15], u' ');
}

TEST(ImpressionConstats, ThePrinterChosenIsTheOneUsedAndAFailureIsReported) {
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  const Constats k = exemple();
  s.ui.printWith(platform::PrintChoice{"Imprimante du Bureau", {}, 2});
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Imprimante));
  EXPECT_EQ(s.ui.texts(), QStringList{"L'impression n'a pas pu se faire : L'imprimante « Imprimante du Bureau » est "
                                      "introuvable."});
  EXPECT_EQ(s.ui.messages[0].icon, platform::Icon::Warning);

  // The copies chosen are the ones printed.
  s.ui.clear();
  const QString pdf = dir.filePath("trois.pdf");
  s.ui.printWith(platform::PrintChoice{{}, pdf, 3});
  ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, Sortie::Imprimante));
  const QString texte = texteDuPdf(pdf);
  EXPECT_EQ(texte.count("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010"), 3);
  EXPECT_EQ(texte.count("Erreur : Nom est Vide"), 3);
}

TEST(ImpressionConstats, PdfButtonAsksForTheFileAndAFailureIsReported) {
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  const Constats k = exemple();
  const QString pdf = dir.filePath("liste.pdf");
  s.ui.saveWith(pdf);
  ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  EXPECT_EQ(s.ui.printDialogs, 0);  // the file is the output: no printer to choose
  ASSERT_EQ(s.ui.fileRequests.size(), 1);
  EXPECT_EQ(s.ui.fileRequests[0].filter, "Fichiers PDF (*.pdf)");
  const QString texte = texteDuPdf(pdf);
  EXPECT_EQ(texte.count("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010"), 1);
  EXPECT_EQ(texte.count("Erreur : Nom est Vide"), 1);
  EXPECT_TRUE(s.ui.messages.isEmpty());

  const QString absent = dir.filePath("absent/liste.pdf");
  s.ui.saveWith(absent);
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  EXPECT_EQ(s.ui.texts(),
            QStringList{"L'impression n'a pas pu se faire : " + platform::fileWriteError(absent, ENOENT)});
  EXPECT_TRUE(s.ui.texts().value(0).contains("le dossier n'existe pas"));
  EXPECT_EQ(s.ui.messages[0].icon, platform::Icon::Warning);
}

// Enough findings for several pages: three on each detail line.
Constats plusieursPages() {
  Constats k;
  for (int ligne = 1; ligne <= 120; ++ligne)
    for (const char* court : {"Nom est Vide", "Prenom est Vide", "Adresse Vide ou non valide"})
      k.ajouter(constat(Classe::Rejet, true, {ligne, "801234567831", "BENALI", "KARIM"}, "long", court));
  return k;
}

// The pages of a PDF file, each as its words.
QList<QStringList> pagesDuPdf(const QString& pdf) {
  QList<QStringList> pages;
  for (const QString& page : texteDuPdf(pdf).split(u'\f'))
    if (!mots(page).isEmpty()) pages << mots(page);
  return pages;
}

TEST(ImpressionConstats, PagesMadeOneAtATimeAreThoseOfTheWholeDocument) {
  const Constats k = plusieursPages();
  for (int copies : {1, 2}) {
    const platform::print::Document entier =
        documentImpression(lignesImpression(k.rejets(), kTitre, copies), nomImpression(kTitre));
    const auto pages = pagesImpression(k.rejets(), kTitre, copies, nomImpression(kTitre));
    ASSERT_GT(entier.pages.size(), 3u);
    ASSERT_EQ(pages->pageCount(), qint64(entier.pages.size())) << copies;
    platform::print::Page page;
    // Last page first: each page is made from where it starts.
    for (qint64 i = pages->pageCount() - 1; i >= 0; --i) {
      pages->makePage(i, page);
      EXPECT_EQ(page.texts(), entier.pages[size_t(i)].texts()) << copies << " " << i;
    }
  }
}

TEST(ImpressionConstats, ThePrintDialogKnowsThePagesAndOnlyTheChosenOnesArePrinted) {
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  const Constats k = plusieursPages();
  const platform::print::Document entier = documentImpression(lignesImpression(k.rejets(), kTitre, 1), "x");
  const qint64 total = qint64(entier.pages.size());
  ASSERT_GE(total, 4);
  auto motsDeLaPage = [&](qint64 numero) {
    QStringList m;
    for (const QString& t : entier.pages[size_t(numero - 1)].texts()) m << mots(t);
    return m;
  };

  const QString pdf = dir.filePath("pages.pdf");
  QPageRanges deuxATrois;
  deuxATrois.addRange(2, 3);
  struct Cas {
    const char* nom;
    platform::PrintChoice choix;
    QList<qint64> pages;  // of the one-copy list, in the order printed
  };
  const Cas cas[] = {{"pages 2 to 3", {{}, pdf, 1, deuxATrois, false}, {2, 3}},
                     {"pages 2 to 3 reversed", {{}, pdf, 1, deuxATrois, true}, {3, 2}},
                     {"pages 2 to 3, two copies", {{}, pdf, 2, deuxATrois, false}, {2, 3, 2, 3}},
                     {"the last page alone", {{}, pdf, 1, QPageRanges(), false}, {}}};
  for (const Cas& c : cas) {
    platform::PrintChoice choix = c.choix;
    QList<qint64> attendues = c.pages;
    if (attendues.isEmpty()) {
      choix.pages.addPage(int(total));
      attendues = {total};
    }
    s.ui.clear();
    s.ui.printWith(choix);
    ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, Sortie::Imprimante)) << c.nom;
    // The dialog was told the list's pages and its name.
    ASSERT_EQ(s.ui.printRequests.size(), 1);
    EXPECT_EQ(s.ui.printRequests[0].pageCount, total) << c.nom;
    EXPECT_EQ(s.ui.printRequests[0].documentName, "LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010");
    QList<QStringList> attendu;
    for (qint64 n : attendues) attendu << motsDeLaPage(n);
    EXPECT_EQ(pagesDuPdf(pdf), attendu) << c.nom;
  }
}

TEST(ImpressionConstats, EachListProposesItsOwnTitleInTheFolderLastUsed) {
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  platform::rememberPdfFile(QString());
  const QString avant = platform::defaultDialogFolder();
  platform::setDefaultDialogFolder(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkpath("ailleurs"));
  Constats k = exemple();
  k.ajouter(constat(Classe::Corrige, false, {3, "1", "A", "B"}, "l", "court"));
  const TitreImpression modifiees{"LISTE DES ERREURS MODIFIEES DAS EMPLOYEUR N° ", "12345678", "2010"};
  const QString choisi = dir.filePath("ailleurs/à garder.pdf");
  s.ui.saveWith(choisi);
  ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  s.ui.saveWith(std::nullopt);
  EXPECT_FALSE(imprimerListe(k.corriges(), modifiees, Sortie::Pdf));
  s.ui.saveWith(std::nullopt);
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Pdf));
  ASSERT_EQ(s.ui.fileRequests.size(), 3);
  EXPECT_EQ(s.ui.fileRequests[0].directory, dir.path());
  EXPECT_EQ(s.ui.fileRequests[0].fileName, "LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010.pdf");
  // The other list: its own title, never the file just written.
  EXPECT_EQ(s.ui.fileRequests[1].directory, dir.filePath("ailleurs"));
  EXPECT_EQ(s.ui.fileRequests[1].fileName, "LISTE DES ERREURS MODIFIEES DAS EMPLOYEUR N° 12345678 - ANNEE 2010.pdf");
  EXPECT_EQ(s.ui.fileRequests[2].directory, dir.filePath("ailleurs"));
  EXPECT_EQ(s.ui.fileRequests[2].fileName, "LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010.pdf");
  for (const platform::FileRequest& r : s.ui.fileRequests) EXPECT_EQ(r.defaultSuffix, "pdf");
  platform::rememberPdfFile(QString());
  platform::setDefaultDialogFolder(avant);
}

TEST(ImpressionConstats, ANameTypedWithoutExtensionGetsPdf) {
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  const Constats k = exemple();
  struct Cas {
    const char* nom;
    Sortie sortie;
  };
  for (const Cas& c : {Cas{"save dialog", Sortie::Pdf}, Cas{"print dialog", Sortie::Imprimante}}) {
    const QString tape = dir.filePath(QStringLiteral("liste-") + c.nom);
    if (c.sortie == Sortie::Pdf)
      s.ui.saveWith(tape);
    else
      s.ui.printWith(platform::PrintChoice{{}, tape, 1});
    ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, c.sortie)) << c.nom;
    EXPECT_FALSE(QFile::exists(tape)) << c.nom;
    EXPECT_EQ(texteDuPdf(tape + ".pdf").count("Erreur : Nom est Vide"), 1) << c.nom;
  }
  platform::rememberPdfFile(QString());
}

// The files of a folder, by name.
QStringList fichiers(const QString& dossier) {
  return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A full disc under a one-page and a many-page list, through the save
// dialog and through the print dialog: one box naming the file and the
// cause, no file left, the older file of that name untouched.
TEST(ImpressionConstats, AFullDiscGivesOneBoxAndLeavesNoFile) {
  const Constats une = exemple();
  Constats beaucoup;
  for (int ligne = 1; ligne <= 3000; ++ligne)
    for (const char* court : {"Nom est Vide", "Prenom est Vide", "Adresse Vide ou non valide"})
      beaucoup.ajouter(constat(Classe::Rejet, true, {ligne, "801234567831", "BENALI", "KARIM"}, "long", court));
  struct Cas {
    const char* nom;
    const Constats* constats;
    rlim_t limite;
    Sortie sortie;
  };
  const Cas cas[] = {{"one page, save dialog", &une, 3000, Sortie::Pdf},
                     {"one page, print dialog", &une, 3000, Sortie::Imprimante},
                     {"many pages, save dialog", &beaucoup, 60000, Sortie::Pdf},
                     {"many pages, print dialog", &beaucoup, 60000, Sortie::Imprimante}};
  for (const Cas& c : cas) {
    testing_support::ScopedUi s;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("liste.pdf");
    const QByteArray ancien = "%PDF-1.4 ancienne liste";
    {
      QFile f(pdf);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(ancien);
    }
    if (c.sortie == Sortie::Pdf)
      s.ui.saveWith(pdf);
    else
      s.ui.printWith(platform::PrintChoice{{}, pdf, 1});
    {
      testing_support::LimiteTaille plein(c.limite);
      EXPECT_FALSE(imprimerListe(c.constats->rejets(), kTitre, c.sortie)) << c.nom;
    }
    ASSERT_EQ(s.ui.messages.size(), 1) << c.nom;
    EXPECT_EQ(s.ui.texts()[0], "L'impression n'a pas pu se faire : " + platform::fileWriteError(pdf, EFBIG)) << c.nom;
    EXPECT_TRUE(s.ui.texts()[0].contains("« " + QDir::toNativeSeparators(pdf) + " »")) << c.nom;
    EXPECT_TRUE(s.ui.texts()[0].contains("le disque est plein")) << c.nom;
    EXPECT_EQ(fichiers(dir.path()), QStringList{"liste.pdf"}) << c.nom;
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ancien) << c.nom;
  }
  platform::rememberPdfFile(QString());
}

// "Annuler" in the middle of a print: nothing is left, the older file
// stays, and one box says the print was stopped.
TEST(ImpressionConstats, AStopInTheMiddleOfAPrintLeavesNoFile) {
  const Constats k = plusieursPages();
  const QString deuxieme = QStringLiteral("Impression de la page 2 sur %1")
                               .arg(pagesImpression(k.rejets(), kTitre, 1, nomImpression(kTitre))->pageCount());
  for (Sortie sortie : {Sortie::Pdf, Sortie::Imprimante}) {
    testing_support::ScopedUi s;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("liste.pdf");
    const QString neuf = dir.filePath("neuve.pdf");
    {
      QFile f(pdf);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("ancienne");
    }
    // The list's pages counted, then its second page drawn: stopped.
    for (const QString& cible : {pdf, neuf}) {
      if (sortie == Sortie::Pdf)
        s.ui.saveWith(cible);
      else
        s.ui.printWith(platform::PrintChoice{{}, cible, 1});
      s.ui.stopProgressAt(3);
      EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, sortie));
      EXPECT_TRUE(s.ui.progressStopped);
      EXPECT_TRUE(s.ui.progressTexts.contains(deuxieme)) << s.ui.progressTexts.join('|').toStdString();
      // Said once, as the other stopped works say it.
      ASSERT_EQ(s.ui.messages.size(), 1);
      EXPECT_EQ(s.ui.messages[0].text, common::kImpressionArretee);
      EXPECT_EQ(s.ui.messages[0].icon, platform::Icon::Information);
      EXPECT_EQ(s.ui.messages[0].title, "DECLARATIONS VELMORANT");
      s.ui.clear();
    }
    EXPECT_EQ(fichiers(dir.path()), QStringList{"liste.pdf"});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ancienne");
  }
  platform::rememberPdfFile(QString());
}

// The preview windows open now.
QList<QPrintPreviewDialog*> apercus() {
  QList<QPrintPreviewDialog*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) out << d;
  return out;
}

// A folder the clerk may not write into, for the life of the object (as
// root, only an immutable folder refuses).
class DossierProtege {
 public:
  explicit DossierProtege(const QString& dossier) : dossier_(dossier) {
    if (geteuid() == 0) {
      pret_ = immuable_ = QProcess::execute("chattr", {"+i", dossier_}) == 0;
    } else {
      pret_ = QFile::setPermissions(dossier_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
  }
  ~DossierProtege() {
    if (immuable_)
      QProcess::execute("chattr", {"-i", dossier_});
    else
      QFile::setPermissions(dossier_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  bool pret() const { return pret_; }

 private:
  QString dossier_;
  bool pret_ = false;
  bool immuable_ = false;
};

// The preview's printer icon is the print command: over an older PDF, a
// full disc, a folder without the right to write and a missing folder each
// give one box naming the file and the cause; the older file stays byte for
// byte and nothing else is left. "Annuler" says it once. The preview stays
// open for another try; a print that works closes it.
TEST(ImpressionConstats, ThePreviewsPrinterIconPrintsThroughThePrintCommand) {
  const Constats k = plusieursPages();
  enum class Panne { DisquePlein, DossierProtege, DossierAbsent, Arret, Aucune };
  struct Cas {
    const char* nom;
    Panne panne;
  };
  const Cas cas[] = {{"full disc", Panne::DisquePlein},
                     {"folder without write right", Panne::DossierProtege},
                     {"missing folder", Panne::DossierAbsent},
                     {"stopped", Panne::Arret},
                     {"printed", Panne::Aucune}};
  for (const Cas& c : cas) {
    testing_support::ScopedUi s;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("sortie"));
    const QString dossier = dir.filePath(c.panne == Panne::DossierAbsent ? "absent" : "sortie");
    const QString pdf = dossier + "/liste.pdf";
    const QByteArray ancien = "%PDF-1.4 ancienne liste\n%%EOF\n";
    if (c.panne != Panne::DossierAbsent) {
      QFile f(pdf);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(ancien);
    }
    ASSERT_TRUE(imprimerListe(k.rejets(), kTitre, Sortie::Apercu)) << c.nom;
    ASSERT_EQ(apercus().size(), 1) << c.nom;
    QPrintPreviewDialog* apercu = apercus()[0];
    QAction* imprimer = apercu->findChild<QAction*>("ApercuImprimer");
    ASSERT_NE(imprimer, nullptr);
    EXPECT_TRUE(imprimer->isVisible() && imprimer->isEnabled());
    s.ui.clear();
    s.ui.printWith(platform::PrintChoice{{}, pdf, 1});
    {
      std::optional<testing_support::LimiteTaille> plein;
      std::optional<DossierProtege> protege;
      if (c.panne == Panne::DisquePlein) plein.emplace(3000);
      if (c.panne == Panne::DossierProtege) {
        protege.emplace(dossier);
        if (!protege->pret()) GTEST_SKIP() << "the folder cannot be made read-only";
      }
      if (c.panne == Panne::Arret) s.ui.stopProgressAt(3);
      imprimer->trigger();
    }
    QApplication::processEvents();
    EXPECT_EQ(s.ui.printDialogs, 1) << c.nom;
    // What the clerk was told: one box, or nothing for a print that works.
    QString attendu;
    switch (c.panne) {
      case Panne::DisquePlein:
        attendu = common::echecImpression(platform::fileWriteError(pdf, EFBIG));
        break;
      case Panne::DossierProtege:
        attendu = common::echecImpression(platform::fileWriteError(pdf, geteuid() == 0 ? EPERM : EACCES));
        break;
      case Panne::DossierAbsent:
        attendu = common::echecImpression(platform::fileWriteError(pdf, ENOENT));
        break;
      case Panne::Arret:
        attendu = common::kImpressionArretee;
        break;
      case Panne::Aucune:
        break;
    }
    if (attendu.isEmpty()) {
      EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.texts().join('|').toStdString();
    } else {
      ASSERT_EQ(s.ui.messages.size(), 1) << c.nom << ": " << s.ui.texts().join('|').toStdString();
      EXPECT_EQ(s.ui.messages[0].text, attendu) << c.nom;
      if (c.panne != Panne::Arret) {
        EXPECT_TRUE(attendu.contains("« " + QDir::toNativeSeparators(pdf) + " »")) << c.nom;
      }
    }
    // The older file, byte for byte, alone in its folder; or the new list.
    if (c.panne == Panne::DossierAbsent) {
      EXPECT_FALSE(QFileInfo::exists(dossier)) << c.nom;
    } else {
      EXPECT_EQ(fichiers(dossier), QStringList{"liste.pdf"}) << c.nom;
      QFile f(pdf);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray lu = f.readAll();
      if (c.panne == Panne::Aucune) {
        EXPECT_EQ(mots(texteDuPdf(pdf)).mid(0, 4), mots(lignesImpression(k.rejets(), kTitre, 1)[1]).mid(0, 4));
      } else {
        EXPECT_EQ(lu, ancien) << c.nom;
      }
    }
    // Printed: the preview closes, as it does after a print; else it stays.
    EXPECT_EQ(apercus().size(), c.panne == Panne::Aucune ? 0 : 1) << c.nom;
    for (QPrintPreviewDialog* d : apercus()) d->close();
    QApplication::processEvents();
  }
  platform::rememberPdfFile(QString());
}

// The preview of a list longer than it holds says so as a preview, once
// its layout has passed the limit; the list is not laid out to its end.
TEST(ImpressionConstats, APreviewTooLongIsRefusedAsAPreviewAfterTheLimit) {
  testing_support::ScopedUi s;
  // One line a finding after the first of each block: about 50 a page.
  Constats k;
  const int pagesVoulues = int(platform::print::kPreviewPageLimit) * 2;
  for (int i = 0; i < pagesVoulues * 55; ++i)
    k.ajouter(constat(Classe::Rejet, true, {7, "801234567831", "BENALI", "KARIM"}, "long", "Nom est Vide"));
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Apercu));
  EXPECT_TRUE(apercus().isEmpty());
  ASSERT_EQ(s.ui.messages.size(), 1) << s.ui.texts().join('|').toStdString();
  EXPECT_TRUE(s.ui.messages[0].text.startsWith(
      QStringLiteral("L'aperçu ne peut pas montrer plus de %1 pages").arg(platform::print::kPreviewPageLimit)));
  EXPECT_FALSE(s.ui.messages[0].text.contains("L'impression n'a pas pu se faire"));
  // The layout's own count, as the progress window showed it, never went
  // past the page after the limit.
  qint64 plusLoin = 0;
  const QRegularExpression compte("^Mise en pages : (\\d+) pages$");
  for (const QString& t : s.ui.progressTexts)
    if (const auto m = compte.match(t); m.hasMatch()) plusLoin = std::max(plusLoin, m.captured(1).toLongLong());
  EXPECT_GT(plusLoin, 0);
  EXPECT_LE(plusLoin, platform::print::kPreviewPageLimit + 1);
}

// A preview stopped while its pages are made opens nothing and says so once.
TEST(ImpressionConstats, AStoppedPreviewSaysSoOnce) {
  testing_support::ScopedUi s;
  const Constats k = plusieursPages();
  s.ui.stopProgressAt(1);
  EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, Sortie::Apercu));
  EXPECT_TRUE(s.ui.progressStopped);
  EXPECT_TRUE(apercus().isEmpty());
  EXPECT_EQ(s.ui.texts(), QStringList{common::kApercuArrete});
}

// A name the system refuses is told in words, before any page is made for
// it; so is it in the print dialog's choice, before the print draws a page.
TEST(ImpressionConstats, ANameTooLongIsToldInWordsBeforeThePagesAreMade) {
  const Constats k = plusieursPages();
  for (Sortie sortie : {Sortie::Pdf, Sortie::Imprimante}) {
    testing_support::ScopedUi s;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QString(300, u'n') + ".pdf");
    if (sortie == Sortie::Pdf)
      s.ui.saveWith(pdf);
    else
      s.ui.printWith(platform::PrintChoice{{}, pdf, 2});
    EXPECT_FALSE(imprimerListe(k.rejets(), kTitre, sortie));
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.messages[0].text, common::echecImpression(platform::fileWriteError(pdf, ENAMETOOLONG)));
    EXPECT_TRUE(s.ui.messages[0].text.contains("le nom du fichier est trop long"));
    EXPECT_FALSE(s.ui.messages[0].text.contains("erreur n°"));
    // No page was drawn; through the save dialog, none was even laid out.
    for (const QString& t : s.ui.progressTexts) {
      EXPECT_FALSE(t.startsWith("Impression de la page")) << t.toStdString();
      EXPECT_FALSE(sortie == Sortie::Pdf && t.startsWith("Mise en pages")) << t.toStdString();
    }
    EXPECT_TRUE(fichiers(dir.path()).isEmpty());
  }
  platform::rememberPdfFile(QString());
}

}  // namespace
