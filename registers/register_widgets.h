#pragma once
// Small widget helpers of the employer, bank and campaign windows: a
// multi-line text box limited as the old one was, focus hooks, placing a
// control in twips, the warning box, and a grid over a shared recordset.
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/form.h"

namespace platform {
class DataGrid;
class MaskEdBox;
class Recordset;
}  // namespace platform

namespace registres {

// A multi-line text box with a maximum length. A line break counts two
// characters, as the old box counted its CR LF, so that the text stored
// after its line breaks were turned into " \n" still fits the column.
//
// charger shows a text loaded from the database: the blank that the save put
// before each line feed is not shown again (the line break stands for it),
// so that a typed change stores each line break once. The box remembers the
// text: while the user has not changed it, aStocker gives it back byte for
// byte, so a save that changed nothing keeps the text as it was.
class TexteMultiligne : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TexteMultiligne(QWidget* parent = nullptr);
  void setMaxLength(int length);
  int maxLength() const { return max_; }
  // The text as shown, a line break being "\n"; setText sets it as typed.
  QString text() const { return toPlainText(); }
  void setText(const QString& text);
  void charger(const QString& stocke);
  // The text given to charger, while the box still shows it untouched.
  std::optional<QString> texteIntact() const;
  // What to store: the untouched text as it was loaded, otherwise `converti`
  // (the shown text turned into its stored form by the register's rule).
  QString aStocker(const QString& converti) const { return texteIntact().value_or(converti); }

 private:
  void limiter();
  int max_ = 0;
  bool limiting_ = false;
  QString dernier_;                // the last text within the maximum
  std::optional<QString> charge_;  // the text given to charger
  QString afficheAuChargement_;    // what the box showed then
};

// The length a text has in the old box (a line break counts two).
int longueurAncienne(const QString& text);

// Runs the action when the widget gets / loses the keyboard focus.
void surPriseFocus(QWidget* widget, std::function<void()> action);
void surPerteFocus(QWidget* widget, std::function<void()> action);
// The same, but only when the focus moves between controls of the program:
// a message box, a menu or another window taking the focus (or giving it
// back) is no leaving or entering of the control, as the old LostFocus and
// GotFocus were not.
void surSortie(QWidget* widget, std::function<void()> action);
void surEntree(QWidget* widget, std::function<void()> action);
// True when the focus moves because another window or a popup comes up or
// goes away.
bool autreFenetre(Qt::FocusReason raison);
// Gives the focus once the current event is handled (a focus-loss rule that
// pulls the focus back must not re-enter itself).
void rendreFocus(QWidget* widget);

// The width of a text at the widget's font, in twips.
int largeurTexte(const QWidget* widget, const QString& texte);

// Names a control and places it (twips).
template <typename W>
W* placer(W* w, const QString& name, int left, int top, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(platform::twipsToPixels(left), platform::twipsToPixels(top), platform::twipsToPixels(width),
                 platform::twipsToPixels(height));
  return w;
}

// The focus-loss rule of a code box: a code must not begin with a blank.
// When it does, the warning is shown, the box is set to `blancs` and takes
// the focus back.
void refuserBlancAuDebut(platform::MaskEdBox* box, const QString& blancs);

// A text the window requires: when the box, trimmed, is empty, the warning
// is shown, the box is emptied and takes the focus, and false is returned.
bool exigerTexte(TexteMultiligne* box, const QString& message);

// Binds the grid to rs again, re-reads it and sets the column captions in
// order (the other columns show their field names).
void lierGrille(platform::DataGrid* grille, platform::Recordset& rs, const QStringList& titres = {});

// A click on a column header: rs is reopened on the base query ordered by
// that column (only a field of rs is taken) and the grid bound again. An
// error goes to the common error box.
void trierGrille(platform::DataGrid* grille, platform::Recordset& rs, const QString& requete, const QString& champ,
                 const QStringList& titres = {});

}  // namespace registres
