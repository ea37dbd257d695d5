#pragma once
// The reader of a file under validation, over its bytes.
//
// Promises: lines are cut at LF, one CR before the LF is dropped (CR LF and
// LF files read alike); a final line end makes no extra empty line; a lone CR
// stays inside its line. Bytes are Windows-1252 (every byte decodes, the five
// undefined ones to their own code point), except after a UTF-8 byte-order
// mark, where the rest is read as UTF-8 (bad sequences become U+FFFD).
// Nothing fails once the bytes are in memory; ligneCourante() is the number
// of the line that the next read returns, 1 before the first read, as the old
// text-stream reader reported it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace validation {

class LecteurFichier {
 public:
  explicit LecteurFichier(QByteArray octets);

  // The whole file, or nothing with *erreur set to a French message.
  static std::optional<QByteArray> lireOctets(const QString& chemin, QString* erreur = nullptr);

  bool finAtteinte() const { return pos_ >= octets_.size(); }
  // The next line without its line end; the empty text past the end.
  QString lireLigne();
  int ligneCourante() const { return ligne_; }
  bool enUtf8() const { return utf8_; }

 private:
  QByteArray octets_;
  qsizetype pos_ = 0;
  int ligne_ = 1;
  bool utf8_ = false;
};

}  // namespace validation
