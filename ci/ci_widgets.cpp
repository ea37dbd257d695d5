/*
 * Builds the input pieces the CI windows share: masked boxes and amount boxes named and placed in
 * twips through registres::placer, and a row layout that derives each box's y from its rank. It
 * also provides a focus hook that selects a box's whole text and a trap that sends a handler's
 * std::exception to Affiche_Erreur. Each amount box gets a display picture and a LimiteMontant
 * validator. The validator counts only typed characters, so grouping marks never push an amount
 * over the limit.
 */
#include "ci/ci_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include "common/main1.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace ci {

namespace {

// At most 15 typed characters; the grouping marks the display picture adds
// are not counted.
class LimiteMontant : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return platform::runCallback(State(), [&]() -> State {
      const QChar groupe = platform::vb::formatGroupSeparator();
      int n = 0;
      for (QChar c : input)
        if (c != QLatin1Char(' ') && c != QChar(0x00A0) && c != groupe) ++n;
      // Spaces, no-break spaces and the format's group separator are skipped. For example, "1 234
      // 567,89" counts 10 and is Acceptable, while 16 digits are Invalid. The result is never
      // Intermediate.
      return n <= 15 ? Acceptable : Invalid;
    });
  }
};

}  // namespace

void selectionnerSurEntree(QLineEdit* box) {
  // Deferred: a mouse click that gives the focus would place the cursor after.
  QPointer<QLineEdit> b(box);
  // The QPointer makes the deferred selectAll do nothing if the box was destroyed before the timer
  // fired.
  registres::surPriseFocus(box, [b] {
    QTimer::singleShot(0, b, platform::callback([b] {
                         if (b) b->selectAll();
                       }));
  });
}

platform::MaskEdBox* boiteMasquee(QWidget* parent, const QString& name, const QString& mask, QChar prompt,
                                  int maxLength, int left, int top, int width, int height) {
  auto* b = registres::placer(new platform::MaskEdBox(parent), name, left, top, width, height);
  b->setPromptChar(prompt);
  b->setMask(mask);
  b->setMaxLength(maxLength);
  return b;
}

platform::AmountBox* boiteMontant(QWidget* parent, const QString& name, int left, int top, int width, int height) {
  auto* b = registres::placer(new platform::AmountBox(parent), name, left, top, width, height);
  // The picture has a positive and a negative section, so a negative amount shows in parentheses.
  b->setDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
  // The validator is parented to the box, so Qt deletes it with the box.
  b->setValidator(new LimiteMontant(b));
  return b;
}

QLabel* Rangees::legende(const QString& texte, int rang, int largeurLegende) const {
  // The caption sits 30 twips below the row so its text lines up with the 300-high box. Its
  // default width is the room before the box less 60; for example, gauche 120 and boites 2400 give
  // 2220.
  return registres::placer(new QLabel(texte, parent), QString(), gauche, y(rang) + 30,
                           largeurLegende ? largeurLegende : boites - gauche - 60, 255);
}

platform::MaskEdBox* Rangees::date(const QString& nom, int rang) const {
  // With '_' prompts, an unfilled date reads "__/__/____", the value the windows reset dates to.
  return boiteMasquee(parent, nom, QStringLiteral("##/##/####"), QLatin1Char('_'), 10, boites, y(rang), largeur, 300);
}

platform::AmountBox* Rangees::montant(const QString& nom, int rang) const {
  return boiteMontant(parent, nom, boites, y(rang), largeur, 300);
}

void piege(const std::function<void()>& action) {
  // Only std::exception is caught; anything else the action throws passes through.
  try {
    action();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

}  // namespace ci
