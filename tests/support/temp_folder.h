#pragma once
// The system's temporary folder moved to a folder of the test's own, and a
// disc that fills up, for the files a test makes there.
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

namespace testing_support {

// The system's temporary folder moved, for the test, to a folder of its own.
class DossierTemporaire {
 public:
  DossierTemporaire() : ancien_(qgetenv("TMPDIR")), avait_(qEnvironmentVariableIsSet("TMPDIR")) {
    qputenv("TMPDIR", dossier_.path().toLocal8Bit());
  }
  explicit DossierTemporaire(const QString& chemin) : DossierTemporaire() { qputenv("TMPDIR", chemin.toLocal8Bit()); }
  ~DossierTemporaire() {
    if (avait_)
      qputenv("TMPDIR", ancien_);
    else
      qunsetenv("TMPDIR");
  }
  QString chemin() const { return dossier_.path(); }
  QStringList contenu() const {
    return QDir(dossier_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

 private:
  QTemporaryDir dossier_;
  QByteArray ancien_;
  bool avait_;
};

// A disc that takes no more than `octets` bytes in any file: the size limit
// of the process.
class LimiteTaille {
 public:
  explicit LimiteTaille(rlim_t octets) {
    ancienSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &ancienne_);
    rlimit r = ancienne_;
    r.rlim_cur = octets;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~LimiteTaille() {
    setrlimit(RLIMIT_FSIZE, &ancienne_);
    std::signal(SIGXFSZ, ancienSignal_);
  }

 private:
  rlimit ancienne_{};
  void (*ancienSignal_)(int) = nullptr;
};

}  // namespace testing_support
