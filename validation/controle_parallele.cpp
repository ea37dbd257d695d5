#include "validation/controle_parallele.h"

#include <QIODevice>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/text_file.h"
#include "platform/vb_error.h"

namespace validation {

namespace {

// The check's bytes, handed over by the export in chunks the check then
// owns, through a queue of at most kEnVol chunks: the export waits while the
// check is that far behind. Once the check has stopped reading (its run
// ended early, or it was cut short) nothing more is queued.
class FileDOctets {
 public:
  static constexpr size_t kEnVol = 8;

  // Hands a chunk over; false (the chunk left with the caller) when the
  // check reads no more.
  bool deposer(QByteArray& morceau) {
    std::unique_lock<std::mutex> verrou(mutex_);
    place_.wait(verrou, [this] { return fermee_ || morceaux_.size() < kEnVol; });
    if (fermee_) return false;
    morceaux_.push_back(std::move(morceau));
    morceau = QByteArray();
    pret_.notify_one();
    return true;
  }
  // No chunk will follow.
  void finir() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    fini_ = true;
    pret_.notify_one();
  }
  // The reader stops (cut short, or its run ended): nothing waits on it any more.
  void fermer() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    fermee_ = true;
    pret_.notify_all();
    place_.notify_all();
  }
  // The next chunk (waits for it); nothing at the end or once closed.
  std::optional<QByteArray> prendre() {
    std::unique_lock<std::mutex> verrou(mutex_);
    pret_.wait(verrou, [this] { return fermee_ || fini_ || !morceaux_.empty(); });
    if (fermee_ || morceaux_.empty()) return std::nullopt;
    QByteArray m = std::move(morceaux_.front());
    morceaux_.pop_front();
    place_.notify_one();
    return m;
  }

 private:
  std::mutex mutex_;
  std::condition_variable pret_, place_;
  std::deque<QByteArray> morceaux_;
  bool fini_ = false;
  bool fermee_ = false;
};

// The bytes as the check's run reads them: a sequential device over the
// chunks of the queue, each let go once read (the staged file keeps them).
class Tuyau : public QIODevice {
 public:
  explicit Tuyau(std::shared_ptr<FileDOctets> file) : file_(std::move(file)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    // Read by the check's own thread: no guard of the event loop's here.
    try {
      while (morceau_.size() == lus_) {
        std::optional<QByteArray> m = file_->prendre();
        if (!m) return 0;
        morceau_ = std::move(*m);
        lus_ = 0;
      }
      const qint64 n = std::min<qint64>(maxSize, morceau_.size() - lus_);
      std::memcpy(data, morceau_.constData() + lus_, size_t(n));
      lus_ += n;
      return n;
    } catch (const std::exception&) {
      return -1;  // a read error to the check
    }
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::shared_ptr<FileDOctets> file_;
  QByteArray morceau_;  // the chunk being read
  qint64 lus_ = 0;      // of it
};

}  // namespace

struct ControleEnParallele::Impl {
  // Bytes handed over at a time: large enough that the check wakes seldom.
  static constexpr qsizetype kMorceau = 64 * 1024;

  explicit Impl(const QString& nomFichier)
      : encodeur(nomFichier), fichier(std::make_unique<platform::StagedFile>(nomFichier)) {}

  // Adds the bytes encoded so far to the staged file and hands them to the
  // check (dropped when it reads no more: the staged file has them). A
  // staged file that failed ends the check: the file cannot be written.
  void envoyer() {
    if (encodeur.bytes().isEmpty()) return;
    QByteArray morceau = encodeur.take();
    encodeur.reserve(kMorceau + 1024);
    if (!fichier->append(morceau)) {
      file->fermer();
      return;
    }
    file->deposer(morceau);
  }

  // The export's thread alone:
  platform::LineEncoder encodeur;
  std::unique_ptr<platform::StagedFile> fichier;
  // Shared through their own locks:
  std::shared_ptr<FileDOctets> file = std::make_shared<FileDOctets>();
  // The check's thread alone, read once it has ended:
  std::shared_ptr<Tuyau> tuyau = std::make_shared<Tuyau>(file);
  ControleFichier controle;
  std::thread fil;
};

ControleEnParallele::ControleEnParallele(std::unique_ptr<FormatValidation> format, const QString& nomFichier)
    : d_(std::make_unique<Impl>(nomFichier)) {
  d_->encodeur.reserve(Impl::kMorceau + 1024);
  // The thread owns the format; the outcome is made there, where the run
  // kept its findings.
  d_->fil = std::thread([d = d_.get(), format = std::move(format), nomFichier]() {
    try {
      const Execution e = executerValidation(*format, nomFichier, d->tuyau);
      d->controle = controleDe(*format, e);
    } catch (const std::exception& x) {
      d->controle = {};
      d->controle.arret = platform::describe(x);
    }
    // A run that ended early reads no more: the export must not wait for it.
    d->file->fermer();
  });
}

ControleEnParallele::~ControleEnParallele() { abandonner(); }

void ControleEnParallele::abandonner() {
  if (!d_->fil.joinable()) return;
  d_->file->fermer();
  d_->fil.join();
}

void ControleEnParallele::ajouter(const QString& ligne) {
  if (!d_->fil.joinable() || d_->encodeur.failed() || d_->fichier->failed()) return;
  if (!d_->encodeur.append(ligne)) {
    // The file cannot be written: the check reads what came before, then ends.
    d_->file->finir();
    return;
  }
  if (d_->encodeur.bytes().size() >= Impl::kMorceau) d_->envoyer();
}

ControleEnParallele::Resultat ControleEnParallele::resultat() {
  Resultat r;
  if (!d_->fil.joinable()) {
    r.erreur = QStringLiteral("Le contrôle du fichier a été interrompu.");
    return r;
  }
  if (!d_->encodeur.failed()) d_->envoyer();
  d_->file->finir();
  d_->fil.join();
  if (d_->encodeur.failed()) {
    r.erreur = d_->encodeur.error();
    return r;
  }
  if (d_->fichier->failed()) {
    r.erreur = d_->fichier->error();
    return r;
  }
  r.fichier = std::move(d_->fichier);
  r.controle = std::move(d_->controle);
  return r;
}

}  // namespace validation
