#include "registers/register_widgets.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "common/main1.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"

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
  for (int i = 0; i < titres.size(); ++i) grille->setColumnCaption(int(i), titres[i]);
}

void trierGrille(platform::DataGrid* grille, platform::Recordset& rs, const QString& requete, const QString& champ,
                 const QStringList& titres) {
  try {
    if (platform::sortRecordset(rs, requete, champ)) lierGrille(grille, rs, titres);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

}  // namespace registres
