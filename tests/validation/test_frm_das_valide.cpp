// The DAS validation window: opened from the menu, a run shown in its boxes,
// lists, labels and tabs, the print buttons, and the third tab.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "das_fixture.h"
#include "platform/uniform_list.h"
#include "support/started_app.h"
#include "validation/das_dacs.h"
#include "validation/frm_das_valide.h"

using namespace das_test;

namespace {

QStringList lignesDe(QListView* v) {
  QStringList r;
  for (int i = 0; i < v->model()->rowCount(); ++i) r << v->model()->index(i, 0).data().toString();
  return r;
}

class FenetreDas : public testing::Test {
 protected:
  void SetUp() override {
    app_.main().item("wvalidate")->trigger();
    f_ = qobject_cast<FrmDasValide*>(app_.main().fenetre("FrmDasValide"));
    ASSERT_NE(f_, nullptr);
  }
  // Copies a fixture under a name and runs "Extraire Fichier" on it.
  void extraire(const QString& fixtureName, const QString& nom = kNom) {
    const QString chemin = dir_.filePath(nom);
    QFile::remove(chemin);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixture(fixtureName));
    f.close();
    app_.ui().openWith(chemin);
    app_.ui().clear();
    f_->CmdExtFichier->click();
  }
  QLabel* label(const char* nom) { return f_->findChild<QLabel*>(nom); }
  QListView* liste(const char* nom) { return f_->findChild<QListView*>(nom); }

  Separateur point_;
  testing_support::StartedApp app_;
  QTemporaryDir dir_;
  FrmDasValide* f_ = nullptr;
};

TEST_F(FenetreDas, OpensOnceFromTheMenuAndGivesItsItemBackWhenClosed) {
  EXPECT_EQ(f_->windowTitle(), "Validation Déclaration Annuelle des Salaires (D.A.S)");
  // 10785 twips wide, grown where the help texts need it; every caption fits.
  EXPECT_GE(f_->widthTwips(), 10785);
  app_.main().show();
  QApplication::processEvents();
  for (auto* l : f_->findChildren<QLabel*>())
    if (!l->wordWrap() && l->isVisibleTo(f_)) {
      EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
    }
  EXPECT_GE(f_->heightTwips(), 8565);
  EXPECT_FALSE(app_.main().item("wvalidate")->isEnabled());
  EXPECT_FALSE(f_->SSTab1->isEnabled());
  EXPECT_EQ(f_->SSTab1->count(), 3);
  EXPECT_EQ(f_->SSTab1->tabText(0), "Erreurs Rejet DAS");
  EXPECT_EQ(f_->SSTab1->tabText(1), "Erreurs / Lignes OK");
  EXPECT_EQ(f_->SSTab1->tabText(2), "Verification DACs");
  for (const char* nom : {"ListeO", "ListeN", "ListeNP", "ListeE", "ListeOok", "ListeNok", "ListeNPok", "ListeEok"}) {
    ASSERT_NE(liste(nom), nullptr) << nom;
    EXPECT_TRUE(liste(nom)->isHidden()) << nom;
  }
  EXPECT_EQ(label("Label4")->text(), "3° Onglet :" + QString(51, ' ') +
                                         "La Saisie de vos DACs de Juillet à Juin et leur Confrontation avec la DAS ");
  f_->cmdexit->click();
  EXPECT_TRUE(app_.main().item("wvalidate")->isEnabled());
}

TEST_F(FenetreDas, CancelledDialogSaysNoFileAndLeavesTheWindowEmptied) {
  app_.ui().openWith(std::nullopt);
  f_->CmdExtFichier->click();
  ASSERT_EQ(app_.ui().messages.size(), 1);
  EXPECT_EQ(app_.ui().messages[0].text, "Aucun fichier n'a été sélectionné !!!");
  EXPECT_EQ(app_.ui().messages[0].title, "DAS INFO");
  EXPECT_EQ(app_.ui().messages[0].icon, platform::Icon::None);
  EXPECT_FALSE(f_->SSTab1->isEnabled());
  EXPECT_EQ(label("LabelTot")->text(), "Mt Total Salaires Lignes :");
}

