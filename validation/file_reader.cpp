#include "validation/file_reader.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "platform/text_file.h"

namespace validation {

LecteurFichier::LecteurFichier(QByteArray octets) : octets_(std::move(octets)) {
  if (octets_.startsWith("\xEF\xBB\xBF")) {
    utf8_ = true;
    pos_ = 3;
  }
}

std::optional<QByteArray> LecteurFichier::lireOctets(const QString& chemin, QString* erreur) {
  QFile fichier(chemin);
  if (QFileInfo(chemin).isDir() || !fichier.open(QIODevice::ReadOnly)) {
    if (erreur)
      *erreur = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2")
                    .arg(QFileInfo(chemin).fileName(), fichier.errorString());
    return std::nullopt;
  }
  QByteArray octets = fichier.readAll();
  if (fichier.error() != QFileDevice::NoError) {
    if (erreur)
      *erreur = QStringLiteral("Impossible de lire le fichier « %1 » : %2")
                    .arg(QFileInfo(chemin).fileName(), fichier.errorString());
    return std::nullopt;
  }
  return octets;
}

QString LecteurFichier::lireLigne() {
  if (finAtteinte()) return QString();
  const char* debut = octets_.constData() + pos_;
  const qsizetype reste = octets_.size() - pos_;
  const void* lf = std::memchr(debut, '\n', size_t(reste));
  qsizetype longueur = lf ? static_cast<const char*>(lf) - debut : reste;
  pos_ += lf ? longueur + 1 : longueur;
  if (lf && longueur > 0 && debut[longueur - 1] == '\r') --longueur;
  ++ligne_;
  if (utf8_) return QString::fromUtf8(debut, longueur);
  return platform::decodeWindows1252(QByteArray::fromRawData(debut, longueur));
}

}  // namespace validation
