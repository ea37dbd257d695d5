#include "registers/nationality_import.h"

#include <QFileInfo>
#include <new>

#include "platform/database.h"
#include "platform/text_file.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace nationalite {

Ligne LireLigne(const QString& ligne) {
  return {vb::Trim(vb::Mid(ligne, 1, 3)).leftJustified(3, QLatin1Char(' '), true),
          vb::Trim(vb::Mid(ligne, 4, 43)).leftJustified(40, QLatin1Char(' '), true)};
}

Resultat Importer(const QString& path, platform::Connection& cnx) {
  using Etat = Resultat::Etat;
  Resultat r;
  platform::TextReader fichier;
  if (!fichier.open(path)) {
    // A file that is there but is not text of the code page: say why.
    if (QFileInfo::exists(path) && !fichier.errorString().isEmpty()) {
      r.etat = Etat::Illisible;
      r.erreur = fichier.errorString();
    }
    return r;
  }
  if (fichier.atEnd()) return r;  // an empty file has no first line
  QString ligne = fichier.readLine();

  platform::Recordset rs;
  try {
    rs.open(QStringLiteral("Nationalite"), cnx);
    if (!rs.empty()) {
      r.etat = Etat::DejaFait;
      return r;
    }
  } catch (const std::exception&) {
    return r;  // no such table
  }

  cnx.beginTrans();
  try {
    // The line read when the end of the file is reached is not stored: a
    // list ends with its "End" line.
    while (!ligne.startsWith(QLatin1String("End")) && !fichier.atEnd()) {
      const Ligne l = LireLigne(ligne);
      rs.addNew();
      rs.setField(QStringLiteral("ID"), l.ID);
      rs.setField(QStringLiteral("Libelle"), l.Libelle);
      rs.update();
      ++r.lignes;
      ligne = fichier.readLine();
    }
    if (fichier.failed()) throw platform::VbError(platform::err::Database, fichier.errorString());
    if (r.lignes == 0) {
      // Nothing to store: not a success.
      cnx.rollbackTrans();
      r.etat = Etat::Inexistant;
      return r;
    }
    cnx.commitTrans();
    r.etat = Etat::Importe;
  } catch (const std::exception& e) {
    rs.cancelUpdate();
    cnx.rollbackTrans();
    r.etat = Etat::Echec;
    if (fichier.failed())
      r.erreur = fichier.errorString();
    else if (dynamic_cast<const std::bad_alloc*>(&e))
      r.erreur = QStringLiteral("Mémoire insuffisante pour importer le fichier « %1 ».").arg(path);
    else
      r.erreur = QStringLiteral("Fichier « %1 », ligne %2 : %3")
                     .arg(QFileInfo(path).fileName())
                     .arg(fichier.lineNumber())
                     .arg(platform::describe(e));
    r.lignes = 0;
  }
  return r;
}

}  // namespace nationalite
