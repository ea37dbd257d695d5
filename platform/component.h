#pragma once
// Components: user-interface controls kept in libraries of their own, found
// and created at run time by class name ("Spanwick.UserControl1"), never
// linked into the program. A component library is a Qt plugin with the
// interface id "das.velmorant.Component/1.0" whose metadata lists its classes
// ({"classes": [...]}) and whose entry object creates them by name.
//
// The program talks to a created control only through its meta-object, by
// method name (callComponent). Message boxes of the control go through the
// UI service (platform/ui_service.h), so tests answer them as any other box.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QObject;
class QWidget;

namespace platform {

// Error numbers raised here, after the runtime the program was first written on.
constexpr int kComponentNotRegistered = 339;  // library missing, invalid, or without the class
constexpr int kMemberNotSupported = 438;      // the control has no such operation
constexpr int kObjectNotSet = 91;             // no control to call

// Folders searched for component libraries, in order: the folder set with
// setComponentFolder when there is one (only that folder), otherwise the
// build's plugin folder and the "plugins" folder beside the program.
void setComponentFolder(const QString& folder);  // empty restores the default search
QStringList componentSearchPath();

// Creates the control of the class, as a child of parent. Its message boxes
// are routed into the UI service. On failure: nullptr, with the French
// description of the failure in *error (when error is given).
QWidget* createComponent(const QString& className, QWidget* parent, QString* error = nullptr);
// The same, but a failure throws VbError(kComponentNotRegistered): a window
// that holds the control fails to load and its opener's trap shows why.
QWidget* createComponentOrThrow(const QString& className, QWidget* parent);

// Calls an operation of a control by name, the arguments converted to the
// operation's parameter types; returns its result (invalid for none).
// Throws VbError(kMemberNotSupported) when the control has no operation of
// that name and argument count, VbError(err::TypeMismatch) when an argument
// does not convert, VbError(kObjectNotSet) when component is null.
QVariant callComponent(QObject* component, const char* method, const QVariantList& args = {});

// Runs handler when the focus leaves the control (any of its inner boxes) for
// another control of the same window, as a container's focus loss of a placed
// control. The handler runs just after the focus has moved (queued), so it may
// move the focus again, show boxes or call the control safely.
void onComponentFocusLost(QWidget* component, std::function<void()> handler);

}  // namespace platform
