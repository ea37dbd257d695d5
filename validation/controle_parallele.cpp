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
  // What was queued and not read (after the reader ended), in order.
  std::deque<QByteArray> restants() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    return std::move(morceaux_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable pret_, place_;
  std::deque<QByteArray> morceaux_;
  bool fini_ = false;
  bool fermee_ = false;
};

// The bytes as the check's run reads them: a sequential device over the
// chunks of the queue, kept whole as they come (they are the file's bytes),
// in room that doubles (rather than grown by each chunk, then joined).
class Tuyau : public QIODevice {
 public:
  explicit Tuyau(std::shared_ptr<FileDOctets> file) : file_(std::move(file)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }
  // The bytes read so far (after the run).
  QByteArray lus() { return std::move(octets_); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    while (octets_.size() == lus_) {
      std::optional<QByteArray> m = file_->prendre();
      if (!m) return 0;
      if (octets_.capacity() < octets_.size() + m->size())
        octets_.reserve(std::max(2 * octets_.capacity(), octets_.size() + m->size()));
      octets_.append(*m);
    }
    const qint64 n = std::min<qint64>(maxSize, octets_.size() - lus_);
    std::memcpy(data, octets_.constData() + lus_, size_t(n));
    lus_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::shared_ptr<FileDOctets> file_;
  QByteArray octets_;
  qint64 lus_ = 0;
};

}  // namespace

struct ControleEnParallele::Impl {
  // Bytes handed over at a time: large enough that the check wakes seldom.
  static constexpr qsizetype kMorceau = 64 * 1024;

  explicit Impl(const QString& nomFichier) : encodeur(nomFichier) {}

  // Hands the bytes encoded so far to the check; kept here once it reads no more.
  void envoyer() {
    if (encodeur.bytes().isEmpty()) return;
    QByteArray morceau = encodeur.take();
    encodeur.reserve(kMorceau + 1024);
    if (!file->deposer(morceau)) gardes += morceau;
  }

  // The export's thread alone:
  platform::LineEncoder encodeur;
  QByteArray gardes;  // bytes the check did not take (it stopped reading), in order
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
  if (d_->encodeur.failed() || !d_->fil.joinable()) return;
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
  // The file's bytes: those the check read, those it left in the queue, those kept here.
  QByteArray octets = d_->tuyau->lus();
  for (const QByteArray& m : d_->file->restants()) octets += m;
  octets += d_->gardes;
  r.octets = std::move(octets);
  r.controle = std::move(d_->controle);
  return r;
}

}  // namespace validation
