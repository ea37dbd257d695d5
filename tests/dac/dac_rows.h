/*
 * Default-valued structs describe one employee, one DAC header and one DAC line. Each ajouter
 * function binds a struct's members, in the table's column order, to a parameterised insert on the
 * given Connection. The defaults agree with one another: the line's employee number, counter,
 * period, type and employer match the default employee and header. A test that builds all three
 * unchanged therefore gets a line attached to both. Dates held as QDate pass through date() before
 * binding, Separateur sets vb's decimal separator for a scope, and compter returns one query
 * result as an int.
 */
#pragma once
// Rows of the nominative declaration written straight into a started
// application's database: employers, periods, employees complete enough to
// pass the pre-export checks, DAC headers and lines.
#include <QDate>
#include <QString>
#include <QVariant>
#include <ostream>

#include "platform/database.h"
#include "platform/vb_values.h"

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dac_rows {

// Pins the locale's decimal separator for the life of the object.
struct Separateur {
  explicit Separateur(QChar c) { platform::vb::setDecimalSeparator(c); }
  // The destructor clears the separator rather than restoring the previous one. When objects nest,
  // leaving the inner scope leaves no separator set, not the outer one's.
  ~Separateur() { platform::vb::setDecimalSeparator(QChar()); }
};

// Valid bank accounts (RIB): digits 4 to 20 leave remainder 0 modulo 97.
inline const QString kRib1 = QStringLiteral("00100001000000000144");
inline const QString kRib2 = QStringLiteral("00100002000000000288");
inline const QString kRib3 = QStringLiteral("00100003000000000335");

// A national employee that passes every rule of the pre-export checks:
// number 85 + 1234 (the birth certificate's last four digits) + 4 digits + key.
struct Salarie {
  // Same number and counter as Ligne's defaults, so a default line belongs to this employee.
  QString num = QStringLiteral("851234000111");
  int cpt = 1;
  QVariant nom = QStringLiteral("BENALI");
  QVariant prenom = QStringLiteral("AHMED");
  QVariant dateNaiss = QDate(1985, 6, 15);
  QVariant presume = QStringLiteral("N");
  QVariant etranger = QStringLiteral("N");
  QVariant numActe = QStringLiteral("01234");
  QVariant commune = QStringLiteral("0101");
  QVariant prenomPere = QStringLiteral("MOHAMED");
  QVariant nomMere = QStringLiteral("KACI");
  QVariant prenomMere = QStringLiteral("FATMA");
  QVariant nin = QStringLiteral("123456789012345678");
  QVariant ccp = QStringLiteral("");
  QVariant banque = kRib1;
  QVariant profes = QStringLiteral("MACON");
  QVariant adresse = QStringLiteral("12 RUE DES FLEURS");
  QVariant telephone = QStringLiteral("0555123456");
  QVariant email = QStringLiteral("a@b.dz");
  QVariant cin = QStringLiteral("000000000000123");
  QVariant idNat = QStringLiteral("004");
};

// A QDate becomes ISO text such as "1985-06-15". Anything else, including a null value or a date
// already written as text, is bound unchanged.
inline QVariant date(const QVariant& v) {
  return v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate)) : v;
}

inline void ajouterSalarie(platform::Connection& cnx, const Salarie& s) {
  // sf and SEXE are fixed to 'M' in the SQL; the 21 remaining placeholders take the 21 values
  // below in column order.
  cnx.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, presume, etranger, "
                             "NumActeNaiss, CommuneNaiss, PrenomPere, NomMere, PrenomMere, NIN, num_cpt_ccp, "
                             "num_cpt_banc, profes, adresse, Telephone, Email, CinNumber, IdNat, sf, SEXE) values "
                             "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'M', 'M')"),
              {s.num,     s.cpt,     s.nom,        s.prenom,    date(s.dateNaiss), s.presume, s.etranger,
               s.numActe, s.commune, s.prenomPere, s.nomMere,   s.prenomMere,      s.nin,     s.ccp,
               s.banque,  s.profes,  s.adresse,    s.telephone, s.email,           s.cin,     s.idNat});
}

inline void ajouterEmployeur(platform::Connection& cnx, const QString& num,
                             const QString& raison = QStringLiteral("SARL BATIR"),
                             const QString& adresse = QStringLiteral("ZONE INDUSTRIELLE ROUIBA")) {
  // tel and Mail are stored as empty strings, not null.
  cnx.execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?, ?, ?, '', '')"),
              {num, raison, adresse});
}

inline void ajouterPeriode(platform::Connection& cnx, const QString& code) {
  // Every period starts with Etat 'N'; the export tests read 'O' back after a successful export.
  cnx.execute(QStringLiteral("insert into Periode (Code, Etat) values (?, 'N')"), {code});
}

// Employer, period and type match Ligne's defaults. The stored computed totals stay null unless a
// test sets them.
struct Entete {
  QString employeur = QStringLiteral("12345678");
  QString periode = QStringLiteral("2024T1");
  int type = 1;
  double assiette = 0;
  int effectif = 0;
  int reel = 0;
  QVariant assietteCalc;
  QVariant effectifCalc;
};

inline void ajouterEntete(platform::Connection& cnx, const Entete& e) {
  cnx.execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, Effectif_Reel, "
                             "Type_Dac, Assiette_Calc, Effectif_Calc) values (?, ?, ?, ?, ?, ?, ?, ?)"),
              {e.employeur, e.periode, e.assiette, e.effectif, e.reel, e.type, e.assietteCalc, e.effectifCalc});
}

struct Ligne {
  QString num = QStringLiteral("851234000111");
  int cpt = 1;
  QString periode = QStringLiteral("2024T1");
  int type = 1;
  QString employeur = QStringLiteral("12345678");
  QVariant assiette = 50000.0;
  QVariant nbjt = 22;
  QVariant typeNbjt = QStringLiteral("J");
  QVariant dateES = QDate(2023, 5, 2);
  QVariant typeES = QStringLiteral("E");
};

inline void ajouterLigne(platform::Connection& cnx, const Ligne& l) {
  cnx.execute(QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, Assiette, "
                             "NBJT, Type_Nbjt, Date_ES, Type_ES) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {l.num, l.cpt, l.periode, l.type, l.employeur, l.assiette, l.nbjt, l.typeNbjt, date(l.dateES), l.typeES});
}

// A null scalar converts to 0 through QVariant::toInt.
inline int compter(platform::Connection& cnx, const QString& sql, const QVariantList& params = {}) {
  return cnx.scalar(sql, params).toInt();
}

}  // namespace dac_rows