TEST_F(FenetreDas, ARunFillsListsLabelsAndTabsAndTheNextRunStartsAfresh) {
  extraire("das_short_line.txt");
  const QStringList boites = app_.ui().texts();
  // One box for the two incomplete lines, the summary and the verdict.
  ASSERT_EQ(boites.size(), 3);
  EXPECT_TRUE(boites[0].startsWith("Erreur format de données pour le salarié N° 801234567831\r"))
      << boites[0].toStdString();
  EXPECT_TRUE(
      boites.contains("Votre Das Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\r"
                      "Veuillez Corriger votre Fichier avant envoi, S.V.P!!!"));
  const auto& e = f_->derniereExecution();
  EXPECT_TRUE(f_->SSTab1->isEnabled());
  EXPECT_EQ(lignesDe(f_->ListeErrRejet), e.constats.rejets().textes());
  EXPECT_EQ(lignesDe(f_->ListeErrOK), e.constats.corriges().textes());
  EXPECT_EQ(lignesDe(liste("ListeO")).size(), e.constats.rejets().taille());
  EXPECT_EQ(lignesDe(liste("ListeO")).first(), "2");
  EXPECT_EQ(lignesDe(liste("ListeE")).first(), e.constats.rejets()[0].court);
  EXPECT_EQ(lignesDe(liste("ListeNPok")).size(), e.constats.corriges().taille());
  EXPECT_EQ(label("LabEmpl")->text(), "12345678");
  EXPECT_EQ(label("LabTotSalaires")->text(), "480 000.00");
  EXPECT_EQ(label("LabTotSalaries")->text(), "4");
  EXPECT_EQ(label("LabDAS2")->text(), "Total Lignes DAS = Entête DAS\nTotal Nb Salariés Lignes DAS > Entête DAS de  1");
  EXPECT_TRUE(label("LabDAS")->text().startsWith("Nbre Erreurs De Rejet : "));
  EXPECT_EQ(label("Lab07")->text(), "2009-07");
  EXPECT_TRUE(f_->CmdVerifier->isEnabled());

  // A clean file: every list empties, the tab stays enabled.
  extraire("das_v5_clean.txt");
  EXPECT_TRUE(lignesDe(f_->ListeErrRejet).isEmpty());
  EXPECT_TRUE(lignesDe(liste("ListeEok")).isEmpty());
  EXPECT_EQ(app_.ui().texts(), QStringList{validation::texteResume(0, 0)});

  // A refused file after a complete run: tabs stay enabled, totals go, the DAC check waits for a run.
  extraire("das_v5_clean.txt", "87654321_DAS_2010.txt");
  EXPECT_TRUE(f_->SSTab1->isEnabled());
  EXPECT_EQ(label("LabTotSalaires")->text(), "");
  EXPECT_EQ(label("LabDAS")->text(), "N° Employeur Deuxième Ligne différent du Nom du Fichier!!!");
  EXPECT_FALSE(f_->CmdVerifier->isEnabled());
}

