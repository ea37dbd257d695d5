// Long work that shows itself: the busy pointer every box and dialog takes
// off and puts back, the progress window and its stop, and the list of rows
// of one height over a model of millions of rows.
#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "common/sablier.h"
#include "platform/long_work.h"
#include "platform/uniform_list.h"
#include "support/scripted_ui.h"

namespace {

Qt::CursorShape pointeur() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? c->shape() : Qt::ArrowCursor;
}

// The busy pointer is off while the clerk is asked something, whatever asks,
// and back after, as deep as it was.
TEST(BusyPointer, EveryBoxAndDialogTakesItOffAndPutsItBack) {
  testing_support::ScopedUi s;
  struct Cas {
    const char* nom;
    std::function<void()> montrer;
  };
  const Cas cas[] = {
      {"box", [] { platform::MsgBox("x", platform::Buttons::Ok, platform::Icon::None, "t"); }},
      {"save dialog", [] { platform::ui().saveFile({}); }},
      {"open dialog", [] { platform::ui().openFile({}); }},
      {"print dialog", [] { platform::ui().printDialog({}); }},
  };
  for (const Cas& c : cas) {
    s.ui.clear();
    {
      platform::BusyPointer occupe;
      common::Sablier sablier;
      sablier.montrer();
      c.montrer();
      EXPECT_EQ(pointeur(), Qt::WaitCursor) << c.nom;
      sablier.retirer();
      EXPECT_EQ(pointeur(), Qt::WaitCursor) << c.nom;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.nom;
    EXPECT_EQ(s.ui.underHourglass, 0) << c.nom;
  }
}

TEST(LongWork, StepsReachTheProgressWindowAndAStopEndsTheWork) {
  testing_support::ScopedUi s;
  s.ui.stopProgressAt(3);
  int faits = 0;
  EXPECT_THROW(
      {
        platform::LongWork travail("Titre", "début");
        // A work inside shows itself in the same window.
        platform::LongWork dedans("Autre", "dedans");
        for (int i = 0; i < 10; ++i) {
          platform::workStep(i, 10, QStringLiteral("pas %1").arg(i));
          ++faits;
        }
      },
      platform::WorkStopped);
  EXPECT_EQ(faits, 2);
  ASSERT_EQ(s.ui.progressRequests.size(), 1);
  EXPECT_EQ(s.ui.progressRequests[0].title, "Titre");
  EXPECT_EQ(s.ui.progressTexts, QStringList({"pas 0", "pas 1", "pas 2"}));
  EXPECT_EQ(platform::LongWork::current(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Pressed once: the next work goes to its end; advance() never throws.
  platform::LongWork suivant("Titre");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(suivant.advance(i, 5));
  EXPECT_EQ(pointeur(), Qt::WaitCursor);
}

// The pointer shown over a widget, as the windowing system shows it: the
// application's override pointer when there is one (it shows over every
// window), else the one its window was given.
Qt::CursorShape pointeurSur(QWidget* w) {
  if (const QCursor* c = QGuiApplication::overrideCursor()) return c->shape();
  return w->window()->windowHandle()->cursor().shape();
}

QWidget* fenetreProgression() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("Progression") && w->isVisible()) return w;
  return nullptr;
}

// The work advanced until its progress window shows (nullptr after 5 s).
QWidget* attendreProgression(platform::LongWork& travail) {
  QWidget* progression = nullptr;
  QElapsedTimer t;
  t.start();
  for (qint64 i = 0; !progression && t.elapsed() < 5000; ++i) {
    travail.advance(i, 0);
    QTest::qSleep(5);
    progression = fenetreProgression();
  }
  return progression;
}

// While the progress window is up, the ordinary pointer over it and its
// "Annuler", the busy pointer over the program's other windows; none while
// a box is asked; each window's own pointer back after.
TEST(BusyPointer, TheProgressWindowKeepsTheOrdinaryPointerAndTheOthersTheBusyOne) {
  testing_support::ScopedUi s;
  s.ui.useQtProgress();
  QWidget programme;
  auto* saisie = new QLineEdit(&programme);  // a control with a pointer of its own
  programme.resize(400, 300);
  programme.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&programme));
  QTest::mouseMove(saisie);
  const Qt::CursorShape avant = pointeurSur(&programme);
  ASSERT_EQ(avant, Qt::IBeamCursor);
  {
    platform::LongWork travail(QStringLiteral("Titre"), QStringLiteral("texte"));
    EXPECT_EQ(pointeurSur(&programme), Qt::WaitCursor);
    QWidget* progression = attendreProgression(travail);
    ASSERT_NE(progression, nullptr);
    auto* annuler = progression->findChild<QPushButton*>(QStringLiteral("CmdAnnuler"));
    ASSERT_NE(annuler, nullptr);
    QTest::mouseMove(annuler);
    EXPECT_EQ(pointeurSur(annuler), Qt::ArrowCursor);
    EXPECT_EQ(pointeurSur(progression), Qt::ArrowCursor);
    EXPECT_EQ(pointeurSur(&programme), Qt::WaitCursor);
    EXPECT_EQ(pointeurSur(saisie), Qt::WaitCursor);

    s.ui.onMessage = [&](const platform::MessageRequest&) {
      EXPECT_NE(pointeurSur(&programme), Qt::WaitCursor);
      EXPECT_EQ(pointeurSur(annuler), Qt::ArrowCursor);
    };
    platform::MsgBox(QStringLiteral("question"), platform::Buttons::Ok, platform::Icon::None, QStringLiteral("t"));
    s.ui.onMessage = nullptr;
    EXPECT_EQ(s.ui.underHourglass, 0);
    QTest::qSleep(120);
    travail.advance(1, 0);
    EXPECT_EQ(pointeurSur(&programme), Qt::WaitCursor);
    EXPECT_EQ(pointeurSur(annuler), Qt::ArrowCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(fenetreProgression(), nullptr);
  EXPECT_NE(pointeurSur(&programme), Qt::WaitCursor);
  // The window's controls show their own pointer again.
  QTest::mouseMove(&programme, QPoint(programme.width() - 5, programme.height() - 5));
  QTest::mouseMove(saisie);
  EXPECT_EQ(pointeurSur(saisie), avant);
}

// A model of any length whose rows cost nothing until they are read.
class Lignes : public QAbstractListModel {
 public:
  explicit Lignes(int n) : n_(n) {}
  int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : n_; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole || !i.isValid()) return {};
    ++lues;
    return QStringLiteral("Ligne N°:%1  -  rejet").arg(i.row() + 1);
  }
  mutable qint64 lues = 0;

 private:
  int n_;
};

