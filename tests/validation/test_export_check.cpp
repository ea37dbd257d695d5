// The fund's check the exports run before writing: which findings stop a
// file, and the refusal's text (count, the first lines, what to do).
#include <gtest/gtest.h>

#include <QDir>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "common/sablier.h"
#include "platform/text_file.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "tests/validation/das_fixture.h"
#include "validation/controle_parallele.h"
#include "validation/das_format.h"
#include "validation/ecrire_ou_refuser.h"

namespace {

using namespace das_test;
using validation::ControleFichier;
using validation::controlerFichier;
using validation::texteRefus;

// The bytes a staged file holds, read back.
QByteArray contenu(const platform::StagedFile& f) {
  const std::unique_ptr<QIODevice> lecture = f.open();
  return lecture ? lecture->readAll() : QByteArray("(illisible)");
}

ControleFichier controler(const QByteArray& octets, const QString& nom = kNom) {
  validation::FormatDas format;
  return controlerFichier(format, nom, octets);
}

TEST(ExportCheck, ACleanFileIsAccepted) {
  Separateur point;
  const ControleFichier c = controler(fichier({ligne(champsNational())}));
  EXPECT_TRUE(c.complet);
  EXPECT_EQ(c.bloquants, 0);
  EXPECT_TRUE(c.accepte());
}

TEST(ExportCheck, BlockingRejectionsAreCountedAndTheFirstOnesNamed) {
  Separateur point;
  QStringList lignes;
  // Seven lines: the 2nd, 4th and 7th have an empty exit date (blocking).
  for (int i = 1; i <= 7; ++i) {
    QStringList c = champsNational();
    if (i == 2 || i == 4 || i == 7) c[19] = QString();
    if (i == 4) c[1] = QStringLiteral("BEN,ALI");  // a second blocking rejection on the same line
    lignes << ligne(c);
  }
  const ControleFichier c = controler(fichier(lignes, QStringLiteral("12345678;2010;1;1680000;7;")));
  EXPECT_TRUE(c.complet);
  EXPECT_FALSE(c.accepte());
  EXPECT_EQ(c.bloquants, 4);
  ASSERT_EQ(c.premiers.size(), 4u);
  EXPECT_EQ(c.premiers[0].ligne, 2);
  EXPECT_EQ(c.premiers[0].numSS, QStringLiteral("801234567831"));
  EXPECT_EQ(c.premiers[0].nom, QStringLiteral("BENALI KARIM"));
  EXPECT_TRUE(c.premiers[0].texte.contains(QStringLiteral("Date Entrée / Sortie")))
      << c.premiers[0].texte.toStdString();
  EXPECT_EQ(c.premiers[3].ligne, 7);

  const QString t = texteRefus(c, QStringLiteral("DAS"));
  EXPECT_TRUE(
      t.startsWith(QStringLiteral("Le contrôle de la VELMORANT trouve 4 rejets bloquants dans cette DAS : le "
                                  "fichier n'a pas été écrit.")))
      << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("\r\nLigne 2 - salarié 801234567831 BENALI KARIM : ") + c.premiers[0].texte));
  EXPECT_TRUE(t.contains(QStringLiteral("\r\nLigne 7 - salarié 801234567831")));
  EXPECT_TRUE(t.endsWith(QStringLiteral("Corrigez ces lignes avant d'exporter à nouveau.")));
}

TEST(ExportCheck, TheRefusalListsTheFirstFiveAndCountsTheRest) {
  Separateur point;
  QStringList lignes;
  for (int i = 1; i <= 8; ++i) {
    QStringList c = champsNational();
    c[19] = QString();
    lignes << ligne(c);
  }
  const ControleFichier c = controler(fichier(lignes, QStringLiteral("12345678;2010;1;1920000;8;")));
  EXPECT_EQ(c.bloquants, 8);
  EXPECT_EQ(int(c.premiers.size()), validation::kRejetsListes);
  const QString t = texteRefus(c, QStringLiteral("DAS"));
  EXPECT_EQ(t.count(QStringLiteral("\r\nLigne ")), validation::kRejetsListes);
  EXPECT_TRUE(t.contains(QStringLiteral("(et 3 autre(s))"))) << t.toStdString();
}

