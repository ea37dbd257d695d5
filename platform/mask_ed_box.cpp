/*
 * Turns the old mask syntax into a Qt input mask and adds what the old box did on top of it: the
 * empty pattern clearing the box, the typed characters alone, keys refused per placeholder, and
 * the cursor sent to the first place on a click. setText, clipText, premiereCase and refuse each
 * walk mask_ the same way: '>' and '<' take no shown position, a backslash with the next character
 * takes one literal position, any other character takes one.
 */
#include "platform/mask_ed_box.h"

#include <QKeyEvent>
#include <QValidator>

#include "platform/qt_callback.h"
#include "platform/vb_values.h"

namespace platform {

namespace {
// Characters that mean something in a Qt input mask and so must be escaped
// when the old mask uses them as literals.
const QString kQtSpecial = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");

bool isPlaceholder(QChar c) {
  return c == QLatin1Char('#') || c == QLatin1Char('9') || c == QLatin1Char('?') || c == QLatin1Char('A') ||
         c == QLatin1Char('a') || c == QLatin1Char('&') || c == QLatin1Char('C');
}

// Maps each placeholder to a Qt one and escapes literals Qt would read as placeholders; with
// prompt '_', "\A#" becomes "\A9;_": the escaped A stays a literal and '#' becomes '9'.
QString toQtMask(const QString& vbMask, QChar prompt) {
  QString out;
  for (int i = 0; i < vbMask.size(); ++i) {
    QChar c = vbMask[i];
    if (c == QLatin1Char('\\') && i + 1 < vbMask.size()) {
      c = vbMask[++i];
      if (kQtSpecial.contains(c)) out += QLatin1Char('\\');
      out += c;
      continue;
    }
    switch (c.unicode()) {
      case '#':
        out += QLatin1Char('9');
        break;
      case '9':
        out += QLatin1Char('0');
        break;
      case '?':
        out += QLatin1Char('a');
        break;
      case 'A':
        out += QLatin1Char('N');
        break;
      case 'a':
        out += QLatin1Char('n');
        break;
      case '&':
        out += QLatin1Char('X');
        break;
      case 'C':
        out += QLatin1Char('x');
        break;
      case '>':
        out += QLatin1Char('>');
        break;
      case '<':
        out += QLatin1Char('<');
        break;
      default:
        if (kQtSpecial.contains(c)) out += QLatin1Char('\\');
        out += c;
    }
  }
  // The character after ';' is the blank Qt shows in each unfilled place.
  return out + QLatin1Char(';') + prompt;
}
}  // namespace

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent) {}

void MaskEdBox::setMask(const QString& mask) {
  mask_ = mask;
  applyMask();
}

void MaskEdBox::setPromptChar(QChar prompt) {
  prompt_ = prompt;
  applyMask();
}

void MaskEdBox::setMaxLength(int length) { QLineEdit::setMaxLength(length); }

void MaskEdBox::applyMask() {
  // With no mask, the text is kept across removing the input mask and set back, so the plain box
  // still shows it.
  if (mask_.isEmpty()) {
    QString keep = QLineEdit::text();
    setInputMask(QString());
    QLineEdit::setText(keep);
    return;
  }
  setInputMask(toQtMask(mask_, prompt_));
}

// Masked, the shown text is returned, prompts and literals included.
QString MaskEdBox::Text() const { return mask_.isEmpty() ? QLineEdit::text() : displayText(); }

void MaskEdBox::setText(const QString& text) {
  if (mask_.isEmpty()) {
    QLineEdit::setText(text);
    return;
  }
  // The empty pattern, or an empty text, clears the box.
  QString pattern;
  // The pattern is the mask's literals with the prompt at each placeholder: mask "##/##" with
  // prompt '_' gives "__/__", and setting exactly that text empties the box.
  for (int i = 0; i < mask_.size(); ++i) {
    QChar c = mask_[i];
    if (c == QLatin1Char('\\') && i + 1 < mask_.size()) {
      pattern += mask_[++i];
      continue;
    }
    if (c == QLatin1Char('>') || c == QLatin1Char('<')) continue;
    pattern += isPlaceholder(c) ? prompt_ : c;
  }
  if (text.isEmpty() || text == pattern) {
    QLineEdit::clear();
    return;
  }
  QLineEdit::setText(text);
}

