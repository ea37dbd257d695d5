#pragma once
// The library's entry object: the program loads the library as a plugin,
// checks the class names its metadata lists ("Spanwick.UserControl1") and
// asks this object, by name, to create a control:
//   QWidget* create(QString className, QWidget* parent)
// which returns nullptr for a class the library does not hold.
#include <QObject>
#include <QString>

class QWidget;

class SpanwickLibrary : public QObject {
  Q_OBJECT
  // The interface id is the one the program looks for in a component library.
  Q_PLUGIN_METADATA(IID "das.velmorant.Component/1.0" FILE "spanwick.json")
 public:
  using QObject::QObject;

  Q_INVOKABLE QWidget* create(const QString& className, QWidget* parent);
};
