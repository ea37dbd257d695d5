#pragma once
// What the three declaration exports (DAS, CI, DAC) share: where the file
// goes, the check of what its name is built from, the check that every text
// can be written in Windows-1252, and the writing itself, which never leaves
// a truncated file nor replaces a good one with a partial one.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/staged_file.h"

namespace common {

class Sablier;

// Said once when the clerk stopped an export with "Annuler".
inline const QString kExportationArretee =
    QStringLiteral("Exportation arrêtée à votre demande : aucun fichier n'a été écrit.");
// Takes the hourglass off and says so.
void annoncerExportationArretee(Sablier& sablier);

// The path of an export. With the path fixed ("Figer le Chemin
// d'Exportation" ticked), the file goes into the folder "expor" of the
// installation folder under nomFixe; otherwise the save dialog proposes
// nomPropose and adds ".txt" to a name typed without extension. nullopt
// when the user cancels the dialog (the command then ends without a word).
std::optional<QString> cheminExport(bool cheminFige, const QString& nomFixe, const QString& nomPropose,
                                    const QString& titreDialogue);

// Whether a file name built from declaration values is safe to use: only
// letters, digits, blanks, "_", "-" and ".", no "..", not empty.
bool nomFichierSur(const QString& nom);

// The message that stops an export when a text cannot be written in
// Windows-1252: names the employee (or the header when salarie is empty),
// the field and the character. Empty when the whole text can be written.
QString verifierEncodable(const QString& texte, const QString& champ, const QString& salarie);

// A text as it goes into a ";"-ended field of an export: a ";" would end
// the field early and a line break the record, so a ";" is written as ","
// and a line break (CR LF, CR or LF) as one blank.
QString pourChamp(QStringView texte);
// Whether pourChamp would change the text.
bool aNettoyerPourChamp(QStringView texte);

// Writes the lines (each followed by CR LF, Windows-1252) to path through a
// temporary file in the same folder, renamed into place only once complete.
// false and *erreur (French) when anything fails; the previous file, if any,
// is then left as it was.
bool ecrireExport(const QString& path, const QStringList& lignes, QString* erreur);
// The bytes of the lines, so that the exact bytes can be checked before they
// are written (nullopt and *erreur when a character cannot be written;
// nomFichier names the file in that message).
std::optional<QByteArray> octetsExport(const QString& nomFichier, const QStringList& lignes, QString* erreur);
// The bytes of the lines (or bytes already made) kept in a staged file
// rather than in memory, to be checked and then written (StagedFile::writeTo);
// nullptr and *erreur when a character cannot be written or the temporary
// folder takes no more.
std::unique_ptr<platform::StagedFile> preparerExport(const QString& nomFichier, const QStringList& lignes,
                                                     QString* erreur);
std::unique_ptr<platform::StagedFile> preparerExport(const QString& nomFichier, const QByteArray& octets,
                                                     QString* erreur);

}  // namespace common
