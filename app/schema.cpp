/*
 * Builds and runs the SQL that brings the register's tables to their current layout.
 * migrationSalarie picks the tail of the list of added `salarie` columns by the table's column
 * count. mettreAJourLigneDas adds the missing `ligne_das` columns, then rebuilds the table without
 * its primary key by copying every row. creer makes the missing tables of one group by pairing
 * tablesOf and creationStatements index by index, so the two must list their tables in the same
 * order. Every group of statements runs in its own transaction, rolled back and rethrown on a
 * failure.
 */
#include "app/schema.h"

#include <optional>

#include "platform/database.h"

namespace app::schema {

namespace {
// The columns added to `salarie` since its first version, in table order.
const QStringList kAddedSalarie = {
    QStringLiteral("SEXE char(1)"),         QStringLiteral("Telephone char(10)"), QStringLiteral("Email char(40)"),
    QStringLiteral("CinNumber char(15)"),   QStringLiteral("IdNat char(3)"),      QStringLiteral("NumActeNaiss char(5)"),
    QStringLiteral("NIN char(18)"),         QStringLiteral("CommuneNaiss char(4)"), QStringLiteral("PrenomPere char(40)"),
    QStringLiteral("NomMere char(40)"),     QStringLiteral("PrenomMere char(40)"), QStringLiteral("IdFonction char(4)"),
};

// One ALTER statement per column definition, in the given order; an empty list gives an empty
// list.
QStringList addColumns(const QString& table, const QStringList& columns) {
  QStringList out;
  for (const auto& c : columns) out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, c);
  return out;
}
}  // namespace

// Each known count plus the columns it adds makes 29: 17+12, 18+11, 22+7, 28+1. For example, 22
// takes the list from index 5, NumActeNaiss through IdFonction. Any other count, such as 23, gives
// nullopt and no statement.
std::optional<QStringList> migrationSalarie(int columnCount) {
  switch (columnCount) {
    case 29: return QStringList();
    case 28: return addColumns(QStringLiteral("salarie"), kAddedSalarie.mid(11));
    case 22: return addColumns(QStringLiteral("salarie"), kAddedSalarie.mid(5));
    case 18: return addColumns(QStringLiteral("salarie"), kAddedSalarie.mid(1));
    case 17: return addColumns(QStringLiteral("salarie"), kAddedSalarie);
    default: return std::nullopt;
  }
}

QStringList extensionLigneDas(const QStringList& columns) {
  // Only a table of 10 or 11 columns is extended. One of 12 or more gives no statements, and so
  // does one of fewer than 10.
  if (columns.size() < 10 || columns.size() > 11) return {};
  QStringList missing;
  for (const QString& c : {QStringLiteral("Confirme char(1)"), QStringLiteral("MotifDuree char(20)")}) {
    // The name is the text before the first space, e.g. "Confirme". It is compared
    // case-insensitively, so an 11-column table that already has "confirme" gets only MotifDuree.
    const QString name = c.section(QLatin1Char(' '), 0, 0);
    if (!columns.contains(name, Qt::CaseInsensitive)) missing << c;
  }
  return addColumns(QStringLiteral("Ligne_das"), missing);
}

namespace {
// Runs the statements in one transaction; on a failure none stays.
void inOneTransaction(platform::Connection& cnx, const QStringList& statements) {
  // An empty list opens no transaction, so calling it with nothing to run changes nothing.
  if (statements.isEmpty()) return;
  cnx.beginTrans();
  try {
    for (const auto& sql : statements) cnx.execute(sql);
    cnx.commitTrans();
  } catch (...) {
    cnx.rollbackTrans();
    throw;
  }
}
}  // namespace

bool ligneDasAvecCle(platform::Connection& cnx) {
  return cnx.scalar(QStringLiteral("select count(*) from pragma_table_info('ligne_das') where pk > 0")).toInt() > 0;
}