TEST(UniformListView, MillionsOfRowsShowTheRightOnesAndTheKeysWalkThem) {
  constexpr int kLignes = 12'000'000;
  Lignes modele(kLignes);
  platform::UniformListView vue;
  vue.setModel(&modele);
  vue.resize(400, 300);
  vue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&vue));
  QCoreApplication::processEvents();
  EXPECT_EQ(vue.model()->rowCount(), kLignes);
  // Only the rows on screen were read.
  EXPECT_LT(modele.lues, 1000);
  const int montrees = vue.rowsShown();
  ASSERT_GT(montrees, 3);
  EXPECT_EQ(vue.verticalScrollBar()->maximum(), kLignes - montrees);

  const auto ligneEn = [&](int y) { return vue.indexAt(QPoint(5, y)).data().toString(); };
  EXPECT_EQ(ligneEn(1), "Ligne N°:1  -  rejet");
  const int hauteur = vue.visualRect(vue.model()->index(0, 0)).height();
  EXPECT_EQ(ligneEn(hauteur + 1), "Ligne N°:2  -  rejet");

  struct Pas {
    const char* nom;
    Qt::Key touche;
    int ligne;  // current row after the key
  };
  vue.setFocus();
  vue.setCurrentIndex(vue.model()->index(0, 0));
  const Pas pas[] = {{"Down", Qt::Key_Down, 1},
                     {"PageDown", Qt::Key_PageDown, 1 + montrees},
                     {"End", Qt::Key_End, kLignes - 1},
                     {"Up", Qt::Key_Up, kLignes - 2},
                     {"PageUp", Qt::Key_PageUp, kLignes - 2 - montrees},
                     {"Home", Qt::Key_Home, 0}};
  for (const Pas& p : pas) {
    QTest::keyClick(&vue, p.touche);
    ASSERT_EQ(vue.currentIndex().row(), p.ligne) << p.nom;
    // The current row is on screen, where the view says it is.
    const QRect r = vue.visualRect(vue.currentIndex());
    EXPECT_TRUE(vue.viewport()->rect().contains(r.topLeft())) << p.nom;
    EXPECT_EQ(vue.indexAt(r.center()), vue.currentIndex()) << p.nom;
    EXPECT_TRUE(vue.selectionModel()->isSelected(vue.currentIndex())) << p.nom;
  }
  // Scrolled to any row, the first row shown is that row.
  vue.scrollTo(vue.model()->index(7'654'321, 0), QAbstractItemView::PositionAtTop);
  EXPECT_EQ(ligneEn(1), "Ligne N°:7654322  -  rejet");
  // A click chooses the row under it.
  QTest::mouseClick(vue.viewport(), Qt::LeftButton, {}, QPoint(5, hauteur * 2 + 1));
  EXPECT_EQ(vue.currentIndex().row(), 7'654'323);
  EXPECT_LT(modele.lues, 20000);
}

}  // namespace

// Escape pressed after the last update the window ran (updates run at most
// every so often) is not lost: the last look before the work hands over runs
// it, and the work stops there.
TEST(LongWorkStop, AnEscapeAfterTheLastUpdateIsSeenByTheLastLook) {
  testing_support::ScopedUi s;
  s.ui.useQtProgress();
  platform::LongWork travail(QStringLiteral("Titre"), QStringLiteral("texte"));
  QWidget* progression = attendreProgression(travail);
  ASSERT_NE(progression, nullptr);
  travail.advance(1, 0);  // an update has just run: the next ones wait their turn
  QCoreApplication::postEvent(progression, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(travail.advance(2, 0));  // too soon after the last: the key waits
  EXPECT_THROW(travail.checkNow(), platform::WorkStopped);
  EXPECT_TRUE(travail.stopAsked());
}
