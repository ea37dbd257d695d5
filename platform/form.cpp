#include "platform/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "platform/choice_list.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/vb_error.h"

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
    if (auto* l = qobject_cast<QLabel*>(w);
        l && l->buddy() && utilisable(l->buddy()) && memeMnemonique(l->text(), touche))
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
  return (e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && e->key() >= Qt::Key_0 && e->key() <= 0xff &&
         e->key() != Qt::Key_Alt;
}

// The keyboard rules of every form, watched for the whole program.
class ClavierFenetres : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    // The buttons it presses run their handlers from here, inside Qt's
    // event delivery: nothing they throw goes up through it.
    return runCallback(false, [&] { return filtrer(objet, evenement); });
  }

 private:
  bool filtrer(QObject* objet, QEvent* evenement) {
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
      // A multi-line box keeps Enter for its line breaks, a choice list to choose.
      if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<ChoiceList*>(w)) return false;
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

namespace {

// A field that holds nothing yet: a box without text (a masked box without a
// typed character), a list without a choice. Buttons and check boxes are not fields.
bool champVide(QWidget* w) {
  if (auto* m = qobject_cast<MaskEdBox*>(w)) return m->clipText().trimmed().isEmpty();
  if (auto* t = qobject_cast<QLineEdit*>(w)) return t->text().trimmed().isEmpty();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText().trimmed().isEmpty();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().trimmed().isEmpty();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex() < 0;
  return false;
}

}  // namespace

