#!/usr/bin/env python3
# Runs tools/check-qt-callbacks on small planted trees, one a case: a door
# left unguarded is named by its file and the line marked `// DOOR` (and no
# other); a guarded door, or code that is no door, passes.
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-qt-callbacks")

HEADER = """
class Fenetre : public QWidget {
  Q_OBJECT
 public:
  void clic();
  void piegee();
  virtual void ecouter() {}
 protected:
  void keyPressEvent(QKeyEvent* e) override;
};
class Ecoute : public Fenetre {
  void ecouter() override;
};
template <typename F>
void piege(F action) {
  try {
    action();
  } catch (const std::exception& e) {
    dire(e);
  }
}
void Fenetre::piegee() { piege([this] { clic(); }); }
void Ecoute::ecouter() { clic(); }
void Fenetre::keyPressEvent(QKeyEvent* e) {
  runCallback([&] { QWidget::keyPressEvent(e); });
}
"""

# (name, file planted, its code after HEADER, a door left unguarded)
CASES = [
    ("lambda unguarded", "das/a.cpp", "void f(Fenetre* w) {\n  QObject::connect(w, &Fenetre::x, w, [w] { w->clic(); });  // DOOR\n}", True),
    ("lambda through callback", "das/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, w, platform::callback([w] { w->clic(); }));\n}", False),
    ("lambda catching all", "das/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, [w] {\n    try {\n      w->clic();\n    } catch (...) {\n    }\n  });\n}", False),
    ("lambda catching then throwing", "das/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, [w] {  // DOOR\n    try {\n      w->clic();\n    } catch (...) {\n      throw;\n    }\n  });\n}", True),
    ("lambda with work after its try", "das/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, [w] {  // DOOR\n    try {\n      w->clic();\n    } catch (...) {\n    }\n    w->clic();\n  });\n}", True),
    ("slot unguarded", "ci/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, w, &Fenetre::clic);  // DOOR\n}\nvoid Fenetre::clic() { faire(); }", True),
    ("slot through a trap", "ci/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, w, &Fenetre::piegee);\n}\nvoid Fenetre::clic() { faire(); }", False),
    ("slot of Qt", "ci/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, w, &QWidget::close);\n}", False),
    ("slot of Qt named with our class", "ci/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, w, &Fenetre::close);  // DOOR\n}", True),
    ("slot held in a variable", "ci/a.cpp", "void f(Fenetre* w) {\n  auto g = [w] { w->clic(); };\n  connect(w, &Fenetre::x, w, g);  // DOOR\n}", True),
    ("event override unguarded", "registers/a.cpp", "class Boite : public QLineEdit {\n  void focusOutEvent(QFocusEvent* e) override;\n};\nvoid Boite::focusOutEvent(QFocusEvent* e) {  // DOOR\n  QLineEdit::focusOutEvent(e);\n  valider();\n}", True),
    ("inline model method unguarded", "registers/a.h", "class Modele : public QAbstractListModel {\n  int rowCount(const QModelIndex&) const override { return compter(); }  // DOOR\n};", True),
    ("model method returning through the guard", "registers/a.h", "class Modele : public QAbstractListModel {\n  int rowCount(const QModelIndex&) const override {\n    return platform::runCallback(0, [&] { return compter(); });\n  }\n};", False),
    ("model method returning a literal", "registers/a.h", "class Modele : public QAbstractListModel {\n  int columnCount(const QModelIndex&) const override { return 1; }\n};", False),
    ("event filter of an inherited class unguarded", "app/a.cpp", "class Filtre : public Ecoute {\n  bool eventFilter(QObject* o, QEvent* e) override;\n};\nbool Filtre::eventFilter(QObject* o, QEvent* e) { return regarder(o, e); }  // DOOR", True),
    ("override of our own virtual", "app/a.cpp", "class Autre : public Fenetre {\n  void ecouter() override;\n};\nvoid Autre::ecouter() { clic(); }", False),
    ("timer lambda unguarded", "dac/a.cpp", "void f(Fenetre* w) {\n  QTimer::singleShot(0, w, [w] { w->clic(); });  // DOOR\n}", True),
    ("invokeMethod functor unguarded", "validation/a.cpp", "void f(Fenetre* w) {\n  QMetaObject::invokeMethod(w, [w] { w->clic(); }, Qt::QueuedConnection);  // DOOR\n}", True),
    ("invokable unguarded", "validation/a.h", "class Cible : public QObject {\n  Q_INVOKABLE int lire() { return calculer(); }  // DOOR\n};", True),
    ("the duration control is scanned", "duration_control/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, [w] { w->clic(); });  // DOOR\n}", True),
    ("tests are not scanned", "tests/a.cpp", "void f(Fenetre* w) {\n  connect(w, &Fenetre::x, [w] { w->clic(); });\n}", False),
]


def run(name, path, code, door):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "platform"))
        with open(os.path.join(root, "platform", "base.h"), "w") as f:
            f.write(HEADER)
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(code + "\n")
        r = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, timeout=60)
        lines = [l for l in r.stdout.splitlines() if l.strip()]
        if not door:
            return r.returncode == 0 and not lines, r.stdout
        expected = "%s:%d:" % (path, next(i for i, l in enumerate(code.split("\n"), 1) if "// DOOR" in l))
        return r.returncode == 1 and len(lines) == 1 and lines[0].startswith(expected), r.stdout


def main():
    failed = 0
    for name, path, code, door in CASES:
        ok, out = run(name, path, code, door)
        if not ok:
            failed += 1
            print("FAIL %s:\n%s" % (name, out))
    print("%d of %d cases as expected" % (len(CASES) - failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
