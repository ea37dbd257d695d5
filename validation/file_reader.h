#pragma once
// The reader of a file under validation.
//
// Promises: lines end at CR LF, LF or a CR alone (a final line end makes no
// extra empty line). Bytes are Windows-1252 (every byte decodes, the five
// undefined ones to their own code point), except after a UTF-8 byte-order
// mark, where the rest is read as UTF-8 (bad sequences become U+FFFD).
// ligneCourante() is the number of the line that the next read returns, 1
// before the first read, as the old text-stream reader reported it.
// Over a device the file is read in blocks: memory holds one block and the
// line being read, whatever the file's size. A line longer than kLigneMax
// bytes is cut there and the rest of it skipped (ligneCoupee() says so). A
// device that fails to read ends the file with erreur() set (in French,
// naming the file).
#include <QByteArray>
#include <QString>
#include <optional>

class QFileDevice;
class QIODevice;

namespace validation {

class LecteurFichier {
 public:
  static constexpr qsizetype kLigneMax = qsizetype(4) << 20;

  // Over bytes held in memory.
  explicit LecteurFichier(QByteArray octets);
  // Over a device open for reading, from its start; `nom` names the file in
  // the messages.
  LecteurFichier(QIODevice& source, QString nom);
  // Over a device, at a line found earlier (position() of that line) with
  // the number it had; the encoding as it was found.
  LecteurFichier(QIODevice& source, qint64 position, int numero, bool utf8);

  // The whole file, or nothing with *erreur set to a French message.
  static std::optional<QByteArray> lireOctets(const QString& chemin, QString* erreur = nullptr);
  // Why a file could not be opened (ouverture) or read, in French, naming it.
  static QString texteErreur(const QFileDevice& fichier, const QString& chemin, bool ouverture);

  bool finAtteinte();
  // The next line without its line end; the empty text past the end.
  QString lireLigne();
  int ligneCourante() const { return ligne_; }
  // Where the last line read begins in the file (bytes from its start).
  qint64 positionLigne() const { return positionLigne_; }
  // The bytes of the last line read, without its line end (what it was
  // decoded from; valid until the next read).
  QByteArrayView octetsLigne() const { return QByteArrayView(tampon_).sliced(debutLigne_, longueurLigne_); }
  // The last line read was longer than kLigneMax bytes: cut there.
  bool ligneCoupee() const { return couper_; }
  bool enUtf8() const { return utf8_; }
  // Why the device stopped giving bytes (empty: it did not fail).
  const QString& erreur() const { return erreur_; }

 private:
  // Reads the next block after the bytes not yet consumed; false at the end.
  bool remplir();
  // The end of the line starting at pos_ (the index of its CR or LF, or
  // tampon_.size() at the end of the file); -1 while more bytes are needed.
  qsizetype finDeLigne();
  void sauterReste();

  QIODevice* source_ = nullptr;
  QString nom_;
  QByteArray tampon_;
  qsizetype pos_ = 0;     // next byte of tampon_ to read
  qint64 base_ = 0;       // position in the file of tampon_[0]
  bool finSource_ = true;  // no more bytes to read from the source
  qint64 bloc_ = qint64(1) << 20;  // bytes read at a time
  bool couper_ = false;   // the rest of a cut line is still to skip
  int ligne_ = 1;
  qint64 positionLigne_ = 0;
  qsizetype debutLigne_ = 0;  // the last line read, in tampon_
  qsizetype longueurLigne_ = 0;
  bool utf8_ = false;
  QString erreur_;
};

}  // namespace validation