// The lists read the run's own copy of the lines: deleting the file after the
// run changes no row. Each row's whole text is its tooltip. The copy goes
// with the next run and with the window.
TEST_F(FenetreDas, RowsStayTheRunsAfterTheFileGoesAndReadWholeInTheirTooltips) {
  QTemporaryDir temp;
  const QByteArray ancien = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  // Files open in the temporary folder (named or not: Linux may give the
  // copy no name at all).
  const auto copies = [&] {
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
      if (fd.symLinkTarget().startsWith(temp.path() + u'/')) ++n;
    return n;
  };
  extraire("das_short_line.txt");
  const QStringList rejets = f_->derniereExecution().constats.rejets().textes();
  ASSERT_FALSE(rejets.isEmpty());
  EXPECT_EQ(copies(), 1);
  ASSERT_TRUE(QFile::remove(dir_.filePath(kNom)));
  EXPECT_EQ(lignesDe(f_->ListeErrRejet), rejets);
  for (QListView* v : {f_->ListeErrRejet, liste("ListeE")}) {
    QAbstractItemModel* m = v->model();
    for (int i = 0; i < m->rowCount(); ++i) {
      const QString texte = m->index(i, 0).data().toString();
      EXPECT_EQ(m->index(i, 0).data(Qt::ToolTipRole).toString(),
                "<p style=\"white-space:pre-wrap\">" + texte.toHtmlEscaped() + "</p>");
    }
  }
  extraire("das_v5_clean.txt");
  EXPECT_EQ(copies(), 0);
  extraire("das_short_line.txt");
  EXPECT_EQ(copies(), 1);
  f_->close();
  EXPECT_EQ(copies(), 0);
  qputenv("TMPDIR", ancien);
}

// A file of `n` detail lines, each with its name empty (one rejection at least).
QByteArray lignesSansNom(int n) {
  QStringList champs = champsNational();
  champs[1] = "";
  return fichier(QStringList(n, ligne(champs)),
                 QStringLiteral("12345678;2010;1;%1;%2;").arg(qint64(240000) * n).arg(n));
}

// "Annuler" in the middle of a run: what was read is listed, a box and the
// message label say the file was not read to its end, no verdict is given.
TEST_F(FenetreDas, AStopInTheMiddleShowsWhatWasReadAndSaysSo) {
  const QString chemin = dir_.filePath(kNom);
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lignesSansNom(5000));
  }
  app_.ui().openWith(chemin);
  app_.ui().clear();
  app_.ui().stopProgressAt(2);
  f_->CmdExtFichier->click();
  ASSERT_TRUE(app_.ui().progressStopped);
  ASSERT_EQ(app_.ui().progressRequests.size(), 1);
  EXPECT_EQ(app_.ui().progressRequests[0].title, f_->windowTitle());
  const auto& e = f_->derniereExecution();
  EXPECT_EQ(e.issue, validation::Issue::Arretee);
  // Stopped when the 2,048th line was about to be read.
  EXPECT_EQ(e.nombreLignes, 2047);
  const qint32 rejets = e.constats.rejets().compte();
  ASSERT_GE(rejets, 2047);
  EXPECT_EQ(app_.ui().texts(), QStringList{validation::texteArret(kNom, 2047, rejets, e.constats.corriges().compte())});
  EXPECT_TRUE(app_.ui().texts()[0].contains("arrêtée à votre demande après 2047 ligne(s)"));
  EXPECT_TRUE(label("LabDAS")->text().contains(validation::texteArretLabel(2047)));
  EXPECT_EQ(label("LabTotSalaires")->text(), "");
  EXPECT_TRUE(f_->SSTab1->isEnabled());
  EXPECT_FALSE(f_->CmdVerifier->isEnabled());
  // The lists hold the lines read, and only those.
  EXPECT_EQ(f_->ListeErrRejet->model()->rowCount(), e.constats.rejets().taille());
  const QStringList numeros = lignesDe(liste("ListeO"));
  ASSERT_FALSE(numeros.isEmpty());
  EXPECT_EQ(numeros.first(), "1");
  EXPECT_EQ(numeros.last(), "2047");
  EXPECT_FALSE(validation::FormatDas().verdict(e).complet);

  // The next run, not stopped, reads the whole file.
  app_.ui().openWith(chemin);
  app_.ui().clear();
  f_->CmdExtFichier->click();
  EXPECT_EQ(f_->derniereExecution().issue, validation::Issue::Complete);
  EXPECT_EQ(f_->derniereExecution().nombreLignes, 5000);
  EXPECT_FALSE(app_.ui().progressStopped);
}

