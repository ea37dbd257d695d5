#pragma once
// A masked entry box. Text() returns what the box shows, prompt characters
// included ("__/__/____" when empty, "123_______" for an unfinished number).
// Mask characters: "#" a digit, "9" a digit or blank, "?" a letter, "A" a
// letter or digit, "&" any character; other characters are literals, "\"
// makes the next one literal. An empty mask makes a plain box limited to
// maxLength characters.
#include <QLineEdit>

namespace platform {

class MaskEdBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit MaskEdBox(QWidget* parent = nullptr);

  void setMask(const QString& mask);
  QString mask() const { return mask_; }
  void setPromptChar(QChar prompt);
  QChar promptChar() const { return prompt_; }
  void setMaxLength(int length);

  // The shown text with its prompt characters. Setting the empty pattern
  // (the mask's literals with prompts in every place) clears the box.
  QString Text() const;
  void setText(const QString& text);
  // The typed characters only, without literals and prompts.
  QString clipText() const;

 protected:
  // A click into a box that holds no typed character puts the cursor at the
  // first position to fill, wherever it lands (past the prompts, typed
  // characters would have nowhere to go).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A key the mask refuses at the place it would go changes nothing, even
  // over a selection (which would otherwise be wiped first).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool refuse(QChar c) const;
  void allerAuDebutSiVide();
  int premiereCase() const;
  void applyMask();
  QString mask_;
  QChar prompt_ = QLatin1Char('_');
};

// An amount box: shows its value in a display picture once the focus leaves
// ("## ### ### ###.00"), the raw text while it is edited.
class AmountBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit AmountBox(QWidget* parent = nullptr);
  // Limits what the user types, as the old amount box did; a value set by
  // the program is shown whole (QLineEdit's own limit would cut it, and a
  // save without a keystroke would then store the cut amount).
  void setMaxLength(int length) { limite_ = length; }
  int maxLength() const { return limite_; }
  void setDisplayFormat(const QString& picture) { picture_ = picture; }
  QString displayFormat() const { return picture_; }
  // Applies the picture to the current text when it is numeric.
  void applyFormat();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString picture_;
  int limite_ = 0;
};

}  // namespace platform
