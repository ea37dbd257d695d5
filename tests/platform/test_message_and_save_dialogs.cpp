// The real Qt dialogs of the UI service: a message box with a details part,
// and the save dialog, which drops the trailing dots and blanks of a typed
// name before it adds its default suffix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cerrno>
#include <functional>

#include "platform/print_page.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"
#include "support/scripted_ui.h"

namespace {

// Runs `faire` on the first modal dialog of type T once it is shown.
template <typename T>
void quandOuvert(std::function<void(T*)> faire) {
  auto* minuterie = new QTimer;
  minuterie->setInterval(10);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, faire] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
      minuterie->stop();
      minuterie->deleteLater();
      faire(d);
    }
  });
  minuterie->start();
}

}  // namespace

TEST(MessageBoxDetails, TheDetailsPartHoldsEveryLine) {
  platform::MessageRequest r{QStringLiteral("Le contrôle refuse 7 lignes."), QStringLiteral("Titre"),
                             platform::Icon::Warning, platform::Buttons::Ok, 1};
  r.details = QStringLiteral("Ligne 1\r\nLigne 2\r\nLigne 7");
  const auto box = platform::buildMessageBox(r, nullptr);
  EXPECT_EQ(box->detailedText(), QStringLiteral("Ligne 1\nLigne 2\nLigne 7"));
  // The button that opens it, in French.
  bool bouton = false;
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == QMessageBox::ActionRole) {
      bouton = true;
      EXPECT_TRUE(b->text().contains(QStringLiteral("détails"), Qt::CaseInsensitive)) << b->text().toStdString();
    }
  EXPECT_TRUE(bouton);

  platform::MessageRequest sans{QStringLiteral("Texte"), QStringLiteral("Titre")};
  EXPECT_TRUE(platform::buildMessageBox(sans, nullptr)->detailedText().isEmpty());
}

// "Enregistrer en PDF..." over a file in a folder the clerk may not write
// into: the real save dialog refuses it with the box the print would give,
// naming the file and the cause, and stays open; it never asks whether to
// replace the file. The older file stays as it was.
TEST(SaveDialog, AnUnwritableFolderIsRefusedBeforeReplacingIsAsked) {
  // The save dialog is Qt's; the boxes are recorded.
  class SaveQt : public testing_support::ScriptedUi {
   public:
    std::optional<QString> saveFile(const platform::FileRequest& r) override { return qt.saveFile(r); }
    platform::QtUiService qt;
  };
  SaveQt ui;
  platform::UiService::install(&ui);
  QTemporaryDir dossier;
  const QString pdf = dossier.filePath(QStringLiteral("liste.pdf"));
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 ancienne\n");
  }
  // Read-only (as root, only an immutable folder refuses).
  const bool racine = geteuid() == 0;
  const bool protege = racine ? QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dossier.path()}) == 0
                              : QFile::setPermissions(dossier.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  if (!protege) {
    platform::UiService::install(nullptr);
    GTEST_SKIP() << "the folder cannot be made read-only";
  }
  platform::print::Document document;
  document.title = QStringLiteral("liste");
  document.newPage().add(platform::print::Text{0, 0, QStringLiteral("Ligne"), {}});
  platform::print::DocumentPages pages(document);
  platform::FileRequest demande;
  demande.title = QStringLiteral("Enregistrer la liste en PDF");
  demande.filter = QStringLiteral("Fichiers PDF (*.pdf)");
  demande.directory = dossier.path();
  demande.defaultSuffix = QStringLiteral("pdf");
  int remplacer = 0;
  bool resteOuvert = false;
  quandOuvert<QFileDialog>([&](QFileDialog* d) {
    // Qt's question to replace the file, should it come, is counted and declined.
    auto* question = new QTimer(d);
    QObject::connect(question, &QTimer::timeout, [&remplacer] {
      if (auto* q = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++remplacer;
        q->reject();
      }
    });
    question->start(10);
    auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nom, nullptr);
    nom->setText(QStringLiteral("liste"));
    QTest::keyClick(nom, Qt::Key_Return);
    resteOuvert = d->isVisible();
    d->reject();
  });
  int stops = 0;
  QStringList echecs;
  EXPECT_FALSE(platform::print::saveAsPdf(pages, demande, QStringLiteral("Impression"),
                                          {[&](const QString& e) { echecs << e; }, [&] { ++stops; }}));
  if (racine)
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dossier.path()});
  else
    QFile::setPermissions(dossier.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  platform::UiService::install(nullptr);
  platform::rememberPdfFile(QString());
  EXPECT_EQ(remplacer, 0);
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(echecs, QStringList{platform::fileWriteError(pdf, racine ? EPERM : EACCES)});
  EXPECT_EQ(stops, 0);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "%PDF-1.4 ancienne\n");
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.pdf")});
}

// "12345678_DAS_2010." typed in the real dialog gives "12345678_DAS_2010.txt".
TEST(SaveDialog, TrailingDotsAndBlanksGoBeforeTheSuffix) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  platform::QtUiService service;
  for (const char* tape :
       {"12345678_DAS_2010.", "12345678_DAS_2010 ..", "12345678_DAS_2010", "12345678_DAS_2010.txt "}) {
    platform::FileRequest demande;
    demande.title = QStringLiteral("Enregistrer sous");
    demande.fileName = QStringLiteral("12345678_DAS_2010.txt");
    demande.filter = QStringLiteral("Fichiers texte (*.txt)");
    demande.directory = dossier.path();
    demande.defaultSuffix = QStringLiteral("txt");
    quandOuvert<QFileDialog>([tape](QFileDialog* d) {
      auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(nom, nullptr);
      nom->setText(QString::fromLatin1(tape));
      QTest::keyClick(nom, Qt::Key_Return);
    });
    const std::optional<QString> chemin = service.saveFile(demande);
    ASSERT_TRUE(chemin.has_value()) << tape;
    EXPECT_EQ(QDir::cleanPath(*chemin), QDir(dossier.path()).filePath(QStringLiteral("12345678_DAS_2010.txt"))) << tape;
  }
}

// A box asked while a dialog is being answered stands above that dialog
// (its parent), whichever window the system calls active.
TEST(MessageBoxParent, ABoxStandsAboveTheDialogBeingAnswered) {
  QWidget fenetre;
  fenetre.show();
  QDialog dialogue(&fenetre);
  dialogue.setWindowModality(Qt::ApplicationModal);
  dialogue.show();
  // The system may keep another window active meanwhile.
  QApplication::setActiveWindow(&fenetre);
  ASSERT_EQ(QApplication::activeWindow(), &fenetre);
  QWidget* parent = nullptr;
  quandOuvert<QMessageBox>([&](QMessageBox* boite) {
    parent = boite->parentWidget();
    boite->button(QMessageBox::No)->click();
  });
  platform::QtUiService qt;
  const platform::Answer reponse =
      qt.message({QStringLiteral("Le fichier « liste.pdf » existe déjà."), QStringLiteral("Imprimer"),
                  platform::Icon::Question, platform::Buttons::YesNo, 2});
  EXPECT_EQ(reponse, platform::Answer::No);
  EXPECT_EQ(parent, &dialogue);
}
