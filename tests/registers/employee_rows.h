/*
 * Inserts employee data directly through a started application's connection, bypassing its
 * windows, so that list, picker and import tests begin from known rows. Ligne carries the salarie
 * columns a test may vary, and ajouter binds them alongside fixed literals for every other column.
 * ajouterSerie repeats ajouter inside one transaction, while nationalities and DAS lines are plain
 * inserts. nombre reads a table's row count back for the checks.
 */
#pragma once
// Rows of salarie, nationalities and DAS/CI lines written straight into a
// started application's database, for the employee list, picker and import
// tests.
#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/database.h"

namespace employee_rows {

// Defaults for one salarie row. The QVariant fields let a test pass a null, as communeNaiss does
// by default, or a value of another type where text is usual.
struct Ligne {
  QString num = QStringLiteral("850123567812");
  int cpt = 1;
  QString nom = QStringLiteral("BENALI");
  QString prenom = QStringLiteral("AHMED");
  QVariant dateNaiss = QDate(1985, 6, 15);
  QVariant telephone = QStringLiteral("0555123456");
  QVariant banque = QStringLiteral("00000000000000000000");
  QVariant etranger = QStringLiteral("N");
  QVariant idNat = QStringLiteral("004");
  QVariant idFonction = QStringLiteral("0000");
  QVariant communeNaiss;
  QVariant sexe = QStringLiteral("M");
};

inline void ajouter(platform::Connection& cnx, const Ligne& l) {
  // The twelve bound values follow the twelve placeholders in order, so a new column needs both. A
  // QDate birth date is sent as ISO text such as 1985-06-15; any other variant is passed
  // unchanged.
  cnx.execute(
      QStringLiteral(
          "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, ville, "
          "c_postal, presume, etranger, num_cpt_ccp, num_cpt_banc, SEXE, Telephone, Email, CinNumber, IdNat, "
          "NumActeNaiss, NIN, CommuneNaiss, PrenomPere, NomMere, PrenomMere, IdFonction) values "
          "(?, ?, ?, ?, 'M', ?, '   ALGER CENTRE', '12 RUE DES FLEURS', 'ALGER', '16000', 'N', ?, '', ?, ?, "
          "?, 'a@b.dz', '000000000000123', ?, '01234', '123456789012345678', ?, 'MOHAMED', 'KACI', 'FATMA', ?)"),
      {l.num, l.cpt, l.nom, l.prenom,
       l.dateNaiss.typeId() == QMetaType::QDate ? QVariant(l.dateNaiss.toDate().toString(Qt::ISODate)) : l.dateNaiss,
       l.etranger, l.banque, l.sexe, l.telephone, l.idNat, l.communeNaiss, l.idFonction});
}

// n employees named NOM0001, NOM0002 ... with distinct numbers.
inline void ajouterSerie(platform::Connection& cnx, int n, const QString& prefixe = QStringLiteral("NOM")) {
  cnx.beginTrans();
  for (int i = 1; i <= n; ++i) {
    Ligne l;
    // Ten zero-padded digits after 77 give twelve characters, like the default number. For
    // example, i = 3 gives 770000000003 and the name NOM0003, while cpt stays 1.
    l.num = QStringLiteral("77%1").arg(i, 10, 10, QLatin1Char('0'));
    l.nom = prefixe + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    ajouter(cnx, l);
  }
  cnx.commitTrans();
}

// Nationalities with codes "001" ... in ID order.
inline void ajouterNationalites(platform::Connection& cnx, int n = 12) {
  // IDs are padded to three digits, 001 to 012 by default. Only 004 gets ALGERIENNE, the code the
  // default Ligne uses for idNat.
  for (int i = 1; i <= n; ++i)
    cnx.execute(QStringLiteral("insert into Nationalite (ID, Libelle) values (?, ?)"),
                {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                 i == 4 ? QStringLiteral("ALGERIENNE") : QStringLiteral("PAYS %1").arg(i)});
}

inline void ajouterLigneDas(platform::Connection& cnx, const QString& num, int cpt) {
  cnx.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel) "
                             "values (?, ?, '12345678', 2025, 1, 1000)"),
              {num, cpt});
}

// The table name is joined into the query text rather than bound, so it must be a literal table
// name.
inline int nombre(platform::Connection& cnx, const QString& table) {
  return cnx.scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

}  // namespace employee_rows
