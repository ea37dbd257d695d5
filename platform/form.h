#pragma once
// A window of the program. Sizes and places are given in twips (15 twips a
// pixel). A form shown in the main window's document area is an MDI child;
// the others are separate windows. Closing a form runs its closing step
// (onUnload) once and emits unloaded().
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/qt_callback.h"  // setFailureReport, reportFailure

class QMdiArea;
class QMdiSubWindow;

namespace platform {

constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
inline int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  // Size of the window (its frame for a separate window, the sub-window for an MDI child).
  void setSizeTwips(int width, int height);
  int widthTwips() const;
  int heightTwips() const;
  // Position: inside the document area for an MDI child, on the screen otherwise.
  void moveTwips(int left, int top);
  int leftTwips() const;
  int topTwips() const;

  // Whether the window is designed as a child of the main window's document
  // area (set in its constructor); showInMdi shows it there.
  void setMdiChild(bool child) { mdiChild_ = child; }
  bool isMdiChild() const { return mdiChild_; }
  // Shows the form as a child of the document area (modeless).
  void showInMdi(QMdiArea* area);
  QMdiSubWindow* subWindow() const { return subWindow_; }

  // A fixed border: the window keeps the size it was given and has no
  // minimise or maximise button (as a document child too).
  void setFixedBorder(bool fixed = true);
  bool hasFixedBorder() const { return fixedBorder_; }

  // The keyboard of the old platform, which every form gets:
  // - Enter presses the focused button; in any other field it presses the
  //   default button when the window has one (a multi-line box keeps Enter
  //   for its line breaks), or the button tied to that field (pressOnEnter);
  // - Escape presses the cancel button: the one set, otherwise the visible
  //   "Fermer", otherwise the visible "Annuler";
  // - Alt with a letter goes to the window's own button or labelled field of
  //   that mnemonic before the main menu;
  // - the window opens with the focus on the first control of its tab order
  //   (or on the one its opening gave the focus to).
  void setDefaultButton(QAbstractButton* button) { defaultButton_ = button; }
  QAbstractButton* defaultButton() const { return defaultButton_; }
  void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
  // The button Escape presses, or nullptr.
  QAbstractButton* cancelButton() const;
  // The control the window opens on when it is not the first of the tab
  // order as made (a window built on a shared base whose own fields come first).
  void setFirstControl(QWidget* control) { firstControl_ = control; }
  // A window opened to create a missing record: it opens on the first field
  // of its tab order that holds nothing yet (an empty box, a list without a
  // choice), not on a button, so that Enter does not run its checks at once.
  void setOpenOnFirstEmptyField(bool on = true) { firstEmptyField_ = on; }
  bool opensOnFirstEmptyField() const { return firstEmptyField_; }
  // Gives the focus to the first control of the tab order, unless a control
  // of the form already has it.
  void focusFirstControl();

  // Closes the form (its sub-window too) and runs the closing step. A close
  // the program asks (the program ending, the window's declaration gone)
  // runs the closing work too; a failure of it is told in one box and the
  // window closes all the same.
  void unload();
  bool isUnloaded() const { return unloaded_; }

  // The clerk's close ("Fermer"; the title bar and Escape come here too):
  // runs `before` (what the window's "Fermer" does first), then its closing
  // work, then closes. The first failure (another copy holds the file) stops
  // it: it is told in one box, nothing after it runs, and the window stays
  // open; closing again once the file is free closes it. Returns whether the
  // window closed.
  bool closeAsked(const std::function<void()>& before = {});

  // Whether the window was ever shown (a list read as it loads is read
  // through loadStep until then).
  bool wasShown() const { return shown_; }

  // Reads what the window shows, as it loads or as its opener fills it: its
  // lists, its row. A step that fails (another copy holds the file, the row
  // is gone) leaves a window not shown yet unloadable: the first failure is
  // kept, the steps after it do not run (each would fail the same, after the
  // engine's wait), and the window is never shown: showing it (show,
  // showInMdi, the UI service's modal show) tells that failure in one box
  // and unloads it. A window already shown keeps what it shows: the failure
  // goes to the command that asked (it is thrown on). Returns whether the
  // step ran to its end.
  bool loadStep(const std::function<void()>& step);
  bool loadFailed() const { return loadFailed_; }
  // For a window whose load failed: tells the failure (once) and unloads the
  // window; true then. False, doing nothing, for a window that loaded.
  bool refuseShow();

  void setVisible(bool visible) override;

 signals:
  void unloaded();

 protected:
  // The form's closing step; runs once. It reads and writes nothing: what
  // closing does to the database is the closing work.
  virtual void onUnload() {}
  // What the window reads or writes as it closes, however it is closed (its
  // declaration's totals stored, a shared list opened again); it throws on a
  // failure. It runs once before the closing step of a window that loaded.
  virtual void closingWork() {}
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Frames' children below their titles and captions grown, at the font in use.
  void fitToFont();

 private:
  QPointer<QAbstractButton> defaultButton_;
  QPointer<QAbstractButton> cancelButton_;
  QPointer<QWidget> firstControl_;
  bool firstEmptyField_ = false;
  // The control that had the focus when this separate window was shown (its
  // opener), by pointer and by its window's and its own names: the focus goes
  // back to it when this window closes, to the control of the same name of a
  // window of the same name when its opener window was loaded afresh meanwhile.
  QPointer<QWidget> opener_;
  QString openerForm_, openerName_;
  void noteOpener();
  void returnFocusToOpener();
  void runUnload();
  QMdiSubWindow* subWindow_ = nullptr;
  bool unloaded_ = false;
  bool shown_ = false;
  // The closing work ran (or is not to run): the close goes on without it.
  bool closingDone_ = false;
  // Runs the closing work once; false, told in one box, when it failed.
  bool runClosingWork();
  bool loadFailed_ = false;
  bool failureTold_ = false;
  QString loadFailure_;
  bool mdiChild_ = false;
  bool fixedBorder_ = false;
  bool cadresPlaces_ = false;
  void applyBorder();
  bool placed_ = false;
  int leftTw_ = 0;
  int topTw_ = 0;
  int widthTw_ = 0;
  int heightTw_ = 0;
};

// Whether the object lies in a form that is being destroyed: the form's own
// part is gone by then, so its focus rules must not run (its children lose
// the focus as they are deleted).
bool enDestruction(const QObject* object);

// A fixed window's frame: its title and a close button, no minimise or
// maximise (hints to the window manager; the window's type is left as it is).
void setFixedFrame(QWidget* window);

// Places the children of each frame (group box) of the window below the
// frame's title as its style draws it at its font, measured rather than
// assumed: children placed at fixed twips from the frame's top go down by as
// much as the title reaches over them (all of one frame's by the same amount,
// rows kept), and a frame whose children then pass its bottom grows, what
// lies below it going down as well (its parent, up to the window, growing in
// turn). A form does it once, when it is first shown.
void placeFrameContents(QWidget* window);

// Enter in the field presses the button (a search box and its "Chercher").
void pressOnEnter(QWidget* field, QAbstractButton* button);

// The form a widget lies in (through a document sub-window too), or nullptr;
// a window of its own (a message box over a form) lies in none.
Form* formOf(QWidget* widget);

}  // namespace platform