void mettreAJourLigneDas(platform::Connection& cnx) {
  // The columns are added before the rebuild and the names are reread below, so the copy includes
  // the two new columns.
  inOneTransaction(cnx, extensionLigneDas(cnx.columnNames(QStringLiteral("ligne_das"))));
  if (!ligneDasAvecCle(cnx)) return;
  // The same columns, types and NOT NULL constraints, without the key.
  const QStringList names = cnx.columnNames(QStringLiteral("ligne_das"));
  QStringList definitions;
  for (const QString& name : names) {
    // The NOT NULL flag is read column by column, with the name bound as a parameter.
    const bool notNull =
        cnx.scalar(QStringLiteral("select \"notnull\" from pragma_table_info('ligne_das') where name = ?"), {name})
            .toInt() != 0;
    // Each definition is name, declared type and an optional " not null". No PRIMARY KEY clause is
    // written, so the rebuilt table accepts two lines with the same key values.
    definitions << name + QLatin1Char(' ') + cnx.columnType(QStringLiteral("ligne_das"), name) +
                       (notNull ? QStringLiteral(" not null") : QString());
  }
  const QString list = names.join(QStringLiteral(", "));
  // All four steps share one transaction: if the copy, the drop or the rename fails, the old table
  // stays and the new one is rolled back. Ordering by rowid keeps the rows in their stored order.
  inOneTransaction(
      cnx, {QStringLiteral("CREATE TABLE ligne_das_sans_cle ( %1 )").arg(definitions.join(QStringLiteral(", "))),
            QStringLiteral("INSERT INTO ligne_das_sans_cle (%1) SELECT %1 FROM ligne_das order by rowid").arg(list),
            QStringLiteral("DROP TABLE ligne_das"),
            QStringLiteral("ALTER TABLE ligne_das_sans_cle RENAME TO ligne_das")});
}

QStringList indexStatements() {
  // IF NOT EXISTS lets these run at every start without failing on indexes already made.
  return {QStringLiteral("CREATE INDEX IF NOT EXISTS ligne_das_declaration ON ligne_das (num_emp, annee, type_das)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS ligne_das_salarie ON ligne_das (num_salarie, cpt_z)")};
}

void creerIndex(platform::Connection& cnx) { inOneTransaction(cnx, indexStatements()); }

// Runs nothing for any connection.
void elargirNomPrenom(platform::Connection&) {}

// The table order here must match the statement order in creationStatements, since creer pairs
// tables[i] with statements[i].
QStringList tablesOf(Creation which) {
  switch (which) {
    case Creation::Ci: return {QStringLiteral("Entete_CI"), QStringLiteral("Detail_CI")};
    case Creation::Periode: return {QStringLiteral("Periode")};
    case Creation::Dac: return {QStringLiteral("Entete_Dac"), QStringLiteral("Ligne_Dac")};
    case Creation::Nationalite: return {QStringLiteral("Nationalite")};
    case Creation::Banque: return {QStringLiteral("Banque")};
    case Creation::Commune: return {QStringLiteral("Commune")};
    case Creation::CtrlFile: return {QStringLiteral("CtrlFile")};
    case Creation::Wilaya: return {QStringLiteral("Wilaya")};
    case Creation::Metiers: return {QStringLiteral("Metiers_ZUNK")};
  }
  return {};
}

