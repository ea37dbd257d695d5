#pragma once
// A list from which the clerk chooses an entry: a click (a double-click
// chooses once, with its first click), or Enter or Space on the entry the
// keyboard stands on. Nothing else chooses:
// getting or losing the focus (Qt makes the first entry current when a list
// gets the focus), moving with the arrows or typing a letter only move the
// entry the keyboard stands on, and Tab leaves the list with nothing chosen,
// so the value the clerk chose elsewhere stays.
#include <QListWidget>

namespace platform {

class ChoiceList : public QListWidget {
  Q_OBJECT
 public:
  explicit ChoiceList(QWidget* parent = nullptr);

 signals:
  // The clerk chose the entry at `row`.
  void chosen(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void choisir(int row);
};

}  // namespace platform
