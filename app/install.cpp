/*
 * Prepares the installation folder on first start. setUpInstallation creates the Data and expor
 * subfolders and copies the reference files out of the program's resources when they are missing.
 * It then has createDeliveredDatabase build Data/das.db as an SQLite file holding the delivered
 * tables. A file that already exists is never touched, and each failure returns false with a
 * French message in *error when one is asked for.
 */
#include "app/install.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "common/install_folder.h"

namespace app {

namespace {

// The five tables delivered with the program, at their current version.
const char* const kInstalledTables[] = {
    "CREATE TABLE salarie ( Num_Salarie char(12) not null, cpt_z Integer not null, nom char(50), prenom char(50), "
    "sf char(1), date_naiss Date, lieu_naiss char(60), adresse char(80), profes char(50), ville char(50), "
    "c_postal char(5), presume char(1), etranger char(1), num_cpt_ccp char(20), num_cpt_banc char(20), "
    "banque char(50), agence_banque char(50), SEXE char(1), Telephone char(10), Email char(40), CinNumber char(15), "
    "IdNat char(3), NumActeNaiss char(5), NIN char(18), CommuneNaiss char(4), PrenomPere char(40), "
    "NomMere char(40), PrenomMere char(40), IdFonction char(4), PRIMARY KEY (Num_Salarie, cpt_z))",
    "CREATE TABLE employeur ( num_emp char(8) not null, rais_soc char(40), adresse char(50), tel char(10), "
    "Mail char(40), PRIMARY KEY (num_emp))",
    "CREATE TABLE annee ( annee Integer not null, compagne char(50), PRIMARY KEY (annee))",
    "CREATE TABLE entete_das ( num_emp char(8) not null, annee Integer not null, Type Integer not null, "
    "sum_annuel double, total_salarie Integer, sum_calc double, total_calc Integer, "
    "PRIMARY KEY (num_emp, annee, Type))",
    // No key: an employee may have two lines (an entry and an exit) in one declaration.
    "CREATE TABLE ligne_das ( num_salarie char(12) not null, cpt_z Integer not null, num_emp char(8) not null, "
    "annee Integer not null, type_das Integer not null, sal_annuel double, nbj_travail Integer, type_dure char(1), "
    "date_es Date, type_date_es char(1), Confirme char(1), MotifDuree char(20))",
};

// Each name is read from the root of the resources (":/name") and copied under the same name to
// the root of the folder.
const char* const kReferenceFiles[] = {"Banques.txt", "Communes.txt", "Wilayas.txt", "Liste_Metiers_ZUNK.txt"};
}  // namespace

bool createDeliveredDatabase(const QString& dbPath, QString* error) {
  // An existing file counts as done and its contents are not checked.
  if (QFile::exists(dbPath)) return true;
  // A unique connection name keeps this temporary connection away from the program's own
  // connections.
  const QString name = QStringLiteral("setup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dbPath);
    ok = db.open();
    if (ok) {
      QSqlQuery q(db);
      // Run as one transaction, so a failing statement leaves none of the tables behind.
      db.transaction();
      for (const char* sql : kInstalledTables) {
        if (!q.exec(QString::fromLatin1(sql))) {
          ok = false;
          if (error) *error = q.lastError().text();
          // Stops at the first failing statement, whose error text is the one reported.
          break;
        }
      }
      ok ? db.commit() : db.rollback();
    } else if (error) {
      *error = db.lastError().text();
    }
    db.close();
  }
  // Called only after the braces have destroyed db and q, because Qt wants no live handle on a
  // connection when it is removed.
  QSqlDatabase::removeDatabase(name);
  // Deleting a half-built file matters: otherwise the exists test above would accept it as done on
  // the next start.
  if (!ok) QFile::remove(dbPath);
  return ok;
}

bool setUpInstallation(const QString& folder, QString* error) {
  QDir dir(folder);
  // mkpath also succeeds when the folder is already there, so this works on every start.
  if (!dir.mkpath(QStringLiteral("Data")) || !dir.mkpath(QStringLiteral("expor"))) {
    if (error) *error = QStringLiteral("Impossible de créer le dossier d'installation %1").arg(folder);
    return false;
  }
  for (const char* file : kReferenceFiles) {
    QString target = dir.filePath(QString::fromLatin1(file));
    if (QFile::exists(target)) continue;
    if (!QFile::copy(QStringLiteral(":/") + QString::fromLatin1(file), target)) {
      if (error) *error = QStringLiteral("Impossible de copier le fichier %1").arg(target);
      return false;
    }
    // Copies taken from the resources come out read-only, so the owner is given write permission
    // here.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  QString dbError;
  // Runs after the copies, so a database failure still leaves the reference files in place.
  if (!createDeliveredDatabase(dir.filePath(QStringLiteral("Data/das.db")), &dbError)) {
    if (error) *error = QStringLiteral("Impossible de créer la base de données : %1").arg(dbError);
    return false;
  }
  return true;
}

}  // namespace app
