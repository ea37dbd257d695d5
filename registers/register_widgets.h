#pragma once
// Small widget helpers of the employer, bank and campaign windows: a
// multi-line text box limited as the old one was, focus hooks, and placing
// a control in twips.
#include <QPlainTextEdit>
#include <functional>

#include "platform/form.h"

namespace registres {

// A multi-line text box with a maximum length. A line break counts two
// characters, as the old box counted its CR LF, so that the text stored
// after its line breaks were turned into " \n" still fits the column.
class TexteMultiligne : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TexteMultiligne(QWidget* parent = nullptr);
  void setMaxLength(int length);
  int maxLength() const { return max_; }
  QString text() const { return toPlainText(); }
  void setText(const QString& text);

 private:
  void limiter();
  int max_ = 0;
  bool limiting_ = false;
};

// The length a text has in the old box (a line break counts two).
int longueurAncienne(const QString& text);

// Runs the action when the widget gets / loses the keyboard focus.
void surPriseFocus(QWidget* widget, std::function<void()> action);
void surPerteFocus(QWidget* widget, std::function<void()> action);
// Gives the focus once the current event is handled (a focus-loss rule that
// pulls the focus back must not re-enter itself).
void rendreFocus(QWidget* widget);

// Names a control and places it (twips).
template <typename W>
W* placer(W* w, const QString& name, int left, int top, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(platform::twipsToPixels(left), platform::twipsToPixels(top), platform::twipsToPixels(width),
                 platform::twipsToPixels(height));
  return w;
}

}  // namespace registres
