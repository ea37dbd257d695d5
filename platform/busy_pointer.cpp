#include "platform/busy_pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct FenetreOccupee {
  QPointer<QWindow> fenetre;
  QCursor avant;  // its pointer before
};

struct Etat {
  // BusyPointer (true) and BusyPointerOff (false) alive, in the order they
  // began: the latest one says. A box shown during long work takes the busy
  // pointer off; long work run from a window shown modally puts it back.
  std::vector<std::pair<const void*, bool>> demandes;
  std::vector<QPointer<QWidget>> exceptions;  // BusyPointerExcept, the last named last
  bool surcharge = false;                     // our override pointer is set
  std::vector<FenetreOccupee> occupees;       // windows given the busy pointer one by one
};

Etat& etat() {
  static Etat e;
  return e;
}

QWidget* fenetreLibre() {
  const auto& ex = etat().exceptions;
  for (auto it = ex.rbegin(); it != ex.rend(); ++it)
    if (*it && (*it)->isVisible()) return it->data();
  return nullptr;
}

void appliquer() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  Etat& e = etat();
  const bool occupe = !e.demandes.empty() && e.demandes.back().second;
  QWidget* libre = occupe ? fenetreLibre() : nullptr;
  // The application's override pointer would show over every window, the
  // free one too: with a free window, each other window gets its own.
  const QWindow* sienne = libre ? libre->windowHandle() : nullptr;
  for (auto it = e.occupees.begin(); it != e.occupees.end();) {
    if (it->fenetre && libre && it->fenetre != sienne) {
      ++it;
      continue;
    }
    if (it->fenetre) it->fenetre->setCursor(it->avant);
    it = e.occupees.erase(it);
  }
  if (libre) {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
      if (w == sienne || !w->isVisible()) continue;
      const bool deja =
          std::any_of(e.occupees.begin(), e.occupees.end(), [w](const FenetreOccupee& o) { return o.fenetre == w; });
      if (!deja) e.occupees.push_back({w, w->cursor()});
      // Again on each refresh: a widget of the window may have set its own.
      w->setCursor(Qt::WaitCursor);
    }
  }
  const bool surcharge = occupe && !libre;
  if (surcharge == e.surcharge) return;
  e.surcharge = surcharge;
  if (surcharge)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}

void demander(const void* qui, bool occupe) {
  etat().demandes.emplace_back(qui, occupe);
  appliquer();
}

void oublier(const void* qui) {
  auto& d = etat().demandes;
  const auto it = std::find_if(d.rbegin(), d.rend(), [qui](const auto& e) { return e.first == qui; });
  if (it != d.rend()) d.erase(std::next(it).base());
  appliquer();
}

}  // namespace

BusyPointer::BusyPointer() { demander(this, true); }

BusyPointer::~BusyPointer() { oublier(this); }

void BusyPointer::refresh() { appliquer(); }

BusyPointerOff::BusyPointerOff() { demander(this, false); }

BusyPointerOff::~BusyPointerOff() { oublier(this); }

BusyPointerExcept::BusyPointerExcept(QWidget* window) : window_(window) {
  etat().exceptions.push_back(window_);
  appliquer();
}

BusyPointerExcept::~BusyPointerExcept() {
  auto& ex = etat().exceptions;
  // Its entry (null if the window was deleted: any null entry is the same).
  const auto it = std::find_if(ex.rbegin(), ex.rend(), [this](const QPointer<QWidget>& w) { return w == window_; });
  if (it != ex.rend()) ex.erase(std::next(it).base());
  appliquer();
}

}  // namespace platform
