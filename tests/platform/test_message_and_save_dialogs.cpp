// The real Qt dialogs of the UI service: a message box with a details part,
// and the save dialog, which drops the trailing dots and blanks of a typed
// name before it adds its default suffix.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "platform/ui_service.h"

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