QString MaskEdBox::clipText() const {
  if (mask_.isEmpty()) return QLineEdit::text();
  QString shown = displayText();
  QString out;
  int pos = 0;
  // Walks mask and shown text side by side, keeping placeholder positions that do not hold the
  // prompt: mask "##/##" showing "1_/3_" gives "13"; a typed character equal to the prompt is
  // dropped too.
  for (int i = 0; i < mask_.size() && pos < shown.size(); ++i) {
    QChar c = mask_[i];
    if (c == QLatin1Char('>') || c == QLatin1Char('<')) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      ++pos;
      continue;
    }
    if (isPlaceholder(c) && shown[pos] != prompt_) out += shown[pos];
    ++pos;
  }
  return out;
}

// The shown position of the first placeholder, 0 when the mask has none: "(###)" gives 1.
int MaskEdBox::premiereCase() const {
  int pos = 0;
  for (int i = 0; i < mask_.size(); ++i) {
    const QChar c = mask_[i];
    if (c == QLatin1Char('>') || c == QLatin1Char('<')) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      ++pos;
      continue;
    }
    if (isPlaceholder(c)) return pos;
    ++pos;
  }
  return 0;
}

void MaskEdBox::allerAuDebutSiVide() {
  if (!mask_.isEmpty() && !hasSelectedText() && clipText().isEmpty()) setCursorPosition(premiereCase());
}

bool MaskEdBox::refuse(QChar c) const {
  // The mask's placeholder at each shown position (a null char for a literal).
  QString cases;
  for (int i = 0; i < mask_.size(); ++i) {
    const QChar m = mask_[i];
    if (m == QLatin1Char('>') || m == QLatin1Char('<')) continue;
    if (m == QLatin1Char('\\')) {
      ++i;
      cases += QChar();
      continue;
    }
    cases += isPlaceholder(m) ? m : QChar();
  }
  // The character would go at the selection's start or the cursor, then past any literals to the
  // next placeholder.
  int pos = hasSelectedText() ? selectionStart() : cursorPosition();
  while (pos < cases.size() && cases[pos].isNull()) ++pos;
  if (pos >= cases.size()) return false;  // nowhere to go: the box ignores it anyway
  const bool blanc = c == QLatin1Char(' ');
  // '&' and 'C' take anything; '9' and 'a' also take a blank.
  switch (cases[pos].unicode()) {
    case '#':
      return !c.isDigit();
    case '9':
      return !c.isDigit() && !blanc;
    case '?':
      return !c.isLetter();
    case 'A':
      return !c.isLetterOrNumber();
    case 'a':
      return !c.isLetterOrNumber() && !blanc;
    default:
      return false;
  }
}

void MaskEdBox::keyPressEvent(QKeyEvent* event) {
  runCallback([&] {
    const QString texte = event->text();
    // Only one printable character without Control or Alt is judged, so shortcuts, editing keys
    // and read-only boxes keep Qt's handling; a refused key is accepted so nothing else acts on
    // it.
    if (!mask_.isEmpty() && !isReadOnly() && texte.size() == 1 && texte[0].isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && refuse(texte[0])) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  });
}

void MaskEdBox::mousePressEvent(QMouseEvent* event) {
  runCallback([&] {
    QLineEdit::mousePressEvent(event);
    allerAuDebutSiVide();
  });
}

void MaskEdBox::mouseReleaseEvent(QMouseEvent* event) {
  runCallback([&] {
    QLineEdit::mouseReleaseEvent(event);
    allerAuDebutSiVide();
  });
}

namespace {

// Refuses a typed text longer than the box's limit; a text the program set
// longer than that may still be shortened.
class LimiteSaisie : public QValidator {
 public:
  explicit LimiteSaisie(AmountBox* box) : QValidator(box), box_(box) {}
  State validate(QString& input, int&) const override {
    return runCallback(State(), [&]() -> State {
      const int max = box_->maxLength();
      // Accepted with no limit, within it, or when shorter than the current text: with limit 5 and
      // a program-set "1234567", deleting to "123456" passes, typing to "12345678" is refused.
      if (max <= 0 || input.size() <= max || input.size() < box_->text().size()) return Acceptable;
      return Invalid;
    });
  }

 private:
  AmountBox* box_;
};

}  // namespace

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) { setValidator(new LimiteSaisie(this)); }

void AmountBox::applyFormat() {
  if (picture_.isEmpty()) return;
  QString t = text();
  // Only a numeric text is formatted; anything else stays as typed.
  if (vb::IsNumeric(t)) QLineEdit::setText(vb::Format(vb::CDbl(t), picture_));
}

void AmountBox::focusOutEvent(QFocusEvent* event) {
  runCallback([&] {
    QLineEdit::focusOutEvent(event);
    applyFormat();
  });
}

}  // namespace platform
