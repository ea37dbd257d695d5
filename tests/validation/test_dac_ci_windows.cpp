// The DAC and CI validation windows: opened from their menu items, a run
// shown in its boxes, lists, labels and tabs, dark-red totals, the print
// buttons with the window's own titles.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include "common/impression.h"
#include "support/started_app.h"
#include "validation/frm_dac_valide.h"
#include "validation/frm_file_ci.h"
#include "validation/test_dac_ci_support.h"

using namespace dacci_test;

namespace {

// Reads the text in column 0 of every row of the view's model, in row order, so a list's contents
// compare as a QStringList.
QStringList lignesDe(QListView* v) {
  QStringList r;
  for (int i = 0; i < v->model()->rowCount(); ++i) r << v->model()->index(i, 0).data().toString();
  return r;
}

// Members are built in order, so the '.' separator is pinned before the application starts and
// released only after it is torn down. The temporary directory holds the files each run opens.
class Fenetres : public testing::Test {
 protected:
  // Opens the window of a menu item.
  validation::FrmValidation* ouvrir(const char* item, const char* nom) {
    // The menu item opens the window, which is then found by object name; the cast gives null for
    // anything that is not a validation window, and every caller asserts against that.
    app_.main().item(item)->trigger();
    return qobject_cast<validation::FrmValidation*>(app_.main().fenetre(nom));
  }
  // Writes the bytes under a name and runs "Extraire Fichier" on it.
  void extraire(validation::FrmValidation* f, const QByteArray& octets, const QString& nom) {
    // The file keeps the exact name given, because the run compares it with the header: the
    // refused DAC case differs only in the employer number of its name.
    const QString chemin = dir_.filePath(nom);
    QFile fichier(chemin);
    // A fatal assertion here returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(octets);
    fichier.close();
    // The open dialog will return this path. The recorded boxes are cleared so that texts()
    // afterwards holds only this run's boxes.
    app_.ui().openWith(chemin);
    app_.ui().clear();
    f->CmdExtFichier->click();
  }
  static QLabel* label(QWidget* f, const char* nom) { return f->findChild<QLabel*>(nom); }

