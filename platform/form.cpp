#include "platform/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace platform {

namespace {
const char* const kDetruit = "platform_form_detruit";
const char* const kBoutonEntree = "platform_bouton_entree";

bool utilisable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

QString sansMnemonique(QString texte) {
  texte.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  texte.remove(QLatin1Char('&'));
  texte.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return texte.trimmed();
}

bool memeMnemonique(const QString& texte, int touche) {
  const QKeySequence m = QKeySequence::mnemonic(texte);
  return !m.isEmpty() && m[0].key() == Qt::Key(touche);
}

// The button or labelled field of the form that answers Alt with the key.
QWidget* cibleMnemonique(Form* form, int touche) {
  const auto enfants = form->findChildren<QWidget*>();
  for (QWidget* w : enfants) {
    if (!utilisable(w)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && memeMnemonique(b->text(), touche)) return b;
    if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && utilisable(l->buddy()) && memeMnemonique(l->text(), touche))
      return l->buddy();
  }
  return nullptr;
}

void presser(QAbstractButton* b) {
  if (b->focusPolicy() & Qt::TabFocus) b->setFocus(Qt::ShortcutFocusReason);
  b->click();
}

bool toucheEntree(const QKeyEvent* e) {
  return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
         (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool toucheMnemonique(const QKeyEvent* e) {
  return (e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && e->key() >= Qt::Key_0 &&
         e->key() <= 0xff && e->key() != Qt::Key_Alt;
}

// The keyboard rules of every form, watched for the whole program.
class ClavierFenetres : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    const auto type = evenement->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* w = qobject_cast<QWidget*>(objet);
    if (!w || w->window()->windowType() == Qt::Popup) return false;
    Form* form = formOf(w);
    if (!form || form->isUnloaded() || enDestruction(form)) return false;
    auto* e = static_cast<QKeyEvent*>(evenement);

    if (toucheMnemonique(e)) {
      QWidget* cible = cibleMnemonique(form, e->key());
      if (!cible) return false;
      if (type == QEvent::ShortcutOverride) {
        // Claimed here, so that the main menu's shortcut does not run.
        e->accept();
        return true;
      }
      if (auto* b = qobject_cast<QAbstractButton*>(cible))
        presser(b);
      else
        cible->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    if (type != QEvent::KeyPress) return false;

    if (toucheEntree(e)) {
      if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->isEnabled()) b->click();
        return true;
      }
      if (auto* lie = qobject_cast<QAbstractButton*>(w->property(kBoutonEntree).value<QObject*>())) {
        if (utilisable(lie)) lie->click();
        return true;
      }
      if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return false;
      if (QAbstractButton* d = form->defaultButton(); utilisable(d)) {
        presser(d);
        return true;
      }
      return false;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      if (QAbstractButton* c = form->cancelButton()) {
        c->click();
        return true;
      }
    }
    return false;
  }
};

void installerClavier() {
  static bool installe = false;
  if (installe || !qApp) return;
  installe = true;
  qApp->installEventFilter(new ClavierFenetres(qApp));
}

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  installerClavier();
}

void pressOnEnter(QWidget* field, QAbstractButton* button) {
  field->setProperty(kBoutonEntree, QVariant::fromValue<QObject*>(button));
}

Form* formOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* f = qobject_cast<Form*>(w)) return f;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return qobject_cast<Form*>(sub->widget());
    // A window of its own over a form (a message box, a file dialog) is not the form's.
    if (w->isWindow()) return nullptr;
  }
  return nullptr;
}

QAbstractButton* Form::cancelButton() const {
  if (cancelButton_) return utilisable(cancelButton_) ? cancelButton_.data() : nullptr;
  QAbstractButton* annuler = nullptr;
  const auto boutons = findChildren<QPushButton*>();
  for (QPushButton* b : boutons) {
    if (!utilisable(b)) continue;
    const QString texte = sansMnemonique(b->text());
    if (texte == QLatin1String("Fermer")) return b;
    if (!annuler && texte == QLatin1String("Annuler")) annuler = b;
  }
  return annuler;
}

void Form::focusFirstControl() {
  if (QWidget* now = QApplication::focusWidget(); now && isAncestorOf(now)) return;
  auto candidat = [this](QWidget* w) {
    return w && w != this && isAncestorOf(w) && utilisable(w) && (w->focusPolicy() & Qt::TabFocus);
  };
  QWidget* cible = candidat(firstControl_) ? firstControl_.data() : focusWidget();
  if (!candidat(cible)) {
    cible = nullptr;
    int garde = 0;
    for (QWidget* w = nextInFocusChain(); w && w != this && garde < 100000; w = w->nextInFocusChain(), ++garde)
      if (candidat(w)) {
        cible = w;
        break;
      }
  }
  if (cible) cible->setFocus(Qt::OtherFocusReason);
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  focusFirstControl();
  // Once the window (or its sub-window) is active: activation may move the focus.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && !unloaded_) focusFirstControl();
  });
}

