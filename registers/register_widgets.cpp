#include "registers/register_widgets.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace registres {

int longueurAncienne(const QString& text) { return int(text.size() + text.count(QLatin1Char('\n'))); }

TexteMultiligne::TexteMultiligne(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &TexteMultiligne::limiter);
}

void TexteMultiligne::setMaxLength(int length) {
  max_ = length;
  limiter();
}

void TexteMultiligne::setText(const QString& text) {
  setPlainText(text);
  limiter();
}

void TexteMultiligne::limiter() {
  if (limiting_ || max_ <= 0) return;
  const QString t = toPlainText();
  if (longueurAncienne(t) <= max_) return;
  // Keep the longest beginning that fits.
  QString kept;
  int used = 0;
  for (QChar c : t) {
    const int w = c == QLatin1Char('\n') ? 2 : 1;
    if (used + w > max_) break;
    kept += c;
    used += w;
  }
  limiting_ = true;
  setPlainText(kept);
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
  limiting_ = false;
}

namespace {
class FocusHook : public QObject {
 public:
  FocusHook(QObject* parent, QEvent::Type type, std::function<void()> action)
      : QObject(parent), type_(type), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_) action_();
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  std::function<void()> action_;
};
}  // namespace

void surPriseFocus(QWidget* widget, std::function<void()> action) {
  widget->installEventFilter(new FocusHook(widget, QEvent::FocusIn, std::move(action)));
}

void surPerteFocus(QWidget* widget, std::function<void()> action) {
  widget->installEventFilter(new FocusHook(widget, QEvent::FocusOut, std::move(action)));
}

void rendreFocus(QWidget* widget) {
  QPointer<QWidget> w(widget);
  QTimer::singleShot(0, widget, [w] {
    if (w) w->setFocus();
  });
}

}  // namespace registres
