/*
 * Builds a test window that creates the duration control by class name and lays it out above one
 * extra line edit. It forwards the host's operations to the control by name through callComponent,
 * and it finds the control's inner widgets by object name so tests can type and pick as a person
 * would. Every member after the constructor goes through control, so the constructor must have
 * succeeded first.
 */
#include "duration_control/duration_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/component.h"

namespace testing_support {

DurationHost::DurationHost() {
  setObjectName(QStringLiteral("duration_host"));
  auto* layout = new QVBoxLayout(this);
  // createComponentOrThrow throws instead of returning null, so a failure aborts construction and
  // no half-built window exists.
  control = platform::createComponentOrThrow(QStringLiteral("Spanwick.UserControl1"), this);
  control->setObjectName(QStringLiteral("nbj_travailctrl"));
  other = new QLineEdit(this);
  layout->addWidget(control);
  layout->addWidget(other);
}

void DurationHost::showActive() {
  show();
  activateWindow();
  QApplication::setActiveWindow(this);
  // Processing events lets the show and the activation take effect before a test moves the focus.
  QApplication::processEvents();
}

int DurationHost::duree() { return platform::callComponent(control, "duree").toInt(); }
void DurationHost::init() { platform::callComponent(control, "init"); }
void DurationHost::setduree(int duree, const QString& unit) {
  platform::callComponent(control, "setduree", {duree, unit});
}
QString DurationHost::getunit() { return platform::callComponent(control, "getunit").toString(); }

void DurationHost::typeCount(const QString& text) { dureeEdit()->setText(text); }
void DurationHost::typeDays(const QString& text) { jouredit()->setText(text); }

void DurationHost::choose(const QString& unitEntry) {
  // A person's pick: the selection changes (when it does), then the list
  // reports the pick, even of the entry already selected.
  const int index = cmbtype()->findText(unitEntry);
  // findText gives -1 for an entry that is not in the list, and that clears the selection.
  cmbtype()->setCurrentIndex(index);
  emit cmbtype()->activated(index);
}

QLineEdit* DurationHost::dureeEdit() const { return control->findChild<QLineEdit*>(QStringLiteral("dureeEdit")); }
QLineEdit* DurationHost::jouredit() const { return control->findChild<QLineEdit*>(QStringLiteral("jouredit")); }
QComboBox* DurationHost::cmbtype() const { return control->findChild<QComboBox*>(QStringLiteral("cmbtype")); }
QLabel* DurationHost::label1() const { return control->findChild<QLabel*>(QStringLiteral("Label1")); }
QLabel* DurationHost::label2() const { return control->findChild<QLabel*>(QStringLiteral("Label2")); }

}  // namespace testing_support
