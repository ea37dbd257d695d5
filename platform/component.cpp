/*
 * Scans the search folders for plugin libraries whose metadata lists a class, loads the first one
 * that does, and has its entry object create the control by name. The new control is handed a
 * message router, the program's number locale, and its decimal and group separators. callComponent
 * reaches a control only through its meta-object, converting the arguments to the parameter types
 * of the method it finds. onComponentFocusLost watches the application's focus changes for the
 * focus leaving a control for another control of its window.
 */
#include "platform/component.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMetaMethod>
#include <QObject>
#include <QPluginLoader>
#include <QTimer>
#include <QWidget>

#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace platform {

namespace {

const QString kComponentIid = QStringLiteral("das.velmorant.Component/1.0");

QString& folderOverride() {
  static QString folder;
  return folder;
}

QString notRegistered(const QString& className) {
  return QStringLiteral(
             "Le composant '%1' ou une de ses dépendances n'est pas correctement enregistré : "
             "un fichier est manquant ou non valide")
      .arg(className);
}

// Receives a control's message boxes, called by name with the classic
// message-box codes, and shows them through the UI service.
class ComponentMessageRouter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  Q_INVOKABLE int message(const QString& text, const QString& title, int icon, int buttons) {
    return runCallback(int(), [&]() -> int {
      // Icon and buttons are or-ed into one classic flag word and then taken apart again; for
      // example, icon 48 with buttons 4 gives 52, which is a warning icon with Yes/No buttons.
      const int flags = icon | buttons;
      MessageRequest request;
      request.text = text;
      request.title = title;
      switch (flags & 0x70) {
        case 16:
          request.icon = Icon::Critical;
          break;
        case 32:
          request.icon = Icon::Question;
          break;
        case 48:
          request.icon = Icon::Warning;
          break;
        case 64:
          request.icon = Icon::Information;
          break;
        default:
          request.icon = Icon::None;
          break;
      }
      // The low three bits pick the buttons; the values 0, 6 and 7 fall to a lone OK.
      switch (flags & 0x7) {
        case 1:
          request.buttons = Buttons::OkCancel;
          break;
        case 3:
          request.buttons = Buttons::YesNoCancel;
          break;
        case 4:
          request.buttons = Buttons::YesNo;
          break;
        case 2:  // abort/retry/ignore: the nearest the service offers
        case 5:
          request.buttons = Buttons::RetryCancel;
          break;
        default:
          request.buttons = Buttons::Ok;
          break;
      }
      // Bits 8 and 9 give the default button, counted from 1: the flag 0x100 makes the second
      // button the default.
      request.defaultButton = ((flags >> 8) & 0x3) + 1;
      // The answer goes back as the classic return code (OK 1, Cancel 2, Retry 4, Yes 6, No 7);
      // any other answer reads as OK.
      switch (ui().message(request)) {
        case Answer::Ok:
          return 1;
        case Answer::Cancel:
          return 2;
        case Answer::Retry:
          return 4;
        case Answer::Yes:
          return 6;
        case Answer::No:
          return 7;
      }
      return 1;
    });
  }
};

bool listsClass(const QJsonObject& metaData, const QString& className) {
  if (metaData.value(QStringLiteral("IID")).toString() != kComponentIid) return false;
  const QJsonArray classes =
      metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("classes")).toArray();
  for (const auto& c : classes)
    if (c.toString() == className) return true;
  return false;
}

QWidget* createFrom(QPluginLoader& loader, const QString& className, QWidget* parent) {
  QObject* entry = loader.instance();  // the library stays loaded for the rest of the run
  if (!entry) return nullptr;
  QWidget* control = nullptr;
  // A failed call or a null control gives nullptr, and the search goes on to the next library.
  if (!QMetaObject::invokeMethod(entry, "create", Qt::DirectConnection, Q_RETURN_ARG(QWidget*, control),
                                 Q_ARG(QString, className), Q_ARG(QWidget*, parent)))
    return nullptr;
  return control;
}

}  // namespace

void setComponentFolder(const QString& folder) { folderOverride() = folder; }

