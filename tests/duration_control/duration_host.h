#pragma once
// A small window that holds one duration control, created by its class name
// when the window is built, as the declaration line windows hold theirs, and
// one other box to move the focus to.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace testing_support {

class DurationHost : public QWidget {
 public:
  // Throws VbError when the control cannot be created: the window fails to load.
  DurationHost();

  // Shows the window and makes it the active one, so that focus moves can be observed.
  void showActive();

  // The control's operations, called by name as the program calls them.
  int duree();
  void init();
  void setduree(int duree, const QString& unit);
  QString getunit();

  // The user's side: what a person types or picks.
  void typeCount(const QString& text);
  void typeDays(const QString& text);
  void choose(const QString& unitEntry);

  QLineEdit* dureeEdit() const;
  QLineEdit* jouredit() const;
  QComboBox* cmbtype() const;
  QLabel* label1() const;
  QLabel* label2() const;

  QWidget* control = nullptr;  // nbj_travailctrl
  QLineEdit* other = nullptr;
};

}  // namespace testing_support