TEST(ExportCheck, CorrectedAndToleratedFindingsNeverStop) {
  Separateur point;
  QStringList c = champsNational();
  c[3] = QStringLiteral("X");  // family situation: corrected by the fund
  c[11] = QString();           // no postal account
  c[12] = QString();           // nor bank account: tolerated
  const validation::Execution e = valider(fichier({ligne(c)}));
  ASSERT_FALSE(e.constats.corriges().vide());
  ASSERT_FALSE(e.constats.rejets().vide());  // tolerated: the fund keeps the line
  const ControleFichier r = controler(fichier({ligne(c)}));
  EXPECT_TRUE(r.accepte()) << texteRefus(r, QStringLiteral("DAS")).toStdString();
}

TEST(ExportCheck, ARunThatStopsBeforeTheLinesIsRefused) {
  Separateur point;
  // The name the export proposes does not match the header.
  const ControleFichier c = controler(fichier({ligne(champsNational())}), QStringLiteral("87654321_DAS_2010.txt"));
  EXPECT_FALSE(c.complet);
  EXPECT_FALSE(c.accepte());
  const QString t = texteRefus(c, QStringLiteral("DAS"));
  EXPECT_TRUE(t.contains(QStringLiteral("n'a pas pu lire le fichier de cette DAS"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("N° Employeur Deuxième Ligne différent du Nom du Fichier"))) << t.toStdString();
}

TEST(ExportCheck, OneBlockingRejectionIsSaidInTheSingular) {
  Separateur point;
  QStringList c = champsNational();
  c[1] = QString();
  const ControleFichier r = controler(fichier({ligne(c)}));
  ASSERT_EQ(r.bloquants, 1) << texteRefus(r, QStringLiteral("DAS")).toStdString();
  EXPECT_TRUE(texteRefus(r, QStringLiteral("DAS"))
                  .startsWith(QStringLiteral("Le contrôle de la VELMORANT rejette 1 ligne de cette DAS (rejet "
                                             "bloquant) : le fichier n'a pas été écrit.")));
}

// Each listed line carries the rule's whole text for that line, not a short
// text that misleads ("Nom est Vide" for a name that is not empty).
TEST(ExportCheck, TheRefusalGivesTheRuleTextTrueOfTheLine) {
  Separateur point;
  struct Cas {
    const char* nom;
    int champ;
    QString valeur;
    QString attendu;
  } cas[] = {
      {"NomAvecPoint", 1, QStringLiteral("ST.JEAN"), QStringLiteral("Nom est Vide ou incorrecte")},
      {"NomAvecVirgule", 1, QStringLiteral("BEN,ALI"), QStringLiteral("Nom est Vide ou incorrecte")},
      {"PrenomAvecChiffre", 2, QStringLiteral("ALI2"), QStringLiteral("est Vide ou incorrecte")},
      {"SortieDeLaCampagnePrecedente", 19, QStringLiteral("15/05/2008"),
       QStringLiteral("Date entrée/sortie non valide")},
  };
  for (const Cas& c : cas) {
    QStringList champs = champsNational();
    champs[c.champ] = c.valeur;
    if (c.champ == 19) champs[20] = QStringLiteral("S");
    const ControleFichier r = controler(fichier({ligne(champs)}));
    ASSERT_FALSE(r.accepte()) << c.nom;
    const QString t = texteRefus(r, QStringLiteral("DAS"));
    EXPECT_TRUE(t.contains(c.attendu)) << c.nom << ": " << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral(" : Nom est Vide\r")) || t.endsWith(QStringLiteral(" : Nom est Vide")))
        << c.nom << ": " << t.toStdString();
  }
}

