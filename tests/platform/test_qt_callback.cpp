// Code of ours that Qt calls back: what it throws never goes up through Qt.
// Kept for the code waiting below Qt, which gets it once Qt has returned;
// told once, after, when nobody waits; a preview stopped while Qt draws its
// pages closes, and the stop goes on up from where the preview was opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTimer>
#include <stdexcept>

#include "platform/long_work.h"
#include "platform/print_page.h"
#include "platform/qt_callback.h"
#include "support/scripted_ui.h"

namespace {

namespace pp = platform::print;

// Runs what Qt has queued, then deletes what was closed.
void laisserQtFinir() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

int apercusOuverts() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QPrintPreviewDialog*>(w) ? 1 : 0;
  return n;
}

// Under a call into Qt, the first failure of Qt's callbacks is kept (the
// callbacks after it do not run) and goes on up once, after Qt returned.
TEST(QtCallback, AFailureIsKeptForTheCodeBelowQtAndTheNextCallbacksDoNotRun) {
  QStringList ran;
  QTimer::singleShot(0, qApp, platform::callback([&] {
                       ran << "premier";
                       throw std::runtime_error("page illisible");
                     }));
  QTimer::singleShot(0, qApp, platform::callback([&] { ran << "second"; }));
  platform::QtCall qt;
  QApplication::processEvents();
  EXPECT_EQ(ran, QStringList{"premier"});
  EXPECT_TRUE(qt.failed());
  try {
    qt.rethrow();
    ADD_FAILURE() << "nothing went on up";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "page illisible");
  }
  EXPECT_NO_THROW(qt.rethrow());
}

// With nobody waiting, a failure is told once through the failure report,
// after the callback has returned to Qt; a stop is told by nobody.
TEST(QtCallback, AFailureWithNobodyWaitingIsToldOnceAfterQtReturned) {
  struct Cas {
    const char* nom;
    std::function<void()> echec;
    QStringList boites;
  };
  const Cas cas[] = {
      {"failure", [] { throw std::runtime_error("ligne illisible"); }, {"ligne illisible"}},
      {"stop", [] { throw platform::WorkStopped(); }, {}},
  };
  for (const Cas& c : cas) {
    QStringList boites;
    platform::setFailureReport([&](const QString& t) { boites << t; });
    bool dansLeRappel = false;
    QTimer::singleShot(0, qApp, platform::callback([&] {
                         dansLeRappel = true;
                         c.echec();
                       }));
    QApplication::processEvents();
    ASSERT_TRUE(dansLeRappel) << c.nom;
    laisserQtFinir();
    EXPECT_EQ(boites, c.boites) << c.nom;
    platform::setFailureReport({});
  }
}

// A callback failing while the progress window lets the program's events
// run ends the work at that step: a failure goes on up, a stop is a stop.
TEST(QtCallback, AFailureWhileTheProgressWindowRepaintsEndsTheWork) {
  testing_support::ScopedUi s;
  s.ui.useQtProgress();
  {
    platform::LongWork travail("Travail");
    QTimer::singleShot(0, qApp, platform::callback([] { throw std::runtime_error("ligne illisible"); }));
    EXPECT_THROW(travail.step(1, 10), std::runtime_error);
  }
  {
    platform::LongWork travail("Travail");
    QTimer::singleShot(0, qApp, platform::callback([] { throw platform::WorkStopped(); }));
    EXPECT_FALSE(travail.advance(1, 10));
    EXPECT_TRUE(travail.stopAsked());
  }
  laisserQtFinir();
}

// "Annuler" while Qt has the preview draw its pages (from its show): the
// preview closes, never inside its own drawing, the stop comes out of
// openPreview, and the window it was opened over is as it was.
TEST(QtCallback, APreviewStoppedWhileQtDrawsItsPagesClosesAndTheStopGoesOnUp) {
  testing_support::ScopedUi s;
  const qint64 lignes = 8 * 60;
  auto source = [&] {
    return pp::LinePages(pp::LinePrinter::defaultSetup(), pp::Font{QStringLiteral("Courier New"), 12}, 0,
                         [&](qint64& position, QString& line) {
                           if (position >= lignes) return false;
                           line = QString::number(position++);
                           return true;
                         });
  };
  // The updates of the progress window as the preview is made and drawn.
  {
    pp::LinePages pages = source();
    platform::LongWork travail("Aperçu");
    QPointer<QPrintPreviewDialog> apercu = pp::openPreview(pages, nullptr, {});
    ASSERT_TRUE(apercu);
    apercu->close();
  }
  laisserQtFinir();
  const qint64 dessin = s.ui.progressTexts.indexOf(QRegularExpression("^Impression de la page 3 sur \\d+$"));
  ASSERT_GT(dessin, 0) << s.ui.progressTexts.join('|').toStdString();

  QWidget fenetre;
  fenetre.setObjectName("Fenetre");
  fenetre.setWindowTitle("Fenêtre ouverte");
  fenetre.show();
  s.ui.clear();
  s.ui.stopProgressAt(int(dessin) + 1);
  int echecs = 0;
  {
    pp::LinePages pages = source();
    platform::LongWork travail("Aperçu");
    EXPECT_THROW(pp::openPreview(pages, &fenetre, {[&](const QString&) { ++echecs; }, {}}), platform::WorkStopped);
  }
  EXPECT_TRUE(s.ui.progressStopped);
  EXPECT_EQ(s.ui.progressTexts.last(), s.ui.progressTexts.value(int(dessin)));
  // Out of sight at once, deleted only once Qt is back in its event loop.
  const QList<QPrintPreviewDialog*> restants = fenetre.findChildren<QPrintPreviewDialog*>();
  ASSERT_EQ(restants.size(), 1);
  EXPECT_FALSE(restants[0]->isVisible());
  laisserQtFinir();
  EXPECT_EQ(apercusOuverts(), 0);
  EXPECT_EQ(fenetre.findChildren<QPrintPreviewDialog*>().size(), 0);
  EXPECT_TRUE(fenetre.isVisible());
  EXPECT_EQ(fenetre.windowTitle(), "Fenêtre ouverte");
  EXPECT_EQ(echecs, 0);
  EXPECT_TRUE(s.ui.messages.isEmpty());
  // The next preview opens as ever.
  pp::LinePages pages = source();
  QPointer<QPrintPreviewDialog> apercu = pp::openPreview(pages, &fenetre, {});
  ASSERT_TRUE(apercu);
  EXPECT_TRUE(apercu->isVisible());
  apercu->close();
  laisserQtFinir();
}

}  // namespace