void Form::focusFirstControl() {
  if (QWidget* now = QApplication::focusWidget(); now && isAncestorOf(now)) return;
  auto candidat = [this](QWidget* w) {
    return w && w != this && isAncestorOf(w) && utilisable(w) && (w->focusPolicy() & Qt::TabFocus);
  };
  if (firstEmptyField_) {
    int garde = 0;
    for (QWidget* w = nextInFocusChain(); w && w != this && garde < 100000; w = w->nextInFocusChain(), ++garde)
      if (candidat(w) && champVide(w)) {
        w->setFocus(Qt::OtherFocusReason);
        return;
      }
  }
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

static void fitCaptionsToFont(QWidget* window);

void Form::fitToFont() {
  ensurePolished();
  if (!cadresPlaces_) {
    cadresPlaces_ = true;
    placeFrameContents(this);
  }
  // At each showing: texts set while the window was hidden count.
  fitCaptionsToFont(this);
}

void Form::showEvent(QShowEvent* event) {
  runCallback([&] {
    QWidget::showEvent(event);
    shown_ = true;
    if (event->spontaneous()) return;
    noteOpener();
    fitToFont();
    focusFirstControl();
    // Once the window (or its sub-window) is active: activation may move the focus.
    QTimer::singleShot(0, this, callback([this] {
                         if (isVisible() && !unloaded_) focusFirstControl();
                       }));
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

bool estControle(const QWidget* w) { return !w->isWindow(); }

QList<QWidget*> enfants(QWidget* parent) {
  QList<QWidget*> out;
  for (QObject* o : parent->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && estControle(w)) out << w;
  return out;
}

// The lowest point the children of a container reach (-1 with none).
int basDesEnfants(QWidget* parent) {
  int bas = -1;
  for (QWidget* w : enfants(parent)) bas = std::max(bas, w->geometry().bottom());
  return bas;
}

// Makes the control `dy` pixels taller: what lies below it in its parent
// goes down as much, and the parent grows in turn when its children no
// longer fit inside it (the window last: its fixed size follows).
void agrandir(QWidget* w, int dy) {
  if (dy <= 0) return;
  if (w->isWindow() || !w->parentWidget() || qobject_cast<Form*>(w)) {
    const bool fixe = w->minimumSize() == w->maximumSize();
    if (auto* f = qobject_cast<Form*>(w); f && f->subWindow()) {
      QMdiSubWindow* sub = f->subWindow();
      const bool subFixe = sub->minimumSize() == sub->maximumSize();
      if (subFixe)
        sub->setFixedHeight(sub->height() + dy);
      else
        sub->resize(sub->width(), sub->height() + dy);
      return;
    }
    if (fixe)
      w->setFixedHeight(w->height() + dy);
    else
      w->resize(w->width(), w->height() + dy);
    return;
  }
  QWidget* parent = w->parentWidget();
  if (parent->layout()) {
    // Its parent's layout places it: asked for the height it needs.
    w->setMinimumHeight(w->height() + dy);
    return;
  }
  const int ancienBas = w->geometry().bottom();
  const int basAvant = std::max(basDesEnfants(parent), parent->contentsRect().bottom());
  if (w->minimumHeight() == w->maximumHeight())
    w->setFixedHeight(w->height() + dy);
  else
    w->resize(w->width(), w->height() + dy);
  for (QWidget* s : enfants(parent))
    if (s != w && s->y() > ancienBas) s->move(s->x(), s->y() + dy);
  // Only what this growth pushed out (a hidden control may lie outside on purpose).
  agrandir(parent, basDesEnfants(parent) - basAvant);
}

}  // namespace

void placeFrameContents(QWidget* window) {
  // Outer frames first: moving a frame's children carries the frames inside it.
  QList<QGroupBox*> cadres;
  QList<QWidget*> aVoir{window};
  while (!aVoir.isEmpty()) {
    QWidget* w = aVoir.takeFirst();
    for (QWidget* e : enfants(w)) {
      if (auto* g = qobject_cast<QGroupBox*>(e)) cadres << g;
      aVoir << e;
    }
  }
  for (QGroupBox* g : cadres) {
    // A frame with a layout places its children itself.
    if (g->layout()) continue;
    const QList<QWidget*> dedans = enfants(g);
    if (dedans.isEmpty()) continue;
    // The contents margins the frame took from its style for its title at its font.
    const QRect contenu = g->contentsRect();
    int haut = std::numeric_limits<int>::max();
    for (QWidget* e : dedans) haut = std::min(haut, e->y());
    const int dy = contenu.top() - haut;
    if (dy <= 0) continue;
    const int basAvant = std::max(basDesEnfants(g), contenu.bottom());
    for (QWidget* e : dedans) e->move(e->x(), e->y() + dy);
    agrandir(g, basDesEnfants(g) - basAvant);
  }
}

// Captions grow to fit their text at their font: a label placed by the
// window (not one of a composite control) whose lines need more height than
// it has gets it, what lies below going down as for a frame.
static void fitCaptionsToFont(QWidget* window) {
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (l->isWindow() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
      continue;
    // A label of a composite control (a calendar, a list) is its own.
    QWidget* parent = l->parentWidget();
    if (!parent ||
        (parent != window && !qobject_cast<QGroupBox*>(parent) && parent->metaObject() != &QWidget::staticMetaObject &&
         parent->metaObject() != &QFrame::staticMetaObject))
      continue;
    // The lines of the text at the label's font, as it draws them.
    const QFontMetrics fm(l->font());
    int besoin = 0;
    if (l->wordWrap()) {
      besoin = l->heightForWidth(l->width());
    } else {
      const int lignes = int(l->text().count(QLatin1Char('\n'))) + 1;
      besoin = lignes * fm.height() + (lignes - 1) * fm.leading() + l->margin() * 2 +
               (l->height() - l->contentsRect().height());
    }
    if (besoin > l->height()) agrandir(l, besoin - l->height());
  }
}

void setFixedFrame(QWidget* window) {
  // Hints only: the window keeps its own X11 type (a dialog, or a normal
  // window), and each window manager draws what it does for that type with
  // these hints (openbox adds its own buttons).
  const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
  window->setWindowFlags((window->windowFlags() & ~buttons) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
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
  if (refuseShow()) return;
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
  // Laid out for the font now: the sub-window of a main window not shown yet
  // gets its show event only when the main window shows.
  fitToFont();
  subWindow_->show();
  show();
}

bool Form::loadStep(const std::function<void()>& step) {
  if (loadFailed_) return false;
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    if (isVisible()) throw;
    loadFailed_ = true;
    loadFailure_ = describe(e);
    return false;
  }
}

bool Form::refuseShow() {
  if (!loadFailed_) return false;
  if (!failureTold_) {
    failureTold_ = true;
    reportFailure(loadFailure_);
  }
  unload();
  return true;
}

void Form::setVisible(bool visible) {
  runCallback([&] {
    if (visible && refuseShow()) return;
    QWidget::setVisible(visible);
  });
}

namespace {
// A failure as the window closes: the program's common error box.
void direEchec(const std::exception& e) { reportFailure(describe(e)); }
}  // namespace

bool Form::runClosingWork() {
  if (closingDone_ || loadFailed_) return true;
  try {
    closingWork();
  } catch (const std::exception& e) {
    direEchec(e);
    return false;
  }
  closingDone_ = true;
  return true;
}

bool Form::closeAsked(const std::function<void()>& before) {
  if (unloaded_) return true;
  if (!loadFailed_) {
    try {
      if (before) before();
    } catch (const std::exception& e) {
      direEchec(e);
      return false;
    }
    if (!runClosingWork()) return false;
  }
  unload();
  return unloaded_;
}

void Form::unload() {
  if (unloaded_) return;
  // Asked by the program: the window goes whatever its closing work met.
  runClosingWork();
  closingDone_ = true;
  if (subWindow_) {
    subWindow_->close();  // closes this widget too, which runs the closing step
  }
  if (!unloaded_) close();
  if (!unloaded_) runUnload();
}

void Form::closeEvent(QCloseEvent* event) {
  // The title bar: the closing work first; when it fails the window stays.
  // Both run from Qt's event delivery, which nothing they throw may cross.
  runCallback([&] {
    if (!unloaded_ && !runClosingWork()) {
      event->ignore();
      return;
    }
    runUnload();
    event->accept();
    if (subWindow_ && subWindow_->isVisible()) subWindow_->hide();
  });
}

void Form::runUnload() {
  if (unloaded_) return;
  unloaded_ = true;
  onUnload();
  emit unloaded();
  returnFocusToOpener();
}

void Form::noteOpener() {
  if (mdiChild_ || subWindow_ || opener_) return;
  QWidget* now = QApplication::focusWidget();
  if (!now || now == this || isAncestorOf(now)) return;
  opener_ = now;
  Form* f = formOf(now);
  openerForm_ = f ? f->objectName() : QString();
  openerName_ = now->objectName();
}

namespace {

// The control that gets the focus back: the opener itself while its window
// is still there, else the control of its name in the open window of its
// window's name (the same window loaded afresh).
QWidget* controleARetrouver(QWidget* opener, const QString& form, const QString& nom) {
  if (opener) {
    Form* f = formOf(opener);
    if ((!f || !f->isUnloaded()) && utilisable(opener)) return opener;
  }
  if (form.isEmpty() || nom.isEmpty()) return nullptr;
  const auto tous = QApplication::allWidgets();
  for (QWidget* w : tous) {
    auto* f = qobject_cast<Form*>(w);
    if (!f || f->objectName() != form || f->isUnloaded() || !f->isVisible() || enDestruction(f)) continue;
    if (auto* c = f->findChild<QWidget*>(nom); c && utilisable(c)) return c;
  }
  return nullptr;
}

}  // namespace

void Form::returnFocusToOpener() {
  if (!opener_ && openerForm_.isEmpty()) return;
  QPointer<QWidget> opener = opener_;
  const QString form = openerForm_, nom = openerName_;
  opener_.clear();
  openerForm_.clear();
  openerName_.clear();
  // After what the closing handler deferred to its own return (an opener
  // window loaded afresh): two turns of the event loop.
  QTimer::singleShot(0, qApp, callback([opener, form, nom] {
                       QTimer::singleShot(0, qApp, callback([opener, form, nom] {
                                            if (QWidget* cible = controleARetrouver(opener.data(), form, nom)) {
                                              // Another window opened meanwhile (a box) keeps the keyboard.
                                              if (QWidget* actif = QApplication::activeModalWidget();
                                                  actif && actif != cible->window())
                                                return;
                                              cible->setFocus(Qt::OtherFocusReason);
                                            }
                                          }));
                     }));
}

}  // namespace platform
