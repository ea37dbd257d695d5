/*
 * Places, checks and writes the declaration exports. cheminExport picks the target path;
 * nomFichierSur and verifierEncodable vet the file name and each text before anything is encoded;
 * pourChamp flattens a text into one field. The lines then go straight to disk through
 * ecrireExport, into memory through octetsExport, or into a platform::StagedFile through
 * preparerExport to be checked before being written. Encoding and writing are done by the platform
 * text-file routines; this file adds the chunking and the error reporting.
 */
#include "common/export_file.h"

#include <QDir>
#include <QRegularExpression>

#include "common/app_title.h"
#include "common/install_folder.h"
#include "common/sablier.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"

namespace common {

std::optional<QString> cheminExport(bool cheminFige, const QString& nomFixe, const QString& nomPropose,
                                    const QString& titreDialogue) {
  // With the path fixed, no dialog opens and the result is never nullopt; whether "expor" exists
  // is not checked here.
  if (cheminFige) return QDir(installPath(QStringLiteral("expor"))).filePath(nomFixe);
  platform::FileRequest demande;
  demande.title = titreDialogue;
  demande.fileName = nomPropose;
  demande.filter = QStringLiteral("Fichiers texte (*.txt)");
  // A name typed without extension gets ".txt", which the fund requires.
  demande.defaultSuffix = QStringLiteral("txt");
  // The export folder when there is one, else the installation folder.
  if (const QString expor = existingExportFolder(); !expor.isEmpty()) demande.directory = expor;
  return platform::ui().saveFile(demande);
}

bool nomFichierSur(const QString& nom) {
  // Anchored at both ends, so one character outside the class refuses the whole name; "a..b"
  // matches the class and is refused only by the ".." test.
  static const QRegularExpression permis(QStringLiteral("^[A-Za-z0-9 _.\\-]+$"));
  return !nom.isEmpty() && !nom.contains(QStringLiteral("..")) && permis.match(nom).hasMatch();
}

QString verifierEncodable(const QString& texte, const QString& champ, const QString& salarie) {
  int mauvais = -1;
  // The NUL test comes first because the encoder is asked only when there is none; mauvais
  // receives the index the encoder reports, which readableChar uses below.
  const bool nul = texte.contains(QChar(0));
  if (!nul && platform::encodeWindows1252(texte, &mauvais)) return {};
  const QString qui = salarie.isEmpty() ? QStringLiteral("de l'entête") : QStringLiteral("du salarié %1").arg(salarie);
  // A NUL has a byte, but no reader of the file takes it: named for what it is.
  if (nul)
    return QStringLiteral(
               "Le champ %1 %2 contient un caractère nul (NUL), qui ne peut pas être écrit dans le fichier. "
               "Corrigez-le avant d'exporter.")
        .arg(champ, qui);
  // Shown whole (an emoji), or by its code when it prints nothing (U+0085).
  const QString caractere = platform::readableChar(texte, mauvais);
  return QStringLiteral(
             "Le champ %1 %2 contient le caractère « %3 », qui ne peut pas être écrit dans le fichier. "
             "Corrigez-le avant d'exporter.")
      .arg(champ, qui, caractere);
}

QString pourChamp(QStringView texte) {
  QString t = texte.toString();
  // CR LF is replaced before the lone CR and LF, so a Windows line break becomes one blank, not
  // two: "a\r\nb" gives "a b".
  t.replace(QLatin1String("\r\n"), QLatin1String(" "));
  t.replace(QLatin1Char('\r'), QLatin1Char(' '));
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  t.replace(QLatin1Char(';'), QLatin1Char(','));
  return t;
}

bool aNettoyerPourChamp(QStringView texte) {
  // The same three characters pourChamp replaces, tested without building a copy.
  for (QChar c : texte)
    if (c == u';' || c == u'\r' || c == u'\n') return true;
  return false;
}

bool ecrireExport(const QString& path, const QStringList& lignes, QString* erreur) {
  return platform::writeTextLines(path, lignes, erreur);
}

std::optional<QByteArray> octetsExport(const QString& nomFichier, const QStringList& lignes, QString* erreur) {
  return platform::encodeTextLines(nomFichier, lignes, erreur);
}

std::unique_ptr<platform::StagedFile> preparerExport(const QString& nomFichier, const QStringList& lignes,
                                                     QString* erreur) {
  // Encoded lines build up in a buffer that is handed to the staged file in pieces of about 64
  // KiB, so the whole encoding is never held in memory at once.
  constexpr qsizetype kMorceau = 64 * 1024;
  auto fichier = std::make_unique<platform::StagedFile>(nomFichier);
  platform::LineEncoder encodeur(nomFichier);
  encodeur.reserve(kMorceau + 1024);
  for (const QString& ligne : lignes) {
    // A character the encoder cannot write stops at once with its message; the staged file is
    // destroyed with its unique_ptr.
    if (!encodeur.append(ligne)) {
      if (erreur) *erreur = encodeur.error();
      return nullptr;
    }
    // Below the threshold the line stays buffered: with lines of 100 encoded bytes, the buffer is
    // handed over after the 656th line (65,600 ≥ 65,536).
    if (encodeur.bytes().size() < kMorceau) continue;
    // The temporary folder that takes no more is said below.
    if (!fichier->append(encodeur.take())) break;
    encodeur.reserve(kMorceau + 1024);
  }
  // The last piece, under 64 KiB and possibly empty, goes in here; a failure takes its message
  // from the staged file.
  if (!fichier->append(encodeur.take())) {
    if (erreur) *erreur = fichier->error();
    return nullptr;
  }
  return fichier;
}

std::unique_ptr<platform::StagedFile> preparerExport(const QString& nomFichier, const QByteArray& octets,
                                                     QString* erreur) {
  auto fichier = std::make_unique<platform::StagedFile>(nomFichier);
  // Bytes already encoded go in with one append, without chunking.
  if (!fichier->append(octets)) {
    if (erreur) *erreur = fichier->error();
    return nullptr;
  }
  return fichier;
}

void annoncerExportationArretee(Sablier& sablier) {
  // The hourglass comes off before the modal box opens, so the box is not shown under it.
  sablier.retirer();
  platform::MsgBox(kExportationArretee, platform::Buttons::Ok, platform::Icon::Information, AppTitle);
}

}  // namespace common