// The statements as the tables were first defined; key columns are NOT NULL
// as the old engine made every key column.
QStringList creationStatements(Creation which) {
  switch (which) {
    case Creation::Ci:
      return {QStringLiteral(
                  "CREATE TABLE Entete_CI ( N_Identifiant char(18) not null , N_employeur char(8), date_arret Date , "
                  "Date_reprise date, Effect_Mis_arret Integer, Montant_Indemnise Currency, sum_calc Currency,  "
                  "ChargePat Currency, ChargeCp Currency, ChargeCi Currency, total_calc Integer, HTS Integer,  "
                  "NCompteBnq char(20), LibAgBnq char(30), Telephone char(10), PRIMARY KEY (N_Identifiant))"),
              QStringLiteral(
                  "CREATE TABLE Detail_CI ( N_Identif char(18) not null , N_SecSoc char(12) not null, Cpt_z Integer "
                  "not null, Date_embauche date, date_arret Date , Date_reprise date, Nb_Heure Integer, "
                  "Salaire_Horaire Currency, Mt_Indemnise Currency, PRIMARY KEY (N_Identif, N_SecSoc, Cpt_z))")};
    case Creation::Periode:
      return {QStringLiteral("CREATE TABLE Periode ( Code char(6) not null , Etat char(1), PRIMARY KEY (Code))")};
    case Creation::Dac:
      return {QStringLiteral("CREATE TABLE Entete_Dac ( NumEmployeur char(10) not null , Periode char(6) not null, "
                             "Assiette Currency , Effectif_total Integer, Effectif_Reel Integer, Type_Dac Integer not "
                             "null, Assiette_Calc Currency,  Effectif_Calc Currency, PRIMARY KEY (NumEmployeur, "
                             "Periode, Type_Dac ))"),
              QStringLiteral("CREATE TABLE Ligne_Dac ( NumSalarie char(12) not null , cpt_z  Integer not null, "
                             "Periode char(6) not null , Type_dac Integer not null, NumEmployeur char(12) not null, "
                             "Assiette Currency, NBJT Integer,  Type_Nbjt Char(1), Date_ES Date, Type_ES  char(1),  "
                             "PRIMARY KEY (NumSalarie, cpt_z, Periode, Type_Dac, NumEmployeur ))")};
    case Creation::Nationalite:
      // Nationalite has no key and no NOT NULL column.
      return {QStringLiteral("CREATE TABLE Nationalite  ( ID char(3) , Libelle char(40)  )")};
    case Creation::Banque:
      return {QStringLiteral(
          "CREATE TABLE Banque ( Code char(3) not null , Abreviat char(10), Libelle char(50), PRIMARY KEY (Code))")};
    case Creation::Commune:
      return {QStringLiteral("CREATE TABLE Commune ( Code char(4) not null , Libelle char(50), PRIMARY KEY (Code))")};
    case Creation::CtrlFile:
      // CtrlFile has NOT NULL columns but no primary key.
      return {QStringLiteral(
          "CREATE TABLE CtrlFile ( NumSalarie char(12) not null , Nom char(50) not null, prenom char(50) not null, "
          "Date_naiss char(10) not null , N_Compte_CCP char(20) not null, N_Compte_Bnq char(20) not null, Date_ES "
          "char(10), Type_ES char(1) )")};
    case Creation::Wilaya:
      return {QStringLiteral("CREATE TABLE Wilaya ( Code char(2) not null , Libelle char(40), PRIMARY KEY (Code))")};
    case Creation::Metiers:
      return {QStringLiteral(
          "CREATE TABLE Metiers_ZUNK ( Code Char(4) not null , Libelle char(100), PRIMARY KEY (Code))")};
  }
  return {};
}

QString creationMessage(Creation which) {
  switch (which) {
    case Creation::Ci:
      return QStringLiteral("tables EnteteCI et Detail_Ci crées, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::Periode:
      return QStringLiteral("table Période crée, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::Dac:
      return QStringLiteral(
          "tables Entete Dac et Ligne_Dac crées, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::Nationalite:
      return QStringLiteral("table Nationalité crée, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::Banque:
      return QStringLiteral("table Banque crée, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::Commune:
      return QStringLiteral("table communes crée, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::CtrlFile:
      return QStringLiteral("tables Control fichier crée, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::Wilaya:
      return QStringLiteral("table Wilaya crée, Veuillez relancer une seconde fois l'application, SVP");
    case Creation::Metiers:
      return QStringLiteral("table Métiers du ZUNK crée, Veuillez relancer une seconde fois l'application, SVP");
  }
  return {};
}

void creer(platform::Connection& cnx, Creation which) {
  const QStringList tables = tablesOf(which);
  const QStringList statements = creationStatements(which);
  cnx.beginTrans();
  try {
    for (int i = 0; i < tables.size(); ++i)
      if (!cnx.tableExists(tables[i])) cnx.execute(statements[i]);
    cnx.commitTrans();
  } catch (...) {
    cnx.rollbackTrans();
    // A failure undoes every table of the group made in this call, then the exception reaches the
    // caller.
    throw;
  }
}

void creerToutes(platform::Connection& cnx) {
  // Each group commits on its own, so a failure in a later group leaves the earlier ones created
  // and stops the rest.
  for (Creation w : {Creation::Ci, Creation::Periode, Creation::Dac, Creation::Nationalite, Creation::Banque,
                     Creation::Commune, Creation::CtrlFile, Creation::Wilaya, Creation::Metiers})
    creer(cnx, w);
}

}  // namespace app::schema
