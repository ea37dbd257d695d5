/*
 * Implements the length-limited text box, focus hooks as event filters owned by their widget,
 * deferred refocusing, and grid binding and sorting over a shared recordset. The text box keeps
 * the last text that fit, so that on each change it can find what was inserted and cut only that
 * part. The focus helpers differ only in the event type and in whether focus moves caused by a
 * window or popup are ignored.
 */
#include "registers/register_widgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>

#include "common/main1.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"

namespace registres {

// "a\nb" has length 3 plus 1 line feed, so it counts 4.
int longueurAncienne(const QString& text) { return int(text.size() + text.count(QLatin1Char('\n'))); }

TexteMultiligne::TexteMultiligne(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  // Every change, typed or set by code, goes through limiter.
  connect(this, &QPlainTextEdit::textChanged, this, platform::callback([this] { limiter(); }));
}

void TexteMultiligne::setMaxLength(int length) {
  max_ = length;
  // With dernier_ empty there is no common prefix or suffix, so the whole text counts as inserted
  // and is cut from its end: "abcdef" at maximum 4 keeps "abcd".
  dernier_.clear();
  limiter();
}

void TexteMultiligne::setText(const QString& text) {
  dernier_.clear();
  setPlainText(text);
  // Reset after setPlainText, so a text set here is never treated as untouched loaded text.
  charge_.reset();
}

void TexteMultiligne::charger(const QString& stocke) {
  QString affiche = stocke;
  affiche.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
  setText(affiche);
  // Set after setText, which resets it; the shown text is read back because limiter may have cut
  // it.
  charge_ = stocke;
  afficheAuChargement_ = toPlainText();
}

std::optional<QString> TexteMultiligne::texteIntact() const {
  if (charge_ && toPlainText() == afficheAuChargement_) return charge_;
  return std::nullopt;
}

// A change that would pass the maximum keeps only the part of the inserted
// text that fits, as the old box refused the keys typed into a full box:
// what stood before and after the insertion is never cut.
void TexteMultiligne::limiter() {
  const QString t = toPlainText();
  // limiting_ stops the setPlainText below from running this again.
  if (limiting_ || max_ <= 0 || longueurAncienne(t) <= max_) {
    if (!limiting_) dernier_ = t;
    return;
  }
  const QString& avant = dernier_;
  qsizetype debut = 0;
  while (debut < avant.size() && debut < t.size() && avant[debut] == t[debut]) ++debut;
  // fin stays within what is left after debut in both texts, so prefix and suffix never overlap.
  // With maximum 5, before "abc" and now "abXYZc": debut 2, fin 1, room 2, "XY" is kept, giving
  // "abXYc" with the cursor at 4.
  qsizetype fin = 0;
  while (fin < avant.size() - debut && fin < t.size() - debut && avant[avant.size() - 1 - fin] == t[t.size() - 1 - fin])
    ++fin;
  const QString prefixe = t.left(debut), suffixe = t.right(fin);
  int place = max_ - longueurAncienne(prefixe) - longueurAncienne(suffixe);
  QString insere;
  for (QChar c : t.mid(debut, t.size() - debut - fin)) {
    const int w = c == QLatin1Char('\n') ? 2 : 1;
    // Stops at the first character that does not fit instead of skipping it, so a line feed
    // needing 2 ends the insertion.
    if (w > place) break;
    insere += c;
    place -= w;
  }
  limiting_ = true;
  setPlainText(prefixe + insere + suffixe);
  QTextCursor cursor = textCursor();
  cursor.setPosition(int(prefixe.size() + insere.size()));
  setTextCursor(cursor);
  limiting_ = false;
  dernier_ = toPlainText();
}

int largeurTexte(const QWidget* widget, const QString& texte) {
  return platform::pixelsToTwips(QFontMetrics(widget->font()).horizontalAdvance(texte));
}

namespace {
// `memeFenetre`: only a move of the focus inside the program's windows runs
// the action.
class FocusHook : public QObject {
 public:
  FocusHook(QObject* parent, QEvent::Type type, bool memeFenetre, std::function<void()> action)
      : QObject(parent), type_(type), memeFenetre_(memeFenetre), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return platform::runCallback(bool(), [&]() -> bool {
      // The cast holds because type_ is only ever FocusIn or FocusOut; the event is never
      // consumed, and widgets being destroyed are skipped.
      if (event->type() == type_ && !platform::enDestruction(watched) &&
          !(memeFenetre_ && autreFenetre(static_cast<QFocusEvent*>(event)->reason())))
        action_();
      return QObject::eventFilter(watched, event);
    });
  }

 private:
  QEvent::Type type_;
  bool memeFenetre_;
  std::function<void()> action_;
};
}  // namespace

bool autreFenetre(Qt::FocusReason raison) {
  return raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason;
}

void surPriseFocus(QWidget* widget, std::function<void()> action) {
  // The hook is parented to the widget, so it is deleted with it.
  widget->installEventFilter(new FocusHook(widget, QEvent::FocusIn, false, std::move(action)));
}

void surPerteFocus(QWidget* widget, std::function<void()> action) {
  widget->installEventFilter(new FocusHook(widget, QEvent::FocusOut, false, std::move(action)));
}

void surSortie(QWidget* widget, std::function<void()> action) {
  widget->installEventFilter(new FocusHook(widget, QEvent::FocusOut, true, std::move(action)));
}

void surEntree(QWidget* widget, std::function<void()> action) {
  widget->installEventFilter(new FocusHook(widget, QEvent::FocusIn, true, std::move(action)));
}

void rendreFocus(QWidget* widget) {
  QPointer<QWidget> w(widget);
  // The delay of 0 runs after the current event; the QPointer and the widget as context both drop
  // the call if the widget is deleted first.
  QTimer::singleShot(0, widget, platform::callback([w] {
                       if (w) w->setFocus();
                     }));
}

void refuserBlancAuDebut(platform::MaskEdBox* box, const QString& blancs) {
  if (!box->Text().startsWith(QLatin1Char(' '))) return;
  Avertir(QStringLiteral("Veuillez à ne pas insérer de blancs au début "));
  box->setText(blancs);
  rendreFocus(box);
}

bool exigerTexte(TexteMultiligne* box, const QString& message) {
  if (!platform::vb::Trim(box->text()).isEmpty()) return true;
  Avertir(message);
  box->setText(QString());
  box->setFocus();
  return false;
}

void lierGrille(platform::DataGrid* grille, platform::Recordset& rs, const QStringList& titres) {
  grille->setDataSource(&rs);
  grille->refresh();
  // Captions go on after refresh, column i taking titres[i].
  for (int i = 0; i < titres.size(); ++i) grille->setColumnCaption(int(i), titres[i]);
}

void trierGrille(platform::DataGrid* grille, platform::Recordset& rs, const QString& requete, const QString& champ,
                 const QStringList& titres) {
  try {
    // The grid is bound again only when sortRecordset returns true; a std::exception goes to the
    // error box and the grid is left as it was.
    if (platform::sortRecordset(rs, requete, champ)) lierGrille(grille, rs, titres);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

}  // namespace registres
