#include "app/reference_files.h"

#include <QFileInfo>
#include <new>

#include "common/main1.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace app::reference {

using platform::vb::Mid;
using platform::vb::Trim;

QString nomFichier(Fichier f) {
  switch (f) {
    case Fichier::Banques:
      return QStringLiteral("Banques.txt");
    case Fichier::Communes:
      return QStringLiteral("Communes.txt");
    case Fichier::Wilayas:
      return QStringLiteral("Wilayas.txt");
    case Fichier::Metiers:
      return QStringLiteral("Liste_Metiers_ZUNK.txt");
  }
  return {};
}

QString table(Fichier f) {
  switch (f) {
    case Fichier::Banques:
      return QStringLiteral("Banque");
    case Fichier::Communes:
      return QStringLiteral("Commune");
    case Fichier::Wilayas:
      return QStringLiteral("Wilaya");
    case Fichier::Metiers:
      return QStringLiteral("Metiers_ZUNK");
  }
  return {};
}

QString messageManquant(Fichier f) {
  switch (f) {
    case Fichier::Banques:
      return QStringLiteral("Fichier Banques Inexistant! Veuillez réinstaller l'application DAS SVP!!");
    case Fichier::Communes:
      return QStringLiteral("Fichier Communes Inexistant! Veuillez réinstaller l'application DAS SVP!!");
    case Fichier::Wilayas:
      return QStringLiteral("Fichier Wilayas Inexistant! Veuillez réinstaller l'application DAS SVP!!");
    case Fichier::Metiers:
      return QStringLiteral("Fichier Liste_Metiers_ZUNK Inexistant! Veuillez réinstaller l'application DAS SVP!!");
  }
  return {};
}

namespace {
QString pad(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' '), true); }

// Leading digits of a code, 0 when it does not begin with a digit.
int leadingNumber(const QString& code) {
  int n = 0, i = 0;
  while (i < code.size() && code[i].isDigit()) n = n * 10 + code[i++].digitValue();
  return n;
}
}  // namespace

Resultat charger(Fichier f, const QString& path, platform::Connection& cnx, platform::Recordset& rs, bool filtre2144) {
  platform::TextReader reader;
  if (!reader.open(path)) {
    // A file that opens but is not Windows-1252 text: say why, write nothing.
    // One that cannot be opened at all (absent, a folder, no read access)
    // gets the file's own warning, as a missing one does.
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable() && !reader.errorString().isEmpty()) {
      Affiche_Erreur(reader.errorString());
      return Resultat::Echoue;
    }
    platform::MsgBox(messageManquant(f), platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
    return Resultat::Manquant;
  }
  if (reader.atEnd()) {
    platform::MsgBox(messageManquant(f), platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
    return Resultat::Manquant;
  }
  QString line = reader.readLine();
  try {
    rs.open(table(f), cnx);
    cnx.beginTrans();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return Resultat::Echoue;
  }
  int stored = 0;
  try {
    // The line read when the end of the file is reached is not processed: a
    // list ends with its "End" line.
    while (!reader.atEnd() && !line.startsWith(QLatin1String("End"))) {
      const bool blank = Trim(line.left(3)).isEmpty();
      if (!(blank && f != Fichier::Banques)) {
        rs.addNew();
        switch (f) {
          case Fichier::Banques:
            rs.setField(QStringLiteral("Code"), pad(Trim(Mid(line, 1, 3)), 3));
            rs.setField(QStringLiteral("Abreviat"), pad(Trim(Mid(line, 4, 10)), 10));
            rs.setField(QStringLiteral("Libelle"), pad(Trim(Mid(line, 14, 50)), 50));
            break;
          case Fichier::Communes:
            rs.setField(QStringLiteral("Code"), Trim(Mid(line, 1, 4)));
            rs.setField(QStringLiteral("Libelle"), Trim(Mid(line, 5, 50)));
            break;
          case Fichier::Wilayas:
            rs.setField(QStringLiteral("Code"), pad(Trim(Mid(line, 1, 2)), 2));
            rs.setField(QStringLiteral("Libelle"), pad(Trim(Mid(line, 3, 40)), 40));
            break;
          case Fichier::Metiers: {
            const QString code = Trim(Mid(line, 1, 4));
            if (filtre2144 && leadingNumber(code) <= 2144) {
              rs.cancelUpdate();
              break;
            }
            rs.setField(QStringLiteral("Code"), code);
            rs.setField(QStringLiteral("Libelle"), Trim(Mid(line, 5, 100)));
            break;
          }
        }
        if (rs.editing()) {
          rs.update();
          ++stored;
        }
      }
      line = reader.readLine();
    }
    if (reader.failed()) throw platform::VbError(platform::err::Database, reader.errorString());
    // A list that leaves its table empty (blank lines only, "End" first) is
    // told as an empty file is: the start-up would otherwise go on without it
    // and try again, silently, at every start.
    if (!filtre2144 && stored == 0) {
      cnx.rollbackTrans();
      platform::MsgBox(messageManquant(f), platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
      return Resultat::Manquant;
    }
    cnx.commitTrans();
  } catch (const std::exception& e) {
    rs.cancelUpdate();
    cnx.rollbackTrans();
    try {
      rs.requery();
    } catch (...) {
    }
    // Name the file and the line to correct.
    if (reader.failed())
      Affiche_Erreur(reader.errorString());
    else if (dynamic_cast<const std::bad_alloc*>(&e))
      Affiche_Erreur(QStringLiteral("Mémoire insuffisante pour charger le fichier « %1 ».").arg(path));
    else
      Affiche_Erreur(QStringLiteral("Fichier « %1 », ligne %2 : %3")
                         .arg(nomFichier(f))
                         .arg(reader.lineNumber())
                         .arg(platform::describe(e)));
    return Resultat::Echoue;
  }
  return Resultat::Charge;
}

Resultat appliquerRegleMetiers(const QString& path, platform::Connection& cnx, platform::Recordset& rs) {
  const int n = rs.recordCount();
  if (n == 0) return charger(Fichier::Metiers, path, cnx, rs, false);
  if (n <= 2144) return charger(Fichier::Metiers, path, cnx, rs, true);
  return Resultat::Charge;
}

}  // namespace app::reference