// Marked before the widget part deletes the children.
Form::~Form() { setProperty(kDetruit, true); }

bool enDestruction(const QObject* object) {
  for (const QObject* o = object; o; o = o->parent())
    if (o->property(kDetruit).toBool()) return true;
  return false;
}

void Form::setSizeTwips(int width, int height) {
  widthTw_ = width;
  heightTw_ = height;
  if (subWindow_)
    subWindow_->resize(twipsToPixels(width), twipsToPixels(height));
  else
    resize(twipsToPixels(width), twipsToPixels(height));
  applyBorder();
}

void Form::setFixedBorder(bool fixed) {
  fixedBorder_ = fixed;
  applyBorder();
}

void Form::applyBorder() {
  if (!fixedBorder_) return;
  const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
  if (subWindow_) {
    subWindow_->setWindowFlags((subWindow_->windowFlags() & ~buttons) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    subWindow_->setFixedSize(subWindow_->size());
  } else {
    setFixedFrame(this);
    if (widthTw_) setFixedSize(size());
  }
}

namespace {

bool estModale(const QWidget* w) { return w->isModal() || w->windowModality() != Qt::NonModal; }

// Types a fixed window for X11 each time it is shown: the native window is
// made anew when its flags change (as it becomes a dialog of the main window).
class CadreFixe : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show || event->spontaneous()) return false;
    auto* w = static_cast<QWidget*>(object);
    // A form shown in the document area has no window of its own.
    if (!w->isWindow()) return false;
    // Set again: the attribute is written to the native window only when it
    // changes. Only a modal window is typed so: it keeps the focus while it is
    // shown, where a window manager may not give a toolbar the focus on a
    // click, nor keep it in view while the program is in the background.
    w->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
    if (estModale(w)) w->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
    return false;
  }
};

}  // namespace

void setFixedFrame(QWidget* window) {
  const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
  window->setWindowFlags((window->windowFlags() & ~buttons) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const QString nom = QStringLiteral("_cadreFixe");
  if (window->findChild<QObject*>(nom, Qt::FindDirectChildrenOnly)) return;
  auto* filtre = new CadreFixe(window);
  filtre->setObjectName(nom);
  window->installEventFilter(filtre);
}

int Form::widthTwips() const {
  if (widthTw_) return widthTw_;
  return pixelsToTwips(subWindow_ ? subWindow_->width() : width());
}

int Form::heightTwips() const {
  if (heightTw_) return heightTw_;
  return pixelsToTwips(subWindow_ ? subWindow_->height() : height());
}

void Form::moveTwips(int left, int top) {
  placed_ = true;
  leftTw_ = left;
  topTw_ = top;
  if (subWindow_)
    subWindow_->move(twipsToPixels(left), twipsToPixels(top));
  else
    move(twipsToPixels(left), twipsToPixels(top));
}

int Form::leftTwips() const { return placed_ ? leftTw_ : pixelsToTwips(subWindow_ ? subWindow_->x() : x()); }
int Form::topTwips() const { return placed_ ? topTw_ : pixelsToTwips(subWindow_ ? subWindow_->y() : y()); }

void Form::showInMdi(QMdiArea* area) {
  if (!subWindow_) {
    // The size given is the sub-window's (its frame and title bar included):
    // the form fills what lies inside it.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    subWindow_ = area->addSubWindow(this);
    subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    subWindow_->setObjectName(objectName() + QStringLiteral("_mdi"));
    mdiChild_ = true;
    if (widthTw_) subWindow_->resize(twipsToPixels(widthTw_), twipsToPixels(heightTw_));
    if (placed_) subWindow_->move(twipsToPixels(leftTw_), twipsToPixels(topTw_));
    applyBorder();
  }
  subWindow_->show();
  show();
}

void Form::unload() {
  if (unloaded_) return;
  if (subWindow_) {
    subWindow_->close();  // closes this widget too, which runs the closing step
  }
  if (!unloaded_) close();
  if (!unloaded_) runUnload();
}

void Form::closeEvent(QCloseEvent* event) {
  runUnload();
  event->accept();
  if (subWindow_ && subWindow_->isVisible()) subWindow_->hide();
}

void Form::runUnload() {
  if (unloaded_) return;
  unloaded_ = true;
  onUnload();
  emit unloaded();
}

}  // namespace platform
