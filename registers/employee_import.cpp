#include "registers/employee_import.h"

#include <QRegularExpression>
#include <new>

#include "platform/database.h"
#include "platform/text_file.h"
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

// Both the blank-filled number and the number without its trailing blanks
// are looked for: rows written by other windows are not blank-filled. The
// comparison stays on the key column, so the lookup uses its index.
bool ImportSalaries::employeurConnu(const QString& numEmp) {
  return cnx_.scalar(QStringLiteral("select count(*) from employeur where num_emp in (?, ?)"),
                     {numEmp, vb::RTrim(numEmp)})
             .toInt() > 0;
}

bool ImportSalaries::salarieConnu(const QString& numSalarie) {
  return cnx_.scalar(QStringLiteral("select count(*) from salarie where Num_Salarie in (?, ?)"),
                     {numSalarie, vb::RTrim(numSalarie)})
             .toInt() > 0;
}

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
    if (!employeurConnu(employeur.numEmp)) {
      rs_emp_.addNew();
      rs_emp_.setField(QStringLiteral("num_emp"), employeur.numEmp);
      rs_emp_.setField(QStringLiteral("rais_soc"), employeur.raisSoc);
      rs_emp_.setField(QStringLiteral("adresse"), employeur.adresse);
      rs_emp_.setField(QStringLiteral("tel"), QString());
      rs_emp_.setField(QStringLiteral("Mail"), QString());
      rs_emp_.update();
      r.employeurAjoute = true;
      if (surEmployeurAjoute) surEmployeurAjoute(employeur);
    }
    if (surDebutLignes) surDebutLignes();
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
      if (salarieConnu(salarie->numSalarie)) {
        ++r.ignores;
      } else {
        rs_sal_.addNew();
        rs_sal_.setField(QStringLiteral("Num_Salarie"), salarie->numSalarie);
        rs_sal_.setField(QStringLiteral("cpt_z"), 1);
        rs_sal_.setField(QStringLiteral("nom"), salarie->nom);
        rs_sal_.setField(QStringLiteral("prenom"), salarie->prenom);
        rs_sal_.setField(QStringLiteral("sf"), salarie->sf);
        rs_sal_.setField(QStringLiteral("date_naiss"), salarie->dateNaiss);
        rs_sal_.setField(QStringLiteral("lieu_naiss"), salarie->lieuNaiss);
        rs_sal_.setField(QStringLiteral("adresse"), salarie->adresse);
        rs_sal_.setField(QStringLiteral("profes"), salarie->profes);
        rs_sal_.setField(QStringLiteral("ville"), salarie->ville);
        rs_sal_.setField(QStringLiteral("c_postal"), salarie->cPostal);
        rs_sal_.setField(QStringLiteral("presume"), salarie->presume);
        rs_sal_.setField(QStringLiteral("etranger"), salarie->etranger);
        rs_sal_.update();
        ++r.ajoutes;
      }
      if (surLigne) surLigne();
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
  } catch (const std::bad_alloc&) {
    if (rs_emp_.editing()) rs_emp_.cancelUpdate();
    if (rs_sal_.editing()) rs_sal_.cancelUpdate();
    fichier.close();
    r.detail = QStringLiteral("Mémoire insuffisante pour importer le fichier « %1 ».").arg(chemin);
    r.ajoutes = r.ignores = 0;
    r.issue = ResultatImportSalaries::Issue::Illisible;
  } catch (const std::exception& e) {
    if (rs_emp_.editing()) rs_emp_.cancelUpdate();
    if (rs_sal_.editing()) rs_sal_.cancelUpdate();
    fichier.close();
    r.detail = QString::fromUtf8(e.what());
    r.ajoutes = r.ignores = 0;
    r.issue = ResultatImportSalaries::Issue::FichierIncorrect;
  }
  return r;
}