// The progress window of a run, stopped as a clerk would: Escape (sent to
// the window that has the keyboard), "Annuler", or closing it. Each stops
// the run early, with its one box.
TEST_F(FenetreDas, TheProgressWindowStopsTheRunOnEscapeAsOnAnnuler) {
  constexpr int kLignes = 100000;
  const QString chemin = dir_.filePath(kNom);
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lignesSansNom(kLignes));
  }
  app_.ui().useQtProgress();
  struct Cas {
    const char* nom;
    std::function<void(QWidget*)> arreter;
  };
  const Cas cas[] = {
      {"Escape", [](QWidget*) { QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape); }},
      {"Annuler",
       [](QWidget* p) { QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("CmdAnnuler")), Qt::LeftButton); }},
      {"closed", [](QWidget* p) { p->close(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Stops once the window is up and has the keyboard: the timer runs while
    // the run lets the program's events through, and slows the run until
    // then, as a slow machine would (the window waits a moment to open).
    int arrets = 0;
    QTimer guet;
    guet.setInterval(20);
    QObject::connect(&guet, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Progression") && w->isVisible() &&
            QGuiApplication::focusWindow() == w->windowHandle()) {
          if (arrets++ == 0) c.arreter(w);
          return;
        }
      QTest::qSleep(150);
    });
    guet.start();
    app_.ui().openWith(chemin);
    app_.ui().clear();
    f_->CmdExtFichier->click();
    guet.stop();
    EXPECT_GE(arrets, 1);
    const auto& e = f_->derniereExecution();
    EXPECT_EQ(e.issue, validation::Issue::Arretee);
    EXPECT_GT(e.nombreLignes, 0);
    EXPECT_LT(e.nombreLignes, kLignes);
    EXPECT_EQ(app_.ui().texts(), QStringList{validation::texteArret(kNom, e.nombreLignes, e.constats.rejets().compte(),
                                                                    e.constats.corriges().compte())});
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(w->objectName() == QStringLiteral("Progression") && w->isVisible());
  }
}

// A long list is shown through the run's findings: the view has one row a
// finding and, scrolled anywhere, shows that finding's text.
TEST_F(FenetreDas, ALongListShowsTheRightRows) {
  const QString chemin = dir_.filePath(kNom);
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lignesSansNom(20000));
  }
  app_.ui().openWith(chemin);
  f_->CmdExtFichier->click();
  const auto& rejets = f_->derniereExecution().constats.rejets();
  ASSERT_GE(rejets.taille(), 20000);
  auto* vue = qobject_cast<platform::UniformListView*>(f_->ListeErrRejet);
  ASSERT_NE(vue, nullptr);
  f_->window()->show();
  f_->show();
  f_->SSTab1->setCurrentIndex(0);
  QCoreApplication::processEvents();
  ASSERT_TRUE(vue->isVisible());
  EXPECT_EQ(vue->model()->rowCount(), rejets.taille());
  for (const int rang : {0, 12345, int(rejets.taille()) - 1}) {
    vue->scrollTo(vue->model()->index(rang, 0), QAbstractItemView::PositionAtTop);
    const QModelIndex haut = vue->indexAt(QPoint(2, 1));
    ASSERT_TRUE(haut.isValid()) << rang;
    EXPECT_EQ(haut.row(), vue->topRow()) << rang;
    EXPECT_EQ(haut.data().toString(), rejets[haut.row()].texte.complet()) << rang;
  }
  EXPECT_EQ(vue->topRow(), int(rejets.taille()) - vue->rowsShown());
}

