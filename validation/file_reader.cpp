/*
 * Reads a file line by line, from bytes in memory or from a device in blocks, and decodes each
 * line as UTF-8 after a byte-order mark or as Windows-1252 otherwise. The buffer drops the bytes
 * already read before each refill, while base_ keeps every position counted from the start of the
 * file. A line with no end within kLigneMax bytes is returned cut, and its rest is skipped on the
 * next read. positionLigne() of a line, with its number and encoding, is what the third
 * constructor takes to resume reading there.
 */
#include "validation/file_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cstring>

#include "platform/text_file.h"

namespace validation {

LecteurFichier::LecteurFichier(QByteArray octets) : tampon_(std::move(octets)) {
  // Starting past the mark keeps its three bytes out of the first line.
  if (tampon_.startsWith("\xEF\xBB\xBF")) {
    utf8_ = true;
    pos_ = 3;
  }
}

LecteurFichier::LecteurFichier(QIODevice& source, QString nom)
    : source_(&source), nom_(std::move(nom)), finSource_(false) {
  // A device may hand over fewer than three bytes at a time, so the buffer is filled until the
  // whole mark can be tested or the device ends.
  while (tampon_.size() < 3 && remplir()) {
  }
  if (tampon_.startsWith("\xEF\xBB\xBF")) {
    utf8_ = true;
    pos_ = 3;
  }
}

// Resuming at a known line: no mark test, and small blocks since only a line or so is read again;
// a failed seek ends the file at once.
LecteurFichier::LecteurFichier(QIODevice& source, qint64 position, int numero, bool utf8)
    : source_(&source), base_(position), finSource_(false), bloc_(4096), ligne_(numero), utf8_(utf8) {
  if (!source.seek(position)) finSource_ = true;
}

QString LecteurFichier::texteErreur(const QFileDevice& fichier, const QString& chemin, bool ouverture) {
  const QFileInfo info(chemin);
  QString raison;
  // The causes are tested in order: a missing file on opening, then a folder, then the device's
  // error code; with no specific code, an unreadable file on opening is reported as a rights
  // problem.
  if (ouverture && !info.exists())
    raison = QStringLiteral("ce fichier n'existe pas (ou plus)");
  else if (info.isDir())
    raison = QStringLiteral("c'est un dossier, pas un fichier");
  else {
    switch (fichier.error()) {
      case QFileDevice::PermissionsError:
        raison = QStringLiteral("l'accès à ce fichier est refusé (droits insuffisants)");
        break;
      case QFileDevice::ResourceError:
        raison = QStringLiteral("le système manque de ressources (mémoire ou fichiers ouverts)");
        break;
      case QFileDevice::ReadError:
        raison = QStringLiteral("la lecture du disque a échoué");
        break;
      case QFileDevice::AbortError:
      case QFileDevice::TimeOutError:
        raison = QStringLiteral("la lecture a été interrompue");
        break;
      default:
        if (ouverture && !info.isReadable())
          raison = QStringLiteral("l'accès à ce fichier est refusé (droits insuffisants)");
        else
          raison = ouverture ? QStringLiteral("le système refuse de l'ouvrir")
                             : QStringLiteral("la lecture du disque a échoué");
        break;
    }
  }
  return (ouverture ? QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.")
                    : QStringLiteral("Impossible de lire le fichier « %1 » : %2."))
      .arg(info.fileName(), raison);
}

std::optional<QByteArray> LecteurFichier::lireOctets(const QString& chemin, QString* erreur) {
  QFile fichier(chemin);
  if (QFileInfo(chemin).isDir() || !fichier.open(QIODevice::ReadOnly)) {
    if (erreur) *erreur = texteErreur(fichier, chemin, true);
    return std::nullopt;
  }
  QByteArray octets = fichier.readAll();
  if (fichier.error() != QFileDevice::NoError) {
    if (erreur) *erreur = texteErreur(fichier, chemin, false);
    return std::nullopt;
  }
  return octets;
}

bool LecteurFichier::remplir() {
  if (finSource_) return false;
  // Keep only what is not read yet, then add a block after it.
  if (pos_ > 0) {
    tampon_.remove(0, pos_);
    base_ += pos_;
    pos_ = 0;
  }
  const qsizetype avant = tampon_.size();
  // A block, or as much again as a long line already holds; never more than
  // the device has left (a line read again, a small file).
  qint64 voulu = std::max<qint64>(bloc_, avant);
  // With 100 bytes left and a 4096-byte block, 100 are asked for; the lower bound of 1 makes a
  // read at the end return 0, which marks the end.
  if (!source_->isSequential()) voulu = std::clamp<qint64>(source_->size() - source_->pos(), 1, voulu);
  tampon_.resize(avant + voulu);
  const qint64 lus = source_->read(tampon_.data() + avant, voulu);
  // A failed read (negative) adds no bytes, so the buffer keeps only real data.
  tampon_.resize(avant + std::max<qint64>(lus, 0));
  if (lus < 0) {
    finSource_ = true;
    auto* fichier = qobject_cast<QFileDevice*>(source_);
    erreur_ = fichier ? texteErreur(*fichier, fichier->fileName(), false)
                      : QStringLiteral("Impossible de lire le fichier « %1 » : la lecture a échoué.").arg(nom_);
    return false;
  }
  if (lus == 0) {
    finSource_ = true;
    return false;
  }
  return true;
}

qsizetype LecteurFichier::finDeLigne() {
  for (;;) {
    const char* debut = tampon_.constData() + pos_;
    const qsizetype reste = tampon_.size() - pos_;
    // One byte past the longest line: a line end there still ends a whole line.
    const qsizetype cherche = std::min(reste, kLigneMax + 1);
    const void* lf = std::memchr(debut, '\n', size_t(cherche));
    const qsizetype avantLf = lf ? static_cast<const char*>(lf) - debut : cherche;
    const void* cr = std::memchr(debut, '\r', size_t(avantLf));
    if (cr) {
      const qsizetype i = static_cast<const char*>(cr) - debut;
      // A CR at the end of the block: whether an LF follows is in the next one.
      if (i + 1 == reste && remplir()) continue;
      return pos_ + i;
    }
    if (lf) return pos_ + avantLf;
    // No line end within kLigneMax + 1 bytes: the line is cut at kLigneMax.
    if (reste > kLigneMax) return pos_ + kLigneMax;
    // At the end of the source, the last line has no line end and stops at the end of the buffer.
    if (!remplir()) return tampon_.size();
  }
}

void LecteurFichier::sauterReste() {
  // The rest of a line cut at kLigneMax, up to and with its line end.
  while (couper_) {
    // The rest may itself exceed kLigneMax, so it is skipped piece by piece until its line end or
    // the end of the source.
    const qsizetype fin = finDeLigne();
    if (fin < tampon_.size() && (tampon_.at(fin) == '\n' || tampon_.at(fin) == '\r')) {
      pos_ = fin + 1;
      if (tampon_.at(fin) == '\r') {
        if (pos_ >= tampon_.size()) remplir();
        if (pos_ < tampon_.size() && tampon_.at(pos_) == '\n') ++pos_;
      }
      couper_ = false;
    } else {
      // No line end yet: the piece is dropped and the next block read; the end of the source stops
      // the skipping.
      pos_ = fin;
      if (pos_ >= tampon_.size() && !remplir()) couper_ = false;
    }
  }
}

bool LecteurFichier::finAtteinte() {
  // The rest of a cut line is skipped first, so its tail is never returned as a line of its own.
  sauterReste();
  if (pos_ < tampon_.size()) return false;
  return !remplir();
}

// The buffer is only ever read through const access (at(), constData()): bytes
// held in memory are shared with their owner, never copied.
QString LecteurFichier::lireLigne() {
  if (finAtteinte()) return QString();
  const qsizetype fin = finDeLigne();
  // Counted from the start of the file, so it stays valid after the buffer drops bytes.
  positionLigne_ = base_ + pos_;
  const char* debut = tampon_.constData() + pos_;
  const qsizetype longueur = fin - pos_;
  debutLigne_ = pos_;
  longueurLigne_ = longueur;
  // The Windows-1252 path wraps the buffer's bytes without copying them.
  QString ligne = utf8_ ? QString::fromUtf8(debut, longueur)
                        : platform::decodeWindows1252(QByteArray::fromRawData(debut, longueur));
  // Incremented after the read, so ligneCourante() names the next line.
  ++ligne_;
  if (fin >= tampon_.size()) {
    pos_ = fin;
  } else if (tampon_.at(fin) == '\n') {
    pos_ = fin + 1;
  } else if (tampon_.at(fin) == '\r') {
    // A CR alone or a CR LF pair both end the line; the LF is present if one follows, because
    // finDeLigne refilled when the CR was the last byte held.
    pos_ = fin + 1;
    if (pos_ < tampon_.size() && tampon_.at(pos_) == '\n') ++pos_;
  } else {
    // pos_ stays at the cut, and couper_ makes the next finAtteinte skip the rest.
    pos_ = fin;  // cut at kLigneMax
    couper_ = true;
  }
  return ligne;
}

}  // namespace validation
