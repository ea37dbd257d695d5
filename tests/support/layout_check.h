#pragma once
// What a clerk sees of a window's layout, checked on the window itself (any
// subsystem's test may call it on its windows, shown or not):
// - every visible label, button, check box, option button and frame title
//   shows its whole text at its own font (widths and heights measured with
//   the style's own text rectangles); every visible column of a grid shows
//   its caption and the texts of its first rows whole; a calendar shows its
//   day names, week numbers and days whole;
// - no two visible controls of one parent lie over each other, none reaches
//   out of its parent, and none lies over a frame's border or title;
// - every control uses the interface font (its family and size; bold is
//   allowed).
// Controls are the visible widgets of the window; frames (group boxes) and
// plain panels are looked into, any other widget (grid, list, box) counts
// as one control.
#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// One line per fault, naming the control by its objectName (or its class and
// text when it has none); empty when the window is sound.
QStringList layoutFaults(QWidget* window);

// One line per fault of the window's frame (its document sub-window for a
// child of the main window, else its own window, a message box too): a title
// cut in the title bar (measured at the bold font of the window manager's
// titles, beside the frame's icon and buttons), or a minimise or maximise
// button on a window of fixed size; for a separate window, x11TypeFaults.
QStringList titleFaults(QWidget* window);

// One line per fault of a separate window's X11 type: the window manager
// must see it as what it is, a dialog or a normal window (its type as Qt
// gives it, no X11 type attribute laid over it to change what it draws).
QStringList x11TypeFaults(QWidget* window);

// One line per visible text box of the window whose value is wider than the
// box shows (typing scrolls a box: this is about values loaded into it).
QStringList textBoxFaults(QWidget* window);

// When the environment variable DAS_CAPTURES names a folder, saves a picture
// of the window there as <name>.png (under a real display, Xvfb, the picture
// is what a user sees; offscreen it still shows the layout). Returns the
// file written, or an empty text.
QString captureWindow(QWidget* window, const QString& name);

}  // namespace testing_support
