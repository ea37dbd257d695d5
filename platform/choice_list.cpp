/*
 * A single-selection list that emits chosen only on a click or on Return, Enter or Space pressed
 * without modifiers; every other key goes to QListWidget's own handling, which only moves the
 * current entry.
 */
#include "platform/choice_list.h"

#include <QKeyEvent>

#include "platform/qt_callback.h"

namespace platform {

ChoiceList::ChoiceList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A double-click begins with a click, which has chosen: its second press
  // chooses nothing more.
  connect(this, &QListWidget::itemClicked, this, callback([this](QListWidgetItem* item) { choisir(row(item)); }));
}

void ChoiceList::keyPressEvent(QKeyEvent* event) {
  runCallback([&] {
    // Keypad Enter carries the keypad modifier, so it is masked out for Enter to count as pressed
    // without modifiers.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
      if (currentRow() >= 0) choisir(currentRow());
      event->accept();
      return;
    }
    QListWidget::keyPressEvent(event);
  });
}

void ChoiceList::choisir(int row) {
  if (row < 0 || row >= count()) return;
  emit chosen(row);
}

}  // namespace platform