QStringList componentSearchPath() {
  if (!folderOverride().isEmpty()) return {folderOverride()};
  QStringList path{QStringLiteral(DAS_PLUGIN_DIR)};
  if (QCoreApplication::instance()) {
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    if (QDir(besideProgram) != QDir(path.first())) path << besideProgram;
  }
  return path;
}

QWidget* createComponent(const QString& className, QWidget* parent, QString* error) {
  for (const QString& folder : componentSearchPath()) {
    const QDir dir(folder);
    // Searches each folder in turn, with its files in name order; the metadata is read without
    // loading, so only a library that lists the class is loaded.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
      const QString path = dir.absoluteFilePath(name);
      if (!QLibrary::isLibrary(path)) continue;
      QPluginLoader loader(path);
      if (!listsClass(loader.metaData(), className)) continue;
      if (QWidget* control = createFrom(loader, className, parent)) {
        // The router is a child of the control and is deleted with it; whether the control accepts
        // it is not checked.
        QMetaObject::invokeMethod(control, "setMessageHandler", Qt::DirectConnection,
                                  Q_ARG(QObject*, new ComponentMessageRouter(control)));
        // A control reads its numbers under its own locale, and with the
        // user's separators where it takes them.
        control->setLocale(vb::numberLocale());
        const QChar groupe = vb::groupSeparator();
        QMetaObject::invokeMethod(control, "setSeparators", Qt::DirectConnection,
                                  Q_ARG(QString, QString(vb::decimalSeparator())),
                                  Q_ARG(QString, groupe.isNull() ? QString() : QString(groupe)));
        return control;
      }
    }
  }
  if (error) *error = notRegistered(className);
  return nullptr;
}

QWidget* createComponentOrThrow(const QString& className, QWidget* parent) {
  QString error;
  QWidget* control = createComponent(className, parent, &error);
  if (!control) throw VbError(kComponentNotRegistered, error);
  return control;
}

QVariant callComponent(QObject* component, const char* method, const QVariantList& args) {
  if (!component) throw VbError(kObjectNotSet, QStringLiteral("Variable objet ou variable de bloc With non définie"));
  const QMetaObject* meta = component->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod m = meta->method(i);
    // Uses the first public method in meta-object order with this name and argument count; an
    // argument that will not convert throws at once, with no other overload tried.
    if (m.name() != method || m.parameterCount() != args.size() || m.access() != QMetaMethod::Public) continue;

    QVariantList converted = args;
    QGenericArgument arguments[10];
    // More than ten arguments cannot be passed through invoke, so the lookup ends as if the method
    // were missing.
    if (args.size() > 10) break;
    for (int p = 0; p < args.size(); ++p) {
      const QMetaType type = m.parameterMetaType(p);
      if (converted[p].metaType() != type && !converted[p].convert(type))
        throw VbError(err::TypeMismatch, QStringLiteral("Type incompatible"));
      arguments[p] = QGenericArgument(type.name(), converted[p].constData());
    }
    QVariant result;
    QGenericReturnArgument returned;
    // A method that returns something gets a variant of its return type to write into; a void
    // method leaves result invalid.
    if (m.returnMetaType().id() != QMetaType::Void) {
      result = QVariant(m.returnMetaType());
      returned = QGenericReturnArgument(m.returnMetaType().name(), result.data());
    }
    if (!m.invoke(component, Qt::DirectConnection, returned, arguments[0], arguments[1], arguments[2], arguments[3],
                  arguments[4], arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]))
      break;
    return result;
  }
  throw VbError(kMemberNotSupported, QStringLiteral("Cet objet ne gère pas cette propriété ou méthode"));
}

void onComponentFocusLost(QWidget* component, std::function<void()> handler) {
  QObject::connect(qApp, &QApplication::focusChanged, component,
                   callback([component, handler = std::move(handler)](QWidget* old, QWidget* now) {
                     auto inside = [component](QWidget* w) { return w == component || component->isAncestorOf(w); };
                     // Only a move from inside the control to outside it counts; a move to or from
                     // no widget is ignored.
                     if (!old || !now || !inside(old) || inside(now)) return;
                     if (now->window() != component->window()) return;  // another window or a box: not a loss
                     // The handler is queued on the control, so it never runs after the control is
                     // deleted.
                     QTimer::singleShot(0, component, callback(handler));
                   }));
}

}  // namespace platform

#include "component.moc"
