/*
 * Builds the duration control's boxes and unit list and reads them back as one whole number with a
 * unit code. duree reads the count box, and in months the extra-days box, through lire, which uses
 * the host's separators once setSeparators ran and the widget locale otherwise; a failed reading
 * shows a message and refocuses the count box. unite_ is shared state: duree, setduree and init
 * write it, getunit reads it. Messages go to the host's handler by name when it answers, else to a
 * local box. Host-facing entries run inside noThrow.
 */
#include "user_control1.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <limits>

#include "whole_number.h"

namespace {

const QString kTitle = QStringLiteral("Spanwick");
const QString kNotNumeric = QStringLiteral("Veuillez saisir une valeur numérique SVP");
const QString kBadStoredDuration = QStringLiteral("Pas de durée négative! ni de type incorrect SVP !");

// Classic message-box codes, shared with the host by value only.
constexpr int kOkOnly = 0;
constexpr int kNoIcon = 0;

// Integer division truncates: 615 twips wide becomes 41 pixels, 375 high becomes 25.
constexpr int kTwipsPerPixel = 15;
QRect twips(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

constexpr int kBoxLength = 5;
// Indices into the unit list, matching the order the constructor adds its entries.
constexpr int kHeures = 0;
constexpr int kJours = 1;
constexpr int kMois = 2;

// Trim of blanks (U+0020) only.
QString trimBlanks(const QString& text) {
  int begin = 0;
  int end = text.size();
  while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
  while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.mid(begin, end - begin);
}

// The length limit applies to typing only: a text set by the program is
// shown whole, never cut (a stored count of six digits stays six digits).
void setBoxText(QLineEdit* box, const QString& text) {
  // For "123456" the limit becomes 6; for "0" it stays 5.
  box->setMaxLength(qMax(kBoxLength, static_cast<int>(text.size())));
  box->setText(text);
}

QLineEdit* makeBox(QWidget* parent, const QString& name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(kBoxLength);
  return box;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->adjustSize();
  label->move(left / kTwipsPerPixel, top / kTwipsPerPixel);
  // Labels start hidden; only showExtraDays, in months, shows them.
  label->hide();
  return label;
}

}  // namespace

UserControl1::UserControl1(QWidget* parent) : QWidget(parent) {
  dureeEdit_ = makeBox(this, QStringLiteral("dureeEdit"));
  dureeEdit_->setGeometry(twips(0, 120, 615, 375));
  // This filter lets the control select the count box's text when it gains focus.
  dureeEdit_->installEventFilter(this);

  cmbtype_ = new QComboBox(this);
  cmbtype_->setObjectName(QStringLiteral("cmbtype"));
  cmbtype_->setEditable(false);
  cmbtype_->addItems({QStringLiteral("Heures"), QStringLiteral("Jours"), QStringLiteral("Mois")});
  cmbtype_->setGeometry(twips(720, 120, 1215, 315));

  label1_ = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("et"), 2040, 240);
  jouredit_ = makeBox(this, QStringLiteral("jouredit"));
  jouredit_->setGeometry(twips(2400, 120, 495, 375));
  label2_ = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("jours"), 3000, 240);

  // Code selections run the handling too (currentIndexChanged); a user who
  // picks the entry already selected runs it again (activated), which brings
  // the days box back after setduree left it hidden in the months unit.
  connect(cmbtype_, &QComboBox::currentIndexChanged, this, &UserControl1::onUnitChanged);
  connect(cmbtype_, &QComboBox::activated, this, &UserControl1::onUnitChanged);

  setFocusProxy(dureeEdit_);
  // From sizeHint: 3540 by 600 twips, that is 236 by 40 pixels.
  setMinimumSize(sizeHint());
  resize(sizeHint());

  // addItems left entry 0 selected, so this change fires currentIndexChanged.
  cmbtype_->setCurrentIndex(kJours);  // the unit-change handling hides the days part
  unite_ = QStringLiteral("J");
}

QSize UserControl1::sizeHint() const {
  return spanwick::noThrow<QSize>(QSize(), [&]() -> QSize { return twips(0, 0, 3540, 600).size(); });
}

bool UserControl1::eventFilter(QObject* watched, QEvent* event) {
  return spanwick::noThrow<bool>(false, [&]() -> bool {
    if (watched == dureeEdit_ && event->type() == QEvent::FocusIn) {
      // Selected now for the keyboard, and once more after a mouse press has
      // placed the cursor.
      dureeEdit_->selectAll();
      // The zero-delay call runs after pending events such as the mouse press; with the box as
      // context it is dropped if the box is destroyed first.
      QTimer::singleShot(0, dureeEdit_, [box = dureeEdit_] {
        spanwick::noThrow([&] {
          if (box->hasFocus()) box->selectAll();
        });
      });
    }
    // Defers to the base filter instead of returning true, so the box still receives its focus
    // event.
    return QWidget::eventFilter(watched, event);
  });
}

