// Creating a control by its class name from its own library, calling its
// operations by name, and what a window holding it sees when the library is
// not installed.
#include "platform/component.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "duration_control/duration_host.h"
#include "platform/vb_error.h"
#include "support/scripted_ui.h"

namespace {

using testing_support::DurationHost;
using testing_support::ScopedUi;

// The created widget's meta-object reports the part after the dot, UserControl1, as its class
// name.
const QString kClass = QStringLiteral("Spanwick.UserControl1");
// For this class, createComponent leaves this text in its error argument, and a host window's
// VbError carries the same text.
const QString kNotRegistered = QStringLiteral(
    "Le composant 'Spanwick.UserControl1' ou une de ses dépendances n'est pas correctement enregistré : "
    "un fichier est manquant ou non valide");

// Points the component search at a folder for the life of the object.
class ScopedComponentFolder {
 public:
  // Constructing sets the folder for every later createComponent call. The destructor sets an
  // empty string in its place so the folder does not carry into later tests. Declare it after any
  // QTemporaryDir it points at, so the setting is replaced before that folder is removed.
  explicit ScopedComponentFolder(const QString& folder) { platform::setComponentFolder(folder); }
  ~ScopedComponentFolder() { platform::setComponentFolder(QString()); }
};

TEST(Component, CreatesTheDurationControlByClassName) {
  QWidget window;
  QString error;
  QWidget* control = platform::createComponent(kClass, &window, &error);
  // ASSERT so the checks below never dereference a null control; the error text is streamed to
  // explain a failure.
  ASSERT_NE(control, nullptr) << error.toStdString();
  EXPECT_TRUE(error.isEmpty());
  // The window passed in becomes the parent, so the control is destroyed with it.
  EXPECT_EQ(control->parentWidget(), &window);
  EXPECT_STREQ(control->metaObject()->className(), "UserControl1");
  // These object names are the ones DurationHost looks up, so renaming any of them breaks the
  // helpers there.
  for (const char* name : {"dureeEdit", "cmbtype", "Label1", "jouredit", "Label2"})
    EXPECT_NE(control->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST(Component, FindsTheLibraryInAGivenFolder) {
  ScopedComponentFolder folder(QStringLiteral(DAS_PLUGIN_DIR));
  // While the scoped folder is set, the search path is that single folder.
  EXPECT_EQ(platform::componentSearchPath(), QStringList{QStringLiteral(DAS_PLUGIN_DIR)});
  QWidget window;
  EXPECT_NE(platform::createComponent(kClass, &window), nullptr);
}

TEST(Component, AClassNoLibraryHoldsIsNotCreated) {
  QWidget window;
  QString error;
  EXPECT_EQ(platform::createComponent(QStringLiteral("Spanwick.UserControl2"), &window, &error), nullptr);
  EXPECT_EQ(error, QStringLiteral("Le composant 'Spanwick.UserControl2' ou une de ses dépendances n'est pas "
                                  "correctement enregistré : un fichier est manquant ou non valide"));
}

TEST(Component, WithoutTheLibraryTheControlIsNotCreated) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  ScopedComponentFolder folder(empty.path());
  QWidget window;
  QString error;
  EXPECT_EQ(platform::createComponent(kClass, &window, &error), nullptr);
  EXPECT_EQ(error, kNotRegistered);
  // A failed creation leaves no partial widget behind in the window.
  EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

TEST(Component, WithoutTheLibraryTheHostWindowFailsToLoad) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  ScopedComponentFolder folder(empty.path());
  try {
    // The constructor calls createComponentOrThrow, so the failure surfaces here as a VbError;
    // reaching the next line means the window was built.
    DurationHost host;
    FAIL() << "the window loaded without its control";
  } catch (const platform::VbError& e) {
    EXPECT_EQ(e.number(), platform::kComponentNotRegistered);
    EXPECT_EQ(e.description(), kNotRegistered);
    // describe gives the same text as the error's own description.
    EXPECT_EQ(platform::describe(e), kNotRegistered);
  }
}

TEST(Component, AFileThatIsNotALibraryIsPassedOver) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A file under a library's name but with content that cannot be loaded must end in the same
  // not-registered failure as an empty folder.
  QFile junk(dir.filePath(QStringLiteral("libSpanwick.so")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a library");
  junk.close();
  ScopedComponentFolder folder(dir.path());
  QString error;
  QWidget window;
  EXPECT_EQ(platform::createComponent(kClass, &window, &error), nullptr);
  EXPECT_EQ(error, kNotRegistered);
}

TEST(Component, OperationsAreCalledByNameWithConvertedArguments) {
  ScopedUi s;
  DurationHost h;
  // As a recordset hands them over: a whole number and a text in variants.
  platform::callComponent(h.control, "setduree", {QVariant(qint64(160)), QVariant(QStringLiteral("H"))});
  // The qint64 160 was accepted by setduree and reads back as 160.
  EXPECT_EQ(platform::callComponent(h.control, "duree"), QVariant(160));
  EXPECT_EQ(platform::callComponent(h.control, "getunit"), QVariant(QStringLiteral("H")));
  // init returns nothing, so its call yields an invalid QVariant.
  EXPECT_FALSE(platform::callComponent(h.control, "init").isValid());
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

// One call expected to throw: name labels the test instance, method and args go to callComponent,
// and number is the VbError number expected.
struct BadCall {
  const char* name;
  const char* method;
  QVariantList args;
  int number;
};

// Prints only the label, so a failing instance is reported by its name.
void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class ComponentBadCall : public ::testing::TestWithParam<BadCall> {};

TEST_P(ComponentBadCall, RaisesTheRuntimeError) {
  const BadCall& c = GetParam();
  DurationHost h;
  try {
    platform::callComponent(h.control, c.method, c.args);
    FAIL() << "no error";
  } catch (const platform::VbError& e) {
    EXPECT_EQ(e.number(), c.number);
  }
}

// An unknown operation and a wrong argument count both give kMemberNotSupported, while text that
// cannot become a number gives TypeMismatch. The last argument names each instance after its name
// field.
INSTANTIATE_TEST_SUITE_P(
    Table, ComponentBadCall,
    ::testing::Values(BadCall{"unknown_operation", "totaux", {}, platform::kMemberNotSupported},
                      BadCall{"wrong_argument_count", "setduree", {QVariant(3)}, platform::kMemberNotSupported},
                      BadCall{"argument_not_a_number",
                              "setduree",
                              {QVariant(QStringLiteral("abc")), QVariant("H")},
                              platform::err::TypeMismatch}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

TEST(Component, CallingNoControlRaisesObjectNotSet) {
  try {
    platform::callComponent(nullptr, "duree");
    FAIL() << "no error";
  } catch (const platform::VbError& e) {
    EXPECT_EQ(e.number(), platform::kObjectNotSet);
  }
}

TEST(Component, FocusLossIsReportedWhenTheFocusLeavesTheWholeControl) {
  ScopedUi s;
  DurationHost h;
  int losses = 0;
  platform::onComponentFocusLost(h.control, [&losses] { ++losses; });
  h.showActive();
  // Choosing Mois shows the days box, so jouredit can take the focus below; a hidden widget
  // cannot.
  h.choose(QStringLiteral("Mois"));

  h.dureeEdit()->setFocus();
  // Focus changes arrive as events, so each move is followed by processEvents before the count is
  // checked.
  QApplication::processEvents();
  ASSERT_TRUE(h.dureeEdit()->hasFocus());
  h.jouredit()->setFocus();  // still inside the control
  QApplication::processEvents();
  EXPECT_EQ(losses, 0);

  // Only leaving for a widget outside the control counts as a loss.
  h.other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(losses, 1);

  h.control->setFocus();  // the control hands its focus to the count box
  QApplication::processEvents();
  EXPECT_TRUE(h.dureeEdit()->hasFocus());
  // Focus coming back into the control is not a loss, so the count stays at one.
  EXPECT_EQ(losses, 1);
}

}  // namespace