TEST_F(FenetreDas, PrintButtonsPrintTheirListOrNothing) {
  extraire("das_tolerated_only.txt");
  // No corrected anomaly: "Imprimer Modifications" does nothing at all.
  app_.ui().clear();
  f_->CmdImprimerOK->click();
  EXPECT_TRUE(app_.ui().messages.isEmpty());
  // The rejections go through the print dialog, into the file chosen there.
  const QString choisi = dir_.filePath("choisi.pdf");
  app_.ui().printWith(platform::PrintChoice{{}, choisi, 1});
  f_->CmdImprimer->click();
  EXPECT_EQ(app_.ui().printDialogs, 1);
  EXPECT_TRUE(QFile::exists(choisi));
  EXPECT_TRUE(app_.ui().messages.isEmpty());
  // The PDF button beside it asks for its file; the context menu offers the same.
  const QString pdf = dir_.filePath("rejets.pdf");
  app_.ui().saveWith(pdf);
  f_->findChild<QPushButton*>("CmdPdf")->click();
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(app_.ui().printDialogs, 1);
  EXPECT_NE(f_->CmdImprimer->findChild<QAction*>("CmdImprimer_Pdf"), nullptr);
  EXPECT_NE(f_->CmdImprimer->findChild<QAction*>("CmdImprimer_Apercu"), nullptr);
  for (const char* nom : {"CmdApercu", "CmdPdf", "CmdApercuOK", "CmdPdfOK"})
    EXPECT_NE(f_->findChild<QPushButton*>(nom), nullptr) << nom;
  EXPECT_EQ(f_->findChild<QPushButton*>("CmdApercu")->text(), "Aperçu avant impression");
  EXPECT_EQ(f_->findChild<QPushButton*>("CmdPdfOK")->text(), "Enregistrer en PDF...");
  // The preview opens without a print dialog.
  f_->findChild<QPushButton*>("CmdApercu")->click();
  EXPECT_EQ(app_.ui().printDialogs, 1);
  for (QPrintPreviewDialog* apercu : f_->findChildren<QPrintPreviewDialog*>()) apercu->close();
}

TEST_F(FenetreDas, DacTabTotalsTheBoxesAndComparesWithTheDasTotal) {
  extraire("das_v5_clean.txt");
  f_->boite("07")->setText("1 500.50");
  f_->quitterBoite(f_->boite("07"));
  EXPECT_EQ(f_->boite("07")->text(), "1500.5");
  f_->boite("08")->setText("12abc");
  f_->quitterBoite(f_->boite("08"));
  EXPECT_EQ(f_->boite("08")->text(), "12");
  f_->boite("09")->setText("");
  f_->quitterBoite(f_->boite("09"));
  EXPECT_EQ(f_->boite("09")->text(), "0");
  EXPECT_EQ(f_->LabSommeDAC->text(), "1512.5");
  app_.ui().clear();
  f_->boite("T1")->setText("-3");
  f_->quitterBoite(f_->boite("T1"));
  EXPECT_EQ(app_.ui().texts(), QStringList{"Veuillez Saisir un Montant Correct S.V.P!!!"});
  EXPECT_EQ(app_.ui().messages[0].title, "DAS");
  EXPECT_EQ(f_->boite("T1")->text(), "");
  EXPECT_EQ(f_->LabSommeDAC->text(), "1512.5");

  app_.ui().clear();
  f_->CmdVerifier->click();
  EXPECT_EQ(app_.ui().texts(), QStringList{"Montant DAS Annuelle Supérieur du Total DACs"});
  EXPECT_EQ(f_->LabDAS3->text(), "Montant DAS Annuelle Supérieur au Total DACs\nDe :  478488");

  // A new run empties the boxes and the total.
  extraire("das_v5_clean.txt");
  EXPECT_EQ(f_->boite("07")->text(), "");
  EXPECT_EQ(f_->LabSommeDAC->text(), "");
  EXPECT_EQ(f_->LabDAS3->text(), "");
}

struct Comparaison {
  const char* cas;
  const char* das;
  std::array<const char*, 16> boites;  // 01 02 03 T1 04 05 06 T2 07 08 09 T3 10 11 12 T4
  const char* boite;
  platform::Icon icone;
  const char* label;
};
void PrintTo(const Comparaison& c, std::ostream* os) { *os << c.cas; }

class DasDacs : public testing::TestWithParam<Comparaison> {};