void UserControl1::showExtraDays(bool shown) {
  label1_->setVisible(shown);
  jouredit_->setVisible(shown);
  label2_->setVisible(shown);
}

void UserControl1::onUnitChanged() {
  spanwick::noThrow([&] {
    // Each switch to months resets the extra days to 0.
    if (cmbtype_->currentIndex() == kMois) {
      setBoxText(jouredit_, QStringLiteral("0"));
      showExtraDays(true);
    } else {
      showExtraDays(false);  // the days box keeps its text
    }
  });
}

void UserControl1::init() {
  spanwick::noThrow([&] {
    cmbtype_->setCurrentIndex(kJours);
    setBoxText(dureeEdit_, QStringLiteral("00000"));
    setBoxText(jouredit_, QStringLiteral("00000"));
    // Explicit, because setCurrentIndex runs the handler only when the selection actually changes.
    showExtraDays(false);
    unite_ = QStringLiteral("J");
  });
}

void UserControl1::message(const QString& text) {
  // QPointer reads null once the handler object is destroyed, which falls through to the local
  // box.
  if (messageHandler_) {
    int answer = 0;
    const bool called = QMetaObject::invokeMethod(messageHandler_.data(), "message", Qt::DirectConnection,
                                                  Q_RETURN_ARG(int, answer), Q_ARG(QString, text),
                                                  Q_ARG(QString, kTitle), Q_ARG(int, kNoIcon), Q_ARG(int, kOkOnly));
    // invokeMethod returns false when the handler has no matching invokable message; the answer is
    // not used.
    if (called) return;
  }
  QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, window());
  box.exec();
}

void UserControl1::failReading() {
  message(kNotNumeric);
  dureeEdit_->setFocus();
}

void UserControl1::setSeparators(const QString& decimalPoint, const QString& group) {
  spanwick::noThrow([&] {
    // From here on lire uses these separators, even empty ones, instead of the locale.
    separateursDonnes_ = true;
    pointDecimal_ = decimalPoint;
    groupe_ = group;
  });
}

std::optional<qint32> UserControl1::lire(const QString& text) const {
  if (separateursDonnes_) return spanwick::readWholeNumber(text, pointDecimal_, groupe_);
  return spanwick::readWholeNumber(text, locale());
}

int UserControl1::duree() {
  return spanwick::noThrow<int>(-1, [&]() -> int {
    const int unit = cmbtype_->currentIndex();
    if (unit < kHeures || unit > kMois) return -1;

    if (unit == kMois) {
      const QString days = trimBlanks(jouredit_->text());
      if (!days.isEmpty()) {
        // Example: 2 months and 5 days give 2 * 30 + 5 = 65, returned with unit J.
        const auto extra = lire(jouredit_->text());
        if (!extra) {
          failReading();  // the unit of the previous reading stays
          return -1;
        }
        if (*extra != 0) {
          unite_ = QStringLiteral("J");
          const auto months = lire(dureeEdit_->text());
          // Computed in 64 bits so the range check sees overflow: 100000000 months give
          // 3000000000, above the qint32 maximum, and fail.
          const qint64 total = months ? qint64(*months) * 30 + *extra : 0;
          if (!months || total < std::numeric_limits<qint32>::min() || total > std::numeric_limits<qint32>::max()) {
            failReading();
            return -1;
          }
          return static_cast<int>(total);
        }
      }
      // Days empty or 0: the count box is read below as months.
      unite_ = QStringLiteral("M");
    } else {
      unite_ = unit == kJours ? QStringLiteral("J") : QStringLiteral("H");
    }

    const auto count = lire(dureeEdit_->text());
    if (!count) {
      failReading();
      return -1;
    }
    return *count;
  });
}

void UserControl1::setduree(int duree, const QString& unit) {
  spanwick::noThrow([&] {
    static const QStringList codes = {QStringLiteral("H"), QStringLiteral("J"), QStringLiteral("M")};
    // Index 0, 1 or 2 matches the list's Heures, Jours, Mois.
    const int index = codes.indexOf(unit);  // exact, upper case
    if (index < 0 || duree < 0) {
      message(kBadStoredDuration);
      return;
    }
    setBoxText(dureeEdit_, QString::number(duree));
    unite_ = unit;
    label1_->hide();
    label2_->hide();
    setBoxText(jouredit_, QStringLiteral("0"));
    cmbtype_->setCurrentIndex(index);  // the unit-change handling runs only when this changes the selection
    // Hidden after the selection, so it ends hidden even when the handler just showed it for
    // months.
    jouredit_->hide();
  });
}