  Separateur point_{u'.'};
  testing_support::StartedApp app_;
  QTemporaryDir dir_;
};

// For both windows, this checks the title, the size in twips, two tabs that stay disabled before
// any run, and the header and message labels. It also checks that the menu item is disabled while
// the window is open and enabled again once it exits.
TEST_F(Fenetres, EachOpensOnceFromItsMenuItemAndGivesItBack) {
  struct Cas {
    const char* item;
    const char* nom;
    QString titre;
    QString onglet;
    QStringList entetes;
    QString messages;
  } cas[] = {
      {"wValideDac",
       "FrmDacValide",
       "Validation Déclaration Nominative",
       "Erreurs Rejet DAC",
       {"LabEmpl", "LabAnn", "LabSalDAC", "LabNbDAC", "LabNbDACReel", "LabNumDAC"},
       "LabDAC"},
      {"wValidListNom",
       "FrmFileCI",
       "Validation Fichier Liste Nominative \"Chômage Intempèries\"",
       "Erreurs Rejet Liste Nominative",
       {"LabEmpl", "LabRef", "LabDateArret", "LabDateReprise", "LabMtIndemnise", "LabEffectif", "LabChg26", "LabCh1221",
        "LabChg0375", "LabNCompte", "LanBanque"},
       "LabDAS"},
  };
  for (const Cas& c : cas) {
    auto* f = ouvrir(c.item, c.nom);
    ASSERT_NE(f, nullptr) << c.nom;
    EXPECT_EQ(f->windowTitle(), c.titre);
    EXPECT_EQ(f->widthTwips(), 10785);
    EXPECT_EQ(f->heightTwips(), 8565);
    // The DAC item is hidden, which also greys it: show it to read its state.
    QAction* item = app_.main().item(c.item);
    item->setVisible(true);
    // The item stays disabled while its window is open.
    EXPECT_FALSE(item->isEnabled()) << c.nom;
    EXPECT_FALSE(f->SSTab1->isEnabled());
    EXPECT_EQ(f->SSTab1->count(), 2) << c.nom;
    EXPECT_EQ(f->SSTab1->tabText(0), c.onglet);
    EXPECT_EQ(f->SSTab1->tabText(1), "Erreurs / Lignes OK");
    for (const QString& e : c.entetes) EXPECT_NE(label(f, qPrintable(e)), nullptr) << c.nom << e.toStdString();
    EXPECT_NE(label(f, qPrintable(c.messages)), nullptr) << c.nom;
    EXPECT_EQ(f->findChild<QLabel*>("Label4"), nullptr) << c.nom;
    f->cmdexit->click();
    EXPECT_TRUE(item->isEnabled()) << c.nom;
  }
}

TEST_F(Fenetres, DacRunShownAndTheNextRunStartsAfresh) {
  auto* f = ouvrir("wValideDac", "FrmDacValide");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(label(f, "LabelTotNbSal")->text(), "Nb Total Employés:");
  QStringList champs = champsDac();
  champs[6] = "0100";
  champs[20] = "0123456789";
  extraire(f, fichierDac({ligne(champs), ligne(champsDac())}, "12345678;2024T1;1;60000;3;2;"), kNomDac);
  EXPECT_EQ(app_.ui().texts(),
            QStringList({"Extraction Terminée avec Nombre Erreurs : \r  - De Rejet : 1\r  - Sans Incidence : 1"}));
  EXPECT_TRUE(f->SSTab1->isEnabled());
  EXPECT_EQ(lignesDe(f->ListeErrRejet),
            QStringList({"Ligne N°:1  -  N° SS: 851234567826  -  Commune naissance : 0100 Incorrecte "}));
  EXPECT_EQ(lignesDe(f->findChild<QListView*>("ListeNP")), QStringList({"0100"}));
  EXPECT_EQ(lignesDe(f->findChild<QListView*>("ListeEok")), QStringList({"Telephone = 0123456789 est incorrecte"}));
  EXPECT_EQ(label(f, "LabAnn")->text(), "2024T1");
  EXPECT_EQ(label(f, "LabTotSalaires")->text(), "60 000.00");
  EXPECT_EQ(label(f, "LabelTotNbSal")->text(), "Nb Total employés :");
  EXPECT_EQ(label(f, "LabDAC2")->text(),
            "Total Lignes DAC = Entête DAC\nTotal Nb Salariés Lignes DAC < Entête DAC de  -1");
  EXPECT_EQ(label(f, "LabDAC")->text(), "Nbre Erreurs De Rejet : 1 ,  Sans Incidence : 1\n");

  // A refused file: the lists empty, the tabs stay enabled.
  extraire(f, fichierDac({ligne(champs)}), "87654321_DAC_NOMINATIVE_2024T1.txt");
  // The second file's name gives employer 87654321 while its header says 12345678. The refusal
  // empties the lists and clears LabAnn, but the tabs enabled by the first run stay enabled.
  EXPECT_TRUE(lignesDe(f->ListeErrRejet).isEmpty());
  EXPECT_TRUE(lignesDe(f->findChild<QListView*>("ListeEok")).isEmpty());
  EXPECT_TRUE(f->SSTab1->isEnabled());
  EXPECT_EQ(label(f, "LabAnn")->text(), "");
  EXPECT_EQ(label(f, "LabDAC")->text(), "N° Employeur Deuxième Ligne différent du Nom du Fichier!!!");
  EXPECT_EQ(app_.ui().messages[0].title, "DAC INFO");
}

TEST_F(Fenetres, CiRunShowsTheHeaderAndDarkRedTotals) {
  auto* f = ouvrir("wValidListNom", "FrmFileCI");
  ASSERT_NE(f, nullptr);
  // With no file chosen, the run only says so, under "DAS INFO", and the header labels keep their
  // initial texts.
  app_.ui().openWith(std::nullopt);
  f->CmdExtFichier->click();
  EXPECT_EQ(app_.ui().texts(), QStringList({"Aucun fichier n'a été sélectionné !!!"}));
  EXPECT_EQ(app_.ui().messages[0].title, "DAS INFO");
  EXPECT_EQ(label(f, "LabDateArret")->text(), "__/__/___");
  EXPECT_EQ(label(f, "LabDateReprise")->text(), "__/__/____");
  EXPECT_EQ(label(f, "LabChg26")->text(), "0");

  // The header alone is faulty here: two rejections, nothing in ListeO, and totals shown in dark
  // red.
  extraire(f, octetsFixture("ci_header_faults_only.txt"), kNomCi);
  const QStringList boites = app_.ui().texts();
  // The header's findings, the summary, then the verdict that returns the file.
  ASSERT_EQ(boites.size(), 5);
  // The first box is the critical rejection notice, and the second is a warning on the employee's
  // 0.375% charge.
  EXPECT_EQ(app_.ui().messages[0].title, "Votre Fichier de déclaration liste nominative sera rejeté !");
  EXPECT_EQ(app_.ui().messages[0].icon, platform::Icon::Critical);
  EXPECT_EQ(app_.ui().messages[1].text, "le montant des charges CI part salarié 0.375% est incorrecte");
  EXPECT_EQ(app_.ui().messages[1].icon, platform::Icon::Warning);
  EXPECT_EQ(lignesDe(f->ListeErrRejet).size(), 2);
  EXPECT_TRUE(lignesDe(f->findChild<QListView*>("ListeO")).isEmpty());
  EXPECT_EQ(label(f, "LabMtIndemnise")->text(), "1 200.00");
  EXPECT_EQ(label(f, "LabTotSalaires")->text(), "600");
  EXPECT_EQ(label(f, "LabTotSalaires")->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  EXPECT_EQ(label(f, "LabEffectif")->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  EXPECT_TRUE(f->SSTab1->isEnabled());

  // A clean file: the totals take the window's text colour again.
  extraire(f, octetsFixture("ci_v3_clean.txt"), kNomCi);
  // A clean run afterwards takes the colour off and empties LabDAS2, so nothing carries over from
  // the faulty run.
  EXPECT_NE(label(f, "LabTotSalaires")->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  EXPECT_EQ(label(f, "LabDAS2")->text(), "");
}

TEST_F(Fenetres, PrintButtonsUseTheWindowsTitles) {
  struct Cas {
    const char* item;
    const char* nom;
    QByteArray octets;
    QString fichier;
    QString titre;
  };
  // Each case has one rejection and no corrected anomaly: a DAC birth commune of "0100", and a CI
  // record with an empty profession.
  QStringList dac = champsDac();
  dac[6] = "0100";
  QStringList ci = champsCi();
  ci[4] = "";
  const Cas cas[] = {
      {"wValideDac", "FrmDacValide", fichierDac({ligne(dac)}), kNomDac,
       "LISTE DES ERREURS DE REJET DAC EMPLOYEUR N° 12345678 - ANNEE 2024T1"},
      {"wValidListNom", "FrmFileCI", fichierCi("3.0", {ci.join(u';') + u';'}), kNomCi,
       "LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2024"},
  };
  for (const Cas& c : cas) {
    auto* f = ouvrir(c.item, c.nom);
    ASSERT_NE(f, nullptr);
    extraire(f, c.octets, c.fichier);
    // No corrected anomaly: nothing at all.
    app_.ui().clear();
    f->CmdImprimerOK->click();
    EXPECT_TRUE(app_.ui().messages.isEmpty()) << c.nom;
    // A cancelled print dialog is silent.
    app_.ui().printWith(std::nullopt);
    f->CmdImprimer->click();
    EXPECT_TRUE(app_.ui().messages.isEmpty()) << c.nom;
    // The print dialog's PDF file, and the PDF button's, get the rejections.
    const QString choisi = dir_.filePath(QString(c.nom) + "_choisi.pdf");
    // The dialog now returns a choice whose output file is choisi, and the click must write that
    // file.
    app_.ui().printWith(platform::PrintChoice{{}, choisi, 1});
    f->CmdImprimer->click();
    EXPECT_TRUE(QFile::exists(choisi)) << c.nom;
    const QString pdf = dir_.filePath(QString(c.nom) + ".pdf");
    // Sets the path the save dialog returns for the PDF button.
    app_.ui().saveWith(pdf);
    f->findChild<QPushButton*>("CmdPdf")->click();
    EXPECT_TRUE(QFile::exists(pdf)) << c.nom;
    EXPECT_TRUE(app_.ui().messages.isEmpty()) << c.nom;
    // The printed lines are rebuilt from the last run's rejections with the window's rejection
    // title, employer and year or period. One line must hold a tab followed by the full title,
    // which reads "DAC" with "2024T1" for one window and "DAS" with "2024" for the other.
    EXPECT_TRUE(validation::lignesImpression(
                    f->derniereExecution().constats.rejets(),
                    {f->reglages().titreRejet, f->derniereExecution().employeur, f->derniereExecution().anneeOuPeriode},
                    1)
                    .contains("\t" + c.titre))
        << c.nom;
    f->cmdexit->click();
  }
}

// The preview windows open now.
int apercus() {
  // Counts preview dialogs among the top-level widgets whether they are shown or not, so a closed
  // one still counts until it is deleted.
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QPrintPreviewDialog*>(w) ? 1 : 0;
  return n;
}
// Runs what Qt has queued, then deletes what was closed.
void laisserQtFinir() {
  // Queued events run first. The posted DeferredDelete events are then sent, so widgets scheduled
  // for deletion are gone before the next count, and a last pass handles whatever that deletion
  // posted.
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}
void fermerApercus() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QPrintPreviewDialog*>(w)) d->close();
  laisserQtFinir();
}

// "Annuler" while the preview of a window's rejections draws its pages: the
// preview closes, « Aperçu arrêté » is said once, the window and its lists
// are as they were, and the next preview opens.
TEST_F(Fenetres, APreviewStoppedWhileItDrawsItsPagesSaysSoOnceAndLeavesTheWindowAsItWas) {
  QStringList dac = champsDac();
  dac[6] = "0100";
  QStringList ci = champsCi();
  ci[4] = "";
  // A version 5.0 DAS file for 2010 with 150 detail lines, plus as many copies of the faulty DAC
  // and CI lines, so each window lists at least 150 rejections and its preview has a page 2.
  QStringList das{"DAS VELMORANT VER 5.0", "12345678;2010;1;480000;3;"}, lignesDac, lignesCi;
  for (int i = 0; i < 150; ++i) {
    das << "801234567831;BENALI;KARIM;M;15/03/1980;";
    lignesDac << ligne(dac);
    lignesCi << ligne(ci);
  }
  struct Cas {
    const char* item;
    const char* nom;
    QByteArray octets;
    QString fichier;
  };
  const Cas cas[] = {
      {"wvalidate", "FrmDasValide", fichier(das), "12345678_DAS_2010.txt"},
      {"wValideDac", "FrmDacValide", fichierDac(lignesDac), kNomDac},
      {"wValidListNom", "FrmFileCI", fichierCi("3.0", lignesCi), kNomCi},
  };
  for (const Cas& c : cas) {
    auto* f = ouvrir(c.item, c.nom);
    ASSERT_NE(f, nullptr) << c.nom;
    extraire(f, c.octets, c.fichier);
    auto* apercu = f->findChild<QPushButton*>("CmdApercu");
    ASSERT_NE(apercu, nullptr) << c.nom;
    const QStringList rejets = lignesDe(f->ListeErrRejet);
    const bool visible = f->isVisible();
    ASSERT_GE(rejets.size(), 150) << c.nom;
    // The progress window's updates as the preview is made and drawn.
    app_.ui().clear();
    apercu->click();
    ASSERT_EQ(apercus(), 1) << c.nom;
    fermerApercus();
    // A first, uninterrupted preview records the progress texts, and the update for drawing page 2
    // is found among them. It must follow earlier updates, hence index above 0.
    const int dessin = int(app_.ui().progressTexts.indexOf(QRegularExpression("^Impression de la page 2 sur \\d+$")));
    ASSERT_GT(dessin, 0) << c.nom << ": " << app_.ui().progressTexts.join('|').toStdString();

    app_.ui().clear();
    // The stop is set one position past the page-2 update, so it falls while pages are being
    // drawn, not while the preview is built.
    app_.ui().stopProgressAt(dessin + 1);
    apercu->click();
    laisserQtFinir();
    EXPECT_TRUE(app_.ui().progressStopped) << c.nom;
    // The stop is reported in exactly one box.
    EXPECT_EQ(app_.ui().texts(), QStringList{common::kApercuArrete}) << c.nom;
    EXPECT_EQ(apercus(), 0) << c.nom;
    // The window is still the one registered under its name, not unloaded, with its visibility,
    // enabled tabs and rejection list as they were before the preview.
    EXPECT_EQ(app_.main().fenetre(c.nom), f) << c.nom;
    EXPECT_FALSE(f->isUnloaded()) << c.nom;
    EXPECT_EQ(f->isVisible(), visible) << c.nom;
    EXPECT_TRUE(f->SSTab1->isEnabled()) << c.nom;
    EXPECT_EQ(lignesDe(f->ListeErrRejet), rejets) << c.nom;

    app_.ui().clear();
    // A third preview after the stop opens normally and raises no message.
    apercu->click();
    EXPECT_EQ(apercus(), 1) << c.nom;
    EXPECT_TRUE(app_.ui().messages.isEmpty()) << c.nom;
    fermerApercus();
    f->cmdexit->click();
  }
}

}  // namespace
