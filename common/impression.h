#pragma once
// What the print commands of every window say: a print that failed (one box
// naming the file or the printer and the cause) and a print or a preview
// the clerk stopped with "Annuler".
#include <QString>
#include <functional>

#include "platform/print_page.h"

namespace common {

// Said once when the clerk stopped a print: the printer's job or the PDF
// file's temporary copy was discarded, an older file of that name kept.
inline const QString kImpressionArretee =
    QStringLiteral("Impression arrêtée à votre demande : rien n'a été imprimé et aucun fichier n'a été écrit.");
// Said once when the clerk stopped the making of a preview.
inline const QString kApercuArrete = QStringLiteral("Aperçu arrêté à votre demande : aucun aperçu n'a été ouvert.");

// The failure of a print as its box says it.
QString echecImpression(const QString& cause);

// A print command's announcer: the failure, after "L'impression n'a pas pu
// se faire : ", in the box `boite` shows; the stop in an information box.
platform::print::PrintAnnouncer annoncesImpression(std::function<void(const QString&)> boite);
void annoncerImpressionArretee();
void annoncerApercuArrete();

}  // namespace common
