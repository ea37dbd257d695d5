#pragma once
// What every fuzz target shares: a Qt application, a silent UI service (no
// box may wait for a person), a database file holding every table, and the
// bytes of one input written to a file, since the readers read files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "app/install.h"
#include "app/schema.h"
#include "platform/database.h"
#include "platform/ui_service.h"

namespace fuzz {

class SilentUi : public platform::UiService {
 public:
  platform::Answer message(const platform::MessageRequest& r) override {
    return r.buttons == platform::Buttons::YesNo || r.buttons == platform::Buttons::YesNoCancel ? platform::Answer::Yes
                                                                                                : platform::Answer::Ok;
  }
  std::optional<QString> openFile(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<QString> saveFile(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<platform::PrintChoice> printDialog(const platform::PrintRequest&) override { return std::nullopt; }
  void showModal(QWidget*) override {}
  QDate today() override { return QDate(2026, 12, 14); }
  void endProgram() override { ended_ = true; }
  bool programEnded() const override { return ended_; }

 private:
  bool ended_ = false;
};

// Set up once per process.
struct Environnement {
  Environnement() {
    static int argc = 1;
    static char nom[] = "fuzz";
    static char* argv[] = {nom, nullptr};
    app_ = new QCoreApplication(argc, argv);
    platform::UiService::install(&ui_);
    const QString db = dir_.filePath(QStringLiteral("das.db"));
    app::createDeliveredDatabase(db);
    cnx.open(db);
    // Nothing here needs to survive a crash of the machine: spare the disk.
    cnx.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    cnx.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    app::schema::creerToutes(cnx);
    entree = dir_.filePath(QStringLiteral("entree.txt"));
  }

  // The input as a file.
  void ecrire(const uint8_t* data, size_t size) {
    QFile f(entree);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }

  // Empties the tables a reader may have written, for the next input.
  void vider(std::initializer_list<const char*> tables) {
    if (cnx.inTransaction()) std::abort();  // a reader left its transaction open
    for (const char* t : tables) cnx.execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
  }

  platform::Connection cnx;
  QString entree;

 private:
  QCoreApplication* app_;
  SilentUi ui_;
  QTemporaryDir dir_;
};

inline Environnement& env() {
  static Environnement* e = new Environnement;
  return *e;
}

}  // namespace fuzz