// A character that prints nothing is shown by its code, in the name and in the text.
TEST(ExportCheck, TheRefusalShowsACharacterThatPrintsNothingByItsCode) {
  Separateur point;
  QStringList champs = champsNational();
  champs[1] = QStringLiteral("BEN") + QChar(0x81) + QStringLiteral("ALI");  // a byte the code page leaves undefined
  champs[19] = QString();                                                   // blocking: no movement date
  const ControleFichier r = controler(fichier({ligne(champs)}));
  ASSERT_FALSE(r.accepte());
  const QString t = texteRefus(r, QStringLiteral("DAS"));
  EXPECT_TRUE(t.contains(QStringLiteral("BENU+0081ALI"))) << t.toStdString();
  EXPECT_FALSE(t.contains(QChar(0x81))) << t.toStdString();
}

// Totals that differ to the cent refuse the file even without a rejection,
// with the comparison the validation window shows.
TEST(ExportCheck, TotalsThatDifferAsTheFundComputesThemRefuse) {
  Separateur point;
  const ControleFichier r =
      controler(fichier({ligne(champsNational())}, QStringLiteral("12345678;2010;1;240000.01;1;")));
  EXPECT_TRUE(r.complet);
  EXPECT_EQ(r.bloquants, 0);
  EXPECT_TRUE(r.totauxDifferents);
  EXPECT_FALSE(r.accepte());
  const QString t = texteRefus(r, QStringLiteral("DAS"));
  EXPECT_TRUE(t.contains(QStringLiteral("Total Lignes DAS < Entête DAS de  -0.01"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("le fichier n'a pas été écrit"))) << t.toStdString();
  // A count that differs alike.
  EXPECT_FALSE(controler(fichier({ligne(champsNational())}, QStringLiteral("12345678;2010;1;240000;2;"))).accepte());
  // The same amount written otherwise is the same.
  EXPECT_TRUE(controler(fichier({ligne(champsNational())}, QStringLiteral("12345678;2010;1;240000.00;1;"))).accepte());
}

// The window's closing box and the export read the same verdict.
TEST(ExportCheck, TheWindowsBoxFollowsTheVerdict) {
  Separateur point;
  QStringList bloquant = champsNational();
  bloquant[19] = QString();
  QStringList tolere = champsNational();
  tolere[11] = QString();
  tolere[12] = QString();
  struct Cas {
    const char* nom;
    QByteArray octets;
    bool retourne, accepte;
  } cas[] = {
      {"Propre", fichier({ligne(champsNational())}), false, true},
      {"Bloquant", fichier({ligne(bloquant)}), true, false},
      {"Tolere", fichier({ligne(tolere)}), false, true},
      {"TotalDifferent", fichier({ligne(champsNational())}, QStringLiteral("12345678;2010;1;1;1;")), false, false},
  };
  for (const Cas& c : cas) {
    validation::FormatDas format;
    const validation::Execution e =
        validation::executerValidation(format, kNom, [&](QString*) { return std::optional<QByteArray>(c.octets); });
    const validation::Verdict v = format.verdict(e);
    EXPECT_EQ(v.accepte(), c.accepte) << c.nom;
    EXPECT_EQ(v.retourne, c.retourne) << c.nom;
    EXPECT_EQ(textesBoites(e).join(u'|').contains(QStringLiteral("Elle sera retournée")), c.retourne) << c.nom;
    EXPECT_EQ(controler(c.octets).accepte(), c.accepte) << c.nom;
  }
}

TEST(ExportCheck, ANameTheFundRefusesIsAnsweredWithTheNameItExpects) {
  const QString t = validation::texteRefusNom(QStringLiteral("DAS 2010 BATIR.txt"),
                                              QStringLiteral("Erreur N° Employeur Deuxième Ligne différent du Nom du "
                                                             "Fichier \rVeuillez corriger SVP !!!"),
                                              kNom, QStringLiteral("DAS"));
  EXPECT_TRUE(t.contains(QStringLiteral("« DAS 2010 BATIR.txt »"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("« 12345678_DAS_2010.txt »"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("n'a pas été écrit"))) << t.toStdString();
}

// Seven blocking rejections: the box names the first five, counts the two
// others and holds all seven, one a line, in its details.
TEST(ExportCheck, TheRefusalBoxHoldsEveryRejectionInItsDetails) {
  Separateur point;
  testing_support::ScopedUi ui;
  QStringList lignes;
  for (int i = 1; i <= 7; ++i) {
    QStringList c = champsNational();
    c[19] = QString();  // no movement date: blocking
    c[2] = QStringLiteral("PRENOM") + QString(QChar(u'A' + i - 1));
    lignes << ligne(c);
  }
  validation::Exportation x;
  x.declaration = QStringLiteral("DAS");
  x.octets = fichier(lignes, QStringLiteral("12345678;2010;1;1680000;7;"));
  x.nomFixe = kNom;
  x.nomPropose = kNom;
  x.titreRefus = QStringLiteral("Titre");
  x.format = [] { return std::make_unique<validation::FormatDas>(); };
  common::Sablier sablier;
  EXPECT_EQ(validation::encoderControlerEcrire(x, sablier).issue, validation::IssueEcriture::Refuse);
  ASSERT_EQ(ui.ui.messages.size(), 1);
  const testing_support::ShownMessage& boite = ui.ui.messages[0];
  EXPECT_EQ(boite.text.count(QStringLiteral("\r\nLigne ")), validation::kRejetsListes);
  EXPECT_TRUE(
      boite.text.contains(QStringLiteral("(et 2 autre(s)) : la liste entière est dans les détails de ce "
                                         "message.")))
      << boite.text.toStdString();
  const QStringList details = boite.details.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(details.size(), 7) << boite.details.toStdString();
  for (int i = 1; i <= 7; ++i) {
    EXPECT_TRUE(details[i - 1].startsWith(
        QStringLiteral("Ligne %1 - salarié 801234567831 BENALI PRENOM%2 : ").arg(i).arg(QChar(u'A' + i - 1))))
        << details[i - 1].toStdString();
    EXPECT_TRUE(details[i - 1].contains(QStringLiteral("Date Entrée / Sortie"))) << details[i - 1].toStdString();
  }
  EXPECT_FALSE(details.join(u'|').contains(QStringLiteral("autre(s)")));
  // Five or fewer: the text says everything, no details.
  lignes.resize(5);
  x.octets = fichier(lignes, QStringLiteral("12345678;2010;1;1200000;5;"));
  ui.ui.clear();
  validation::encoderControlerEcrire(x, sablier);
  ASSERT_EQ(ui.ui.messages.size(), 1);
  EXPECT_EQ(ui.ui.messages[0].details, QString());
  EXPECT_EQ(ui.ui.messages[0].text.count(QStringLiteral("\r\nLigne ")), 5);
}

// Beyond the details' limit, the rest is counted.
TEST(ExportCheck, TheDetailsCountWhatTheyLeaveOut) {
  ControleFichier c;
  c.complet = true;
  c.bloquants = 20000;
  for (int i = 1; i <= validation::kRejetsDetailles; ++i)
    (i <= validation::kRejetsListes ? c.premiers : c.suivants)
        .push_back({i, QStringLiteral("801234567831"), QStringLiteral("BENALI KARIM"), QStringLiteral("Nom est Vide")});
  const QString d = validation::detailsRefus(c);
  EXPECT_EQ(d.count(QStringLiteral("Ligne ")), validation::kRejetsDetailles);
  EXPECT_TRUE(
      d.endsWith(QStringLiteral("(et 10000 autre(s), que cette liste ne montre pas : corrigez ceux-ci et "
                                "exportez à nouveau pour les voir)\r\n")))
      << d.right(80).toStdString();
}

// Around both limits, every rejection of the file is in the box's text or its
// details; where the details stop, the text says how many they hold and how
// many they leave out, and never that they hold the whole list.
TEST(ExportCheck, TheRefusalNeverClaimsAWholeListItCuts) {
  Separateur point;
  testing_support::ScopedUi ui;
  const QRegularExpression rejet(QStringLiteral("(?:^|\r\n)Ligne (\\d+) - salarié "));
  const QRegularExpression coupe(
      QStringLiteral("les détails de ce message listent les (\\d+) premiers ; les (\\d+) derniers n'y sont pas"));
  struct Cas {
    const char* nom;
    int rejets;
  } cas[] = {
      {"all in the text", validation::kRejetsListes},
      {"one in the details", validation::kRejetsListes + 1},
      {"details full", validation::kRejetsDetailles},
      {"one beyond the details", validation::kRejetsDetailles + 1},
      {"fifty beyond the details", validation::kRejetsDetailles + 50},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    QStringList lignes;
    QStringList c = champsNational();
    c[19] = QString();  // no movement date: one blocking rejection a line
    for (int i = 0; i < k.rejets; ++i) lignes << ligne(c);
    validation::Exportation x;
    x.declaration = QStringLiteral("DAS");
    x.octets = fichier(lignes, QStringLiteral("12345678;2010;1;%1;%2;").arg(qint64(240000) * k.rejets).arg(k.rejets));
    x.nomFixe = kNom;
    x.nomPropose = kNom;
    x.format = [] { return std::make_unique<validation::FormatDas>(); };
    common::Sablier sablier;
    ui.ui.clear();
    ASSERT_EQ(validation::encoderControlerEcrire(x, sablier).issue, validation::IssueEcriture::Refuse);
    ASSERT_EQ(ui.ui.messages.size(), 1);
    const QString texte = ui.ui.messages[0].text;
    const QString details = ui.ui.messages[0].details;
    // The line numbers the clerk can read, in either part.
    std::set<int> vues;
    for (const QString& partie : {texte, details})
      for (auto it = rejet.globalMatch(partie); it.hasNext();) vues.insert(it.next().captured(1).toInt());
    EXPECT_EQ(vues.size() > 0 ? *vues.rbegin() : 0, int(vues.size()));  // the first ones, none skipped
    if (int(vues.size()) == k.rejets) {
      EXPECT_FALSE(texte.contains(QStringLiteral("n'y sont pas"))) << texte.toStdString();
      EXPECT_FALSE(details.contains(QStringLiteral("ne montre pas"))) << details.right(200).toStdString();
      continue;
    }
    EXPECT_FALSE(texte.contains(QStringLiteral("la liste entière"))) << texte.toStdString();
    const QRegularExpressionMatch m = coupe.match(texte);
    ASSERT_TRUE(m.hasMatch()) << texte.toStdString();
    EXPECT_EQ(m.captured(1).toInt(), int(vues.size()));
    EXPECT_EQ(m.captured(2).toInt(), k.rejets - int(vues.size()));
    EXPECT_TRUE(texte.contains(QStringLiteral("exportez à nouveau pour les voir"))) << texte.toStdString();
    EXPECT_TRUE(details.contains(
        QStringLiteral("(et %1 autre(s), que cette liste ne montre pas").arg(k.rejets - int(vues.size()))))
        << details.right(200).toStdString();
  }
}

// However the writing ends, the file's bytes kept in the temporary folder go
// with it, whether the export gave its lines, their bytes, or the check it
// ran beside their making; a temporary folder that takes no more is said
// and writes nothing.
TEST(ExportCheck, TheStagedBytesGoWhateverTheEnd) {
  Separateur point;
  testing_support::ScopedUi ui;
  QTemporaryDir cible;
  testing_support::DossierTemporaire tmp;
  QStringList rejet = champsNational();
  rejet[19] = QString();  // no movement date: blocking
  const QString chemin = QDir(cible.path()).filePath(kNom);
  const QString absent = QDir(cible.path()).filePath(QStringLiteral("absent/") + kNom);
  using validation::IssueEcriture;
  const struct {
    const char* nom;
    QString ligne;
    std::optional<QString> chemin;  // nullopt: the save dialog cancelled
    bool plein;                     // the discs take 100 bytes a file
    IssueEcriture issue;
    QString boite;  // how the one box begins
  } cas[] = {
      {"written", ligne(champsNational()), chemin, false, IssueEcriture::Ecrit, QStringLiteral("Exportée vers ")},
      {"refused by the fund's check", ligne(rejet), chemin, false, IssueEcriture::Refuse,
       QStringLiteral("Le contrôle de la VELMORANT rejette 1 ligne")},
      {"the save dialog cancelled", ligne(champsNational()), std::nullopt, false, IssueEcriture::Arrete, QString()},
      {"a missing folder", ligne(champsNational()), absent, false, IssueEcriture::Arrete,
       platform::fileWriteError(absent, ENOENT)},
      {"a full temporary disc", ligne(champsNational()), chemin, true, IssueEcriture::Arrete,
       QStringLiteral("Impossible d'écrire le fichier « %1 » : le disque est plein dans le dossier temporaire « %2 »")
           .arg(kNom, QDir::toNativeSeparators(tmp.chemin()))},
  };
  enum class Source { Lignes, Octets, Parallele };
  for (const Source source : {Source::Lignes, Source::Octets, Source::Parallele}) {
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(c.nom) + ", source " + std::to_string(int(source)));
      ui.ui.clear();
      QFile::remove(chemin);
      // A refused file, or one that could not be kept, asks no path.
      if (c.issue != IssueEcriture::Refuse && !c.plein) ui.ui.saveWith(c.chemin);
      const QStringList lignes{QStringLiteral("DAS VELMORANT VER 5.0"), QStringLiteral("12345678;2010;1;240000;1;"),
                               c.ligne};
      const QByteArray attendus = fichier({c.ligne});
      validation::ResultatEcriture r;
      {
        std::optional<testing_support::LimiteTaille> plein;
        if (c.plein) plein.emplace(100);
        validation::Exportation x;
        x.declaration = QStringLiteral("DAS");
        x.nomFixe = kNom;
        x.nomPropose = kNom;
        x.succes = QStringLiteral("Exportée vers ");
        x.format = [] { return std::make_unique<validation::FormatDas>(); };
        if (source == Source::Lignes) x.lignes = lignes;
        if (source == Source::Octets) x.octets = attendus;
        std::optional<validation::ControleEnParallele> parallele;
        if (source == Source::Parallele) {
          parallele.emplace(x.format(), kNom);
          for (const QString& l : lignes) parallele->ajouter(l);
          validation::ControleEnParallele::Resultat fait = parallele->resultat();
          if (!fait.fichier) {
            // As an export says it.
            EXPECT_TRUE(c.plein);
            EXPECT_TRUE(fait.erreur.startsWith(c.boite)) << fait.erreur.toStdString();
            EXPECT_EQ(tmp.contenu(), QStringList());
            continue;
          }
          x.fichier = std::move(fait.fichier);
          x.controle = std::move(fait.controle);
        }
        common::Sablier sablier;
        r = validation::encoderControlerEcrire(x, sablier);
      }
      EXPECT_EQ(r.issue, c.issue);
      EXPECT_EQ(tmp.contenu(), QStringList());
      if (c.boite.isEmpty()) {
        EXPECT_EQ(ui.ui.messages.size(), 0);
      } else {
        ASSERT_EQ(ui.ui.messages.size(), 1);
        EXPECT_TRUE(ui.ui.messages[0].text.startsWith(c.boite)) << ui.ui.messages[0].text.toStdString();
      }
      if (c.issue == IssueEcriture::Ecrit) {
        QFile ecrit(chemin);
        ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ecrit.readAll() == attendus);
      } else {
        EXPECT_EQ(QDir(cible.path()).entryList(QDir::Files), QStringList());
      }
    }
  }
}

