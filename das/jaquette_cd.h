#pragma once
// The disc cover of a DAS ("Jaquette CD"): the query that gives its data and
// its page model, one 12 cm square per row of data, two to a page.
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include "das/entete_das.h"
#include "platform/print_page.h"

namespace common {
struct Commande;
}
namespace platform {
class Connection;
}

namespace das {

struct DonneesJaquette {
  QString condition;  // "" for a principal declaration, "(Complémentaire)" otherwise
  QString num_emp;
  QVariant annee;
  QString rais_soc;
  QString adresse;
};

// Runs the cover's query for the declaration through the shared command,
// bound to the connection.
QList<DonneesJaquette> lireJaquette(common::Commande& cmd, platform::Connection& cnx, const Declaration& d);

// The cover's page model; `logo` is drawn in its box keeping its proportions.
platform::print::Document jaquette(const QList<DonneesJaquette>& lignes, const QImage& logo);

// The logo supplied with the program.
QImage logoFonds();

}  // namespace das
