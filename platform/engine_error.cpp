/*
 * Turns SQLite failures reported through Qt SQL into French messages for the user and throws them
 * as a VbError of kind err::Database. throwEngineError pulls the native code and the engine's text
 * out of a QSqlError and passes them to engineMessage. engineMessage checks constraint failures by
 * their text first, then file and disc failures by the primary code or, where the code is lost, by
 * the text. The three fixed texts are built once, so byAnotherCopy can find them inside any
 * message and tell a clash with another copy from other errors.
 */
#include "platform/engine_error.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlError>

#include "platform/vb_error.h"

namespace platform {

QString engineMessage(int code, const QString& text) {
  // Case-insensitive substring test on the engine's text.
  auto has = [&](const char* part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); };
  // Extended result codes keep the primary code in the low byte, so SQLITE_IOERR | (1<<8) masks
  // back to SQLITE_IOERR and takes the same branch.
  const int primary = code & 0xff;
  // The constraint failures the windows meet, in the words a French user of
  // the old engine saw.
  if (has("UNIQUE constraint failed") || has("PRIMARY KEY must be unique"))
    return QStringLiteral(
        "Les modifications apportées à la table n'ont pas été effectuées car elles auraient créé des doublons "
        "dans l'index, la clé primaire ou la relation. Modifiez les données du ou des champs contenant les données "
        "en double, supprimez l'index ou redéfinissez-le afin de permettre les entrées en double et réessayez.");
  // Static so the pattern is compiled once; for "NOT NULL constraint failed: clients.nom" the
  // capture is "nom", the column after the table prefix.
  static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
  if (auto m = notNull.match(text); m.hasMatch())
    return QStringLiteral("Le champ '%1' ne peut pas contenir une valeur Null.").arg(m.captured(1));
  // Keeps everything after the first colon: "no such table: clients" gives "clients".
  if (has("no such table"))
    return QStringLiteral("Table introuvable : %1").arg(text.section(QLatin1Char(':'), 1).trimmed());
  // What the file or the disc refuses: by the engine's code, or by its text
  // where the driver lost the code.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || has("database is locked") ||
      has("database table is locked"))
    return lockedText();
  if (primary == SQLITE_READONLY || has("readonly database"))
    return QStringLiteral(
        "La base de données est en lecture seule (le fichier das.db ou son dossier est protégé en écriture) : "
        "l'opération n'a pas été enregistrée. Faites donner le droit d'écriture sur le dossier Data, puis "
        "relancez le programme.");
  if (primary == SQLITE_FULL || has("database or disk is full"))
    return QStringLiteral(
        "Le disque de la base de données est plein : l'opération n'a pas été enregistrée. Libérez de la place "
        "sur le disque, puis recommencez.");
  if (primary == SQLITE_NOTADB || has("file is not a database"))
    return QStringLiteral(
        "Le fichier n'est pas une base de données reconnue, ou son début est endommagé. Gardez une copie du "
        "fichier et restaurez la dernière sauvegarde, ou faites réparer le fichier.");
  if (primary == SQLITE_CORRUPT || has("malformed"))
    return QStringLiteral(
        "La base de données est endommagée : une partie du fichier das.db est illisible. L'opération a été "
        "arrêtée et rien n'a été enregistré. Gardez une copie du fichier et restaurez la dernière sauvegarde, "
        "ou faites réparer le fichier.");
  if (primary == SQLITE_IOERR || has("disk I/O error"))
    return QStringLiteral(
        "Erreur de lecture ou d'écriture du disque sur le fichier de la base de données. L'opération a été "
        "arrêtée : vérifiez le disque (ou la connexion au dossier partagé), puis recommencez.");
  if (primary == SQLITE_CANTOPEN || has("unable to open database file"))
    return QStringLiteral(
        "Le fichier de la base de données (ou son journal) ne peut pas être ouvert : vérifiez que le dossier "
        "Data existe et que vous avez le droit d'y écrire.");
  if (primary == SQLITE_PERM || primary == SQLITE_AUTH)
    return QStringLiteral("L'accès à la base de données est refusé : vérifiez vos droits sur le dossier Data.");
  // Any failure not recognised above reaches the user in the engine's own words.
  return text;
}

// One shared instance, returned by reference, so the exact wording that byAnotherCopy searches for
// cannot drift.
const QString& lockedText() {
  static const QString text = QStringLiteral(
      "La base de données est utilisée en ce moment par un autre poste ou une autre copie du programme. "
      "L'opération n'a pas été faite : réessayez dans quelques instants.");
  return text;
}

const QString& changedByOtherText() {
  static const QString text = QStringLiteral(
      "Un autre utilisateur a modifié ou supprimé cet enregistrement depuis que vous l'avez lu (autre poste ou autre "
      "copie du programme). Rien n'a été enregistré : fermez la fenêtre et rouvrez-la pour voir l'enregistrement tel "
      "qu'il est maintenant.");
  return text;
}

const QString& deletedByOtherText() {
  static const QString text = QStringLiteral(
      "Un autre utilisateur a supprimé cet enregistrement depuis que vous l'avez lu (autre poste ou autre copie du "
      "programme). Rien n'a été enregistré : fermez la fenêtre et rouvrez-la pour voir les enregistrements tels "
      "qu'ils sont maintenant.");
  return text;
}

// Uses contains rather than equality, so the text is still found when a caller has added words
// around it.
bool byAnotherCopy(const QString& text) {
  return text.contains(lockedText()) || text.contains(changedByOtherText()) || text.contains(deletedByOtherText());
}

void throwEngineError(const QSqlError& e) {
  bool numbered = false;
  // An empty or non-numeric native code leaves numbered false, and the code passed on becomes 0.
  const int code = e.nativeErrorCode().toInt(&numbered);
  // Prefers the engine's own text and falls back to the driver's combined text only when that is
  // empty.
  throw VbError(err::Database,
                engineMessage(numbered ? code : 0, e.databaseText().isEmpty() ? e.text() : e.databaseText()));
}
}  // namespace platform