// An export that stops midway leaves nothing in the temporary folder.
TEST(ExportCheck, AStoppedCheckLeavesNothingInTheTemporaryFolder) {
  Separateur point;
  testing_support::DossierTemporaire tmp;
  for (int n : {0, 3, 5000}) {
    auto parallele = std::make_unique<validation::ControleEnParallele>(std::make_unique<validation::FormatDas>(), kNom);
    parallele->ajouter(QStringLiteral("DAS VELMORANT VER 5.0"));
    parallele->ajouter(QStringLiteral("12345678;2010;1;240000;1;"));
    for (int i = 0; i < n; ++i) parallele->ajouter(ligne(champsNational()));
    parallele.reset();
    EXPECT_EQ(tmp.contenu(), QStringList()) << n;
  }
}

// A name that differs from the header in employer and year: the refusal
// gives both reasons, not the last alone.
TEST(ExportCheck, ANameRefusedForTwoReasonsGivesBoth) {
  Separateur point;
  const ControleFichier c = controler(fichier({ligne(champsNational())}), QStringLiteral("87654321_DAS_2011.txt"));
  ASSERT_FALSE(c.complet);
  EXPECT_TRUE(c.arret.contains(QStringLiteral("Erreur N° Employeur Deuxième Ligne différent du Nom du Fichier")))
      << c.arret.toStdString();
  EXPECT_TRUE(c.arret.contains(QStringLiteral("Erreur Année Deuxième Ligne différente du Nom du Fichier")))
      << c.arret.toStdString();

  // Through the save dialog: the box says both.
  testing_support::ScopedUi ui;
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  ui.ui.saveWith(QDir(dossier.path()).filePath(QStringLiteral("87654321_DAS_2011.txt")));
  validation::Exportation x;
  x.declaration = QStringLiteral("DAS");
  x.octets = fichier({ligne(champsNational())});
  x.nomFixe = kNom;
  x.nomPropose = kNom;
  x.format = [] { return std::make_unique<validation::FormatDas>(); };
  common::Sablier sablier;
  EXPECT_EQ(validation::encoderControlerEcrire(x, sablier).issue, validation::IssueEcriture::Refuse);
  ASSERT_EQ(ui.ui.messages.size(), 1);
  const QString t = ui.ui.messages[0].text;
  EXPECT_TRUE(t.contains(QStringLiteral("N° Employeur Deuxième Ligne différent du Nom du Fichier"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("Année Deuxième Ligne différente du Nom du Fichier"))) << t.toStdString();
  EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
}

// A blank at either end of a refused name is shown, so that the name cannot
// look like the one expected.
TEST(ExportCheck, ABlankAtEitherEndOfARefusedNameIsShown) {
  const QString t = validation::texteRefusNom(QStringLiteral("12345678_DAS_2010.txt "), QStringLiteral("raison"), kNom,
                                              QStringLiteral("DAS"));
  EXPECT_TRUE(t.contains(QStringLiteral("« 12345678_DAS_2010.txt\u2423 »"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("« 12345678_DAS_2010.txt »"))) << t.toStdString();  // the expected one
  const QString u = validation::texteRefusNom(QStringLiteral("  DAS 2010.txt"), QString(), kNom, QStringLiteral("DAS"));
  EXPECT_TRUE(u.contains(QStringLiteral("« \u2423\u2423DAS 2010.txt »"))) << u.toStdString();
}

}  // namespace

// The check run beside the making of a file, line after line in a thread of
// its own, says what encoding the whole list and checking its bytes say:
// same bytes, same encoding failure, same verdict and refusal.
TEST(ExportCheck, TheCheckBesideTheMakingSaysWhatTheCheckOfTheWholeFileSays) {
  Separateur point;
  const auto lignesDe = [](int n, const std::function<void(int, QStringList&)>& changer = {}) {
    QStringList lignes{QStringLiteral("DAS VELMORANT VER 5.0"),
                       QStringLiteral("12345678;2010;1;%1;%2;").arg(qint64(240000) * n).arg(n)};
    for (int i = 1; i <= n; ++i) {
      QStringList c = champsNational();
      if (changer) changer(i, c);
      lignes << ligne(c);
    }
    return lignes;
  };
  struct Cas {
    const char* quoi;
    QStringList lignes;
    QString nom = kNom;
  };
  const std::vector<Cas> cas = {
      {"one clean line", lignesDe(1)},
      {"a thousand clean lines", lignesDe(1000)},
      {"blocking rejections here and there", lignesDe(700,
                                                      [](int i, QStringList& c) {
                                                        if (i % 97 == 0) c[19] = QString();
                                                      })},
      {"totals that differ", lignesDe(300,
                                      [](int i, QStringList& c) {
                                        if (i == 5) c[16] = QStringLiteral("1.00");
                                      })},
      {"a name the fund refuses", lignesDe(500), QStringLiteral("declaration.txt")},
      // The run stops at the name while many more chunks than the queue holds follow.
      {"a name the fund refuses, 20,000 lines", lignesDe(20000), QStringLiteral("declaration.txt")},
      {"a NUL in line 403", lignesDe(600,
                                     [](int i, QStringList& c) {
                                       if (i == 401) c[1] = QStringLiteral("BEN") + QChar(0);
                                     })},
      {"a character beyond Windows-1252", lignesDe(10,
                                                   [](int i, QStringList& c) {
                                                     if (i == 9) c[2] = QStringLiteral("KAR\u0100M");
                                                   })},
      {"no detail line", lignesDe(0)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    QString erreurAttendue;
    const std::optional<QByteArray> attendus = platform::encodeTextLines(c.nom, c.lignes, &erreurAttendue);

    validation::ControleEnParallele parallele(std::make_unique<validation::FormatDas>(), c.nom);
    for (const QString& l : c.lignes) parallele.ajouter(l);
    const validation::ControleEnParallele::Resultat r = parallele.resultat();

    ASSERT_EQ(r.fichier != nullptr, attendus.has_value());
    EXPECT_EQ(r.erreur, erreurAttendue);
    if (!attendus) continue;
    EXPECT_TRUE(contenu(*r.fichier) == *attendus);
    const ControleFichier seul = controler(*attendus, c.nom);
    EXPECT_EQ(r.controle.complet, seul.complet);
    EXPECT_EQ(r.controle.accepte(), seul.accepte());
    EXPECT_EQ(r.controle.bloquants, seul.bloquants);
    EXPECT_EQ(r.controle.totauxDifferents, seul.totauxDifferents);
    EXPECT_EQ(r.controle.comparaison, seul.comparaison);
    EXPECT_EQ(r.controle.arret, seul.arret);
    EXPECT_EQ(texteRefus(r.controle, QStringLiteral("DAS")), texteRefus(seul, QStringLiteral("DAS")));
  }
}

// The check keeps nothing of a line handed over: the characters it viewed
// may change or go at once (each line here a view of one buffer, written
// over for the next).
TEST(ExportCheck, ALineHandedOverMayChangeAtOnce) {
  Separateur point;
  QStringList lignes = {QStringLiteral("DAS VELMORANT VER 5.0"),
                        QStringLiteral("12345678;2010;1;%1;%2;").arg(240000 * 3000).arg(3000)};
  for (int i = 0; i < 3000; ++i) lignes << ligne(champsNational());
  const std::optional<QByteArray> attendus = platform::encodeTextLines(kNom, lignes);
  ASSERT_TRUE(attendus);

  validation::ControleEnParallele parallele(std::make_unique<validation::FormatDas>(), kNom);
  std::vector<QChar> tampon(4096);
  for (const QString& l : lignes) {
    std::copy(l.cbegin(), l.cend(), tampon.begin());
    parallele.ajouter(QString::fromRawData(tampon.data(), l.size()));
    std::fill(tampon.begin(), tampon.end(), QChar(u'#'));
  }
  const validation::ControleEnParallele::Resultat r = parallele.resultat();
  ASSERT_TRUE(r.fichier);
  EXPECT_TRUE(contenu(*r.fichier) == *attendus);
  const ControleFichier seul = controler(*attendus, kNom);
  EXPECT_EQ(r.controle.accepte(), seul.accepte());
  EXPECT_EQ(r.controle.bloquants, seul.bloquants);
}

// An export that stops before its end lets the check go at once, whatever
// it was handed; the lines it was reading may then go.
TEST(ExportCheck, ACheckLetGoMidwayEnds) {
  Separateur point;
  for (int n : {0, 3, 2000}) {
    auto parallele = std::make_unique<validation::ControleEnParallele>(std::make_unique<validation::FormatDas>(), kNom);
    parallele->ajouter(QStringLiteral("DAS VELMORANT VER 5.0"));
    parallele->ajouter(QStringLiteral("12345678;2010;1;240000;1;"));
    for (int i = 0; i < n; ++i) parallele->ajouter(ligne(champsNational()));
    parallele->abandonner();
    parallele.reset();
  }
  SUCCEED();
}