TEST_P(DasDacs, Comparison) {
  Separateur point;
  const Comparaison& c = GetParam();
  std::array<QString, 16> b;
  for (size_t i = 0; i < 16; ++i) b[i] = QString::fromUtf8(c.boites[i]);
  const validation::Verification v =
      validation::verifierDasDacs(QString::fromUtf8(c.das), validation::Somme_DACs(b), b);
  EXPECT_EQ(v.boite.texte, QString::fromUtf8(c.boite));
  EXPECT_EQ(v.boite.titre, "DAS");
  EXPECT_EQ(v.boite.icone, c.icone);
  EXPECT_EQ(v.labDAS3, QString::fromUtf8(c.label));
}

using I = platform::Icon;
INSTANTIATE_TEST_SUITE_P(
    Cas, DasDacs,
    testing::Values(
        Comparaison{"all_empty_equal",
                    ".00",
                    {},
                    "Montant DAS Annuelle Egal au Total DACs",
                    I::Information,
                    "Montant DAS Annuelle Egal au Total DACs"},
        Comparaison{"quarter_with_zero_months",
                    "300.00",
                    {"0", "0", "0", "300", "", "", "", "", "", "", "", "", "", "", "", ""},
                    "Montant DAS Annuelle Egal au Total DACs",
                    I::Information,
                    "Montant DAS Annuelle Egal au Total DACs"},
        Comparaison{"t1_conflict",
                    "1.00",
                    {"", "100", "", "300", "", "", "", "", "", "", "", "", "", "", "", ""},
                    "Vous Avez Saisi Pour Le(s) Trimestre(s)   T1\rLa Période Trimestrielle + Mensuelle(s) !!!\r"
                    "Veuillez Corriger l'Erreur S.V.P !!!",
                    I::Warning,
                    ""},
        Comparaison{"t3_and_t1_conflict",
                    "1.00",
                    {"5", "", "", "300", "", "", "", "", "1", "", "", "3", "", "", "", ""},
                    "Vous Avez Saisi Pour Le(s) Trimestre(s) T3  T1\rLa Période Trimestrielle + Mensuelle(s) !!!\r"
                    "Veuillez Corriger l'Erreur S.V.P !!!",
                    I::Warning,
                    ""},
        Comparaison{"das_above_by_a_double_difference",
                    "1 000.00",
                    {"999.9", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                    "Montant DAS Annuelle Supérieur du Total DACs",
                    I::Warning,
                    "Montant DAS Annuelle Supérieur au Total DACs\nDe :  0.100000000000023"},
        Comparaison{"das_below",
                    "1 000.00",
                    {"1000.001", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                    "Montant DAS Annuelle Inférieur au Total DACs",
                    I::Warning,
                    "Montant DAS Annuelle Inférieur au Total DACs\nDe :  0.000999999999976353"}),
    [](const testing::TestParamInfo<Comparaison>& i) { return std::string(i.param.cas); });

TEST(DasDacsBoite, LeavingABoxNormalisesOrRefuses) {
  Separateur point;
  EXPECT_EQ(validation::quitterBoite("1 500.50").texte.value_or("?"), "1500.5");
  EXPECT_EQ(validation::quitterBoite("1500,75").texte.value_or("?"), "1500");
  EXPECT_EQ(validation::quitterBoite("").texte.value_or("?"), "0");
  EXPECT_TRUE(validation::quitterBoite("-3").refus.has_value());
  EXPECT_TRUE(validation::quitterBoite("1E400").refus.has_value());
}

TEST(DasDacsBoite, UnderACommaLocaleTheBoxesKeepTheirDecimals) {
  Separateur virgule(u',');
  const auto s = validation::quitterBoite("1500,75");
  EXPECT_EQ(s.texte.value_or("?"), "1500,75");
  EXPECT_EQ(validation::quitterBoite(*s.texte).texte.value_or("?"), "1500,75");
  std::array<QString, 16> b;
  b[0] = "1500,75";
  b[1] = "0,25";
  EXPECT_EQ(validation::Somme_DACs(b), "1501");
  EXPECT_EQ(validation::verifierDasDacs("1 501,00", "1501", b).labDAS3, "Montant DAS Annuelle Egal au Total DACs");
}

}  // namespace
