#include "registers/employee_import.h"

#include <QRegularExpression>
#include <new>

#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/statement.h"
#include "platform/text_file.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

QString champFixe(const QString& ligne, int debut, int longueur) {
  return vb::Trim(vb::Mid(ligne, debut, longueur)).leftJustified(longueur, QLatin1Char(' '));
}

EmployeurFichier lireEmployeur(const QString& ligne) {
  return {champFixe(ligne, 1, 8), champFixe(ligne, 9, 40), champFixe(ligne, 49, 40)};
}

std::optional<SalarieFichier> lireSalarie(const QString& ligne) {
  SalarieFichier s;
  s.numSalarie = champFixe(ligne, 1, 12);
  s.nom = champFixe(ligne, 13, 15);
  s.prenom = champFixe(ligne, 28, 15);
  s.sf = champFixe(ligne, 43, 1);
  const auto date = vb::parseDate(champFixe(ligne, 44, 10));
  if (!date) return std::nullopt;
  s.dateNaiss = *date;
  s.lieuNaiss = champFixe(ligne, 54, 40);
  s.adresse = champFixe(ligne, 94, 40);
  s.profes = champFixe(ligne, 134, 20);
  s.ville = champFixe(ligne, 154, 50);
  s.cPostal = champFixe(ligne, 204, 5);
  s.presume = champFixe(ligne, 209, 1);
  s.etranger = champFixe(ligne, 210, 1);
  return s;
}

namespace {

// Both the blank-filled number and the number without its trailing blanks
// are looked for: rows written by other windows are not blank-filled. The
// comparison stays on the key column, so the lookup uses its index.
const QString kEmployeurConnu = QStringLiteral("select 1 from employeur where num_emp in (?, ?) limit 1");
const QString kSalarieConnu = QStringLiteral("select 1 from salarie where Num_Salarie in (?, ?) limit 1");

QVariant dateStockee(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Lines between two steps of the long work: the progress window and the
// clerk's stop are seen often enough, and cost nothing per line.
constexpr int kPasProgression = 256;

}  // namespace

ResultatImportSalaries ImportSalaries::importer(const QString& chemin) {
  ResultatImportSalaries r;
  platform::TextReader fichier;
  try {
    if (!fichier.open(chemin)) {
      r.detail = fichier.errorString().isEmpty() ? QStringLiteral("Fichier illisible") : fichier.errorString();
      return r;
    }
    if (fichier.atEnd() || fichier.readLine() != kEnteteFichierSalaries) {
      r.detail = QStringLiteral("Première ligne incorrecte");
      fichier.close();
      return r;
    }
    if (fichier.atEnd()) {
      r.detail = QStringLiteral("Ligne de l'employeur absente");
      fichier.close();
      return r;
    }
    const EmployeurFichier employeur = lireEmployeur(fichier.readLine());
    if (fichier.failed()) {
      r.issue = ResultatImportSalaries::Issue::Illisible;
      r.detail = fichier.errorString();
      fichier.close();
      return r;
    }
    static const QRegularExpression huitChiffres(QStringLiteral("^[0-9]{8}$"));
    if (!huitChiffres.match(vb::Trim(employeur.numEmp)).hasMatch()) {
      r.issue = ResultatImportSalaries::Issue::EmployeurIncorrect;
      r.detail = QStringLiteral(
                     "Le numéro employeur de la ligne 2 du fichier « %1 » est incorrect : il doit compter 8 chiffres. "
                     "Importation échouée!!")
                     .arg(chemin);
      fichier.close();
      return r;
    }
    // The rows go in through statements prepared once; the shared
    // recordsets are read again once, by the caller, when the import ends
    // (a list open on them is then reset once, not once per employee).
    if (!platform::Statement(cnx_, kEmployeurConnu).exists({employeur.numEmp, vb::RTrim(employeur.numEmp)})) {
      platform::Statement(cnx_, QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) "
                                               "values (?, ?, ?, null, null)"))
          .execute({employeur.numEmp, employeur.raisSoc, employeur.adresse});
      r.employeurAjoute = true;
      if (surEmployeurAjoute) surEmployeurAjoute(employeur);
    }
    if (surDebutLignes) surDebutLignes();
    platform::Statement salarieConnu(cnx_, kSalarieConnu);
    platform::Statement ajout(cnx_,
                              QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, "
                                             "date_naiss, lieu_naiss, adresse, profes, ville, c_postal, "
                                             "presume, etranger) values (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    while (!fichier.atEnd()) {
      const QString ligne = fichier.readLine();
      if (fichier.failed()) break;
      const auto salarie = lireSalarie(ligne);
      if (!salarie) {
        r.detail = QStringLiteral("Date de naissance incorrecte à la ligne %1").arg(fichier.lineNumber());
        fichier.close();
        r.ajoutes = r.ignores = 0;
        return r;
      }
      if (salarieConnu.exists({salarie->numSalarie, vb::RTrim(salarie->numSalarie)})) {
        ++r.ignores;
      } else {
        ajout.execute({salarie->numSalarie, salarie->nom, salarie->prenom, salarie->sf, dateStockee(salarie->dateNaiss),
                       salarie->lieuNaiss, salarie->adresse, salarie->profes, salarie->ville, salarie->cPostal,
                       salarie->presume, salarie->etranger});
        ++r.ajoutes;
      }
      if (surLigne) surLigne();
      if (const int lues = r.total(); lues % kPasProgression == 0)
        platform::workStep(lues, 0, QStringLiteral("Importation des salariés : %1 lignes lues").arg(lues));
    }
    if (fichier.failed()) {
      r.issue = ResultatImportSalaries::Issue::Illisible;
      r.detail = fichier.errorString();
      r.ajoutes = r.ignores = 0;
      fichier.close();
      return r;
    }
    fichier.close();
    r.issue = ResultatImportSalaries::Issue::Succes;
  } catch (const platform::WorkStopped&) {
    fichier.close();
    r.ajoutes = r.ignores = 0;
    r.issue = ResultatImportSalaries::Issue::Arretee;
  } catch (const std::bad_alloc&) {
    fichier.close();
    r.detail = QStringLiteral("Mémoire insuffisante pour importer le fichier « %1 ».").arg(chemin);
    r.ajoutes = r.ignores = 0;
    r.issue = ResultatImportSalaries::Issue::Illisible;
  } catch (const std::exception& e) {
    // The engine's failure (a lock, a full disc, a damaged page...) is told
    // as the engine says it: the file is not at fault.
    fichier.close();
    r.detail = platform::describe(e);
    r.ajoutes = r.ignores = 0;
    r.issue = ResultatImportSalaries::Issue::Base;
  }
  return r;
}
