#include "platform/form.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace platform {

namespace {
const char* const kDetruit = "platform_form_detruit";
}  // namespace

Form::Form(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose, false); }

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
    setWindowFlags((windowFlags() & ~buttons) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (widthTw_) setFixedSize(size());
  }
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
