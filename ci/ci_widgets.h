#pragma once
// Small widget helpers of the CI windows: the focus events of the old
// controls, boxes built with their masks, amount boxes limited as the old
// ones, and a handler's error trap.
#include <QString>
#include <functional>

#include "registers/register_widgets.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace platform {
class AmountBox;
class MaskEdBox;
}  // namespace platform

namespace ci {

// Runs the action when the user leaves the control for another control of
// its window. Leaving the window itself (a message box or another window
// coming up) is no leaving of the control, as the old LostFocus was not.
using registres::surSortie;
// The whole text is selected when the box gets the focus.
void selectionnerSurEntree(QLineEdit* box);

// A masked box (mask, prompt character, maximum length) named and placed in
// twips.
platform::MaskEdBox* boiteMasquee(QWidget* parent, const QString& name, const QString& mask, QChar prompt,
                                  int maxLength, int left, int top, int width, int height);

// An amount box shown with the picture "#,##0.00;(#,##0.00)" while it has
// not the focus. At most 15 characters are typed, the grouping blanks of the
// picture not counted (so that showing an amount never cuts it).
platform::AmountBox* boiteMontant(QWidget* parent, const QString& name, int left, int top, int width, int height);

// Rows of a form: in `parent`, a caption at x = gauche and its box at x =
// boites (`largeur` wide), row r at y = haut + r x pas (twips).
struct Rangees {
  QWidget* parent;
  int gauche;
  int boites;
  int largeur;
  int haut;
  int pas;

  int y(int rang) const { return haut + rang * pas; }
  // The caption of a row, as wide as the room before the box unless told.
  QLabel* legende(const QString& texte, int rang, int largeurLegende = 0) const;
  platform::MaskEdBox* date(const QString& nom, int rang) const;
  platform::AmountBox* montant(const QString& nom, int rang) const;
  // Any other box, named and placed on its row.
  template <typename W>
  W* boite(W* w, const QString& nom, int rang, int x = 0, int largeurBoite = 0) const {
    return registres::placer(w, nom, x ? x : boites, y(rang), largeurBoite ? largeurBoite : largeur, 300);
  }
};

// Runs a handler; an unexpected failure goes to the common error box.
void piege(const std::function<void()>& action);

}  // namespace ci
