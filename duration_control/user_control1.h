#pragma once
// The duration entry control: a count box, a unit list ("Heures", "Jours",
// "Mois") and, in the months unit only, a box for extra days. The host reads
// it back as one whole number with a unit code "H", "J" or "M"; months with
// extra days come back as days (30 days a month).
//
// The host reaches the control only through its meta-object, by name:
// duree(), init(), setduree(int, QString), getunit(), and
// setMessageHandler(QObject*) to route the control's message boxes into the
// host's own message service, and setSeparators(QString, QString) to give the
// user's decimal and group separators. Counts are read with those, or under
// the control's locale (QWidget::locale()) when the host gave none.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "no_throw.h"

class QComboBox;
class QLabel;
class QLineEdit;

class UserControl1 : public QWidget {
  Q_OBJECT
 public:
  explicit UserControl1(QWidget* parent = nullptr);

  // The duration read from the boxes and the list, or -1 when no unit is
  // selected or a box does not read as a number (then after a message, with
  // the focus moved to the count box). Records the unit for getunit().
  Q_INVOKABLE int duree();
  // Back to "Jours", both boxes "00000", the extra-days part hidden, unit "J".
  Q_INVOKABLE void init();
  // Loads a stored duration and unit ("H", "J" or "M"). A negative duration
  // or another unit shows a message and changes nothing.
  Q_INVOKABLE void setduree(int duree, const QString& unit);
  // The unit code recorded by the last reading (or by setduree / init).
  Q_INVOKABLE QString getunit() const {
    return spanwick::noThrow<QString>(QString(), [&]() -> QString { return unite_; });
  }

  // Message boxes go to handler->message(QString text, QString title, int icon,
  // int buttons) -> int, called by name; icon and buttons use the classic
  // message-box codes (0 = OK button only, no icon; 48 = exclamation ...) and
  // the answer is the classic code of the button (1 = OK). Without a handler
  // the control shows its own box.
  Q_INVOKABLE void setMessageHandler(QObject* handler) {
    spanwick::noThrow([&] { messageHandler_ = handler; });
  }
  // The separators the counts are read with: the decimal one and the one
  // grouping digits (empty when the user's numbers group none).
  Q_INVOKABLE void setSeparators(const QString& decimalPoint, const QString& group);

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onUnitChanged();
  void showExtraDays(bool shown);
  void message(const QString& text);
  void failReading();
  std::optional<qint32> lire(const QString& text) const;

  QLineEdit* dureeEdit_;
  QComboBox* cmbtype_;
  QLabel* label1_;
  QLineEdit* jouredit_;
  QLabel* label2_;
  QString unite_ = QStringLiteral("J");
  QPointer<QObject> messageHandler_;
  bool separateursDonnes_ = false;
  QString pointDecimal_;
  QString groupe_;
};
