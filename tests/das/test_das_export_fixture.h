#pragma once
// A small DAS declaration in a fresh installation folder: employer
// 12345678, campaign 2010, a national employee who entered and a foreign one
// who left, both passing every pre-export rule. Tests change a column or add
// rows to make their case.
#include <QDate>
#include <QFile>
#include <QMap>
#include <QString>
#include <QVariant>

#include "das/das_export_donnees.h"
#include "platform/database.h"
#include "support/temp_install.h"

namespace das_fixture {

using Colonnes = QMap<QString, QVariant>;
inline const QVariant Null = QVariant();

// The national employee (entry on 01/09/2009): a ";" in the address, an accented
// first name, an empty optional e-mail, a valid postal account.
inline Colonnes national() {
  return {{"Num_Salarie", "751234567828"},
          {"cpt_z", 1},
          {"nom", "BENALI"},
          {"prenom", QStringLiteral("Hélène")},
          {"sf", "M"},
          {"date_naiss", "1975-03-12"},
          {"lieu_naiss", "   ALGER CENTRE"},
          {"adresse", "12 RUE DES FRERES; BAB EL OUED"},
          {"profes", "MACON"},
          {"ville", "ALGER"},
          {"c_postal", "16000"},
          {"presume", "N"},
          {"etranger", "N"},
          {"num_cpt_ccp", "123456768"},
          {"num_cpt_banc", ""},
          {"banque", ""},
          {"agence_banque", Null},
          {"SEXE", "F"},
          {"Telephone", "0550123456"},
          {"Email", Null},
          {"CinNumber", "000000123456789"},
          {"IdNat", "004"},
          {"NumActeNaiss", "01234"},
          {"NIN", "119750012012345678"},
          {"PrenomPere", "AHMED"},
          {"NomMere", "HADDAD"},
          {"PrenomMere", "FATIMA"},
          {"IdFonction", "0101"}};
}

// The foreign employee (exit on 31/03/2010): no account, no sex, no NIN.
inline Colonnes etranger() {
  return {{"Num_Salarie", "809876543215"},
          {"cpt_z", 1},
          {"nom", "SMITH"},
          {"prenom", "JOHN"},
          {"sf", "C"},
          {"date_naiss", "1980-05-01"},
          {"lieu_naiss", Null},
          {"adresse", "5 BOULEVARD KRIM BELKACEM"},
          {"profes", Null},
          {"ville", "ORAN"},
          {"c_postal", "31000"},
          {"presume", "N"},
          {"etranger", "O"},
          {"num_cpt_ccp", ""},
          {"num_cpt_banc", "00000000000000000000"},
          {"banque", Null},
          {"agence_banque", Null},
          {"SEXE", Null},
          {"Telephone", Null},
          {"Email", "john@mail.com"},
          {"CinNumber", Null},
          {"IdNat", "150"},
          {"NumActeNaiss", "00000"},
          {"NIN", Null},
          {"PrenomPere", "PETER"},
          {"NomMere", "BROWN"},
          {"PrenomMere", "MARY"},
          {"IdFonction", "0202"}};
}

inline Colonnes ligneNational() {
  return {{"num_salarie", "751234567828"},
          {"cpt_z", 1},
          {"num_emp", "12345678"},
          {"annee", 2010},
          {"type_das", 1},
          {"sal_annuel", 120000.5},
          {"nbj_travail", 10},
          {"type_dure", "M"},
          {"date_es", "2009-09-01"},
          {"type_date_es", "E"},
          {"Confirme", "N"},
          {"MotifDuree", ""}};
}

inline Colonnes ligneEtranger() {
  return {{"num_salarie", "809876543215"},
          {"cpt_z", 1},
          {"num_emp", "12345678"},
          {"annee", 2010},
          {"type_das", 1},
          {"sal_annuel", 36000.0},
          {"nbj_travail", 180},
          {"type_dure", "J"},
          {"date_es", "2010-03-31"},
          {"type_date_es", "S"},
          {"Confirme", Null},
          {"MotifDuree", Null}};
}

inline void inserer(platform::Connection& cnx, const QString& table, const Colonnes& c) {
  QStringList marques(c.size(), QStringLiteral("?"));
  QVariantList valeurs;
  for (const QVariant& v : c) valeurs << (v.isValid() ? v : QVariant(QMetaType(QMetaType::QString)));
  cnx.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table, QStringList(c.keys()).join(QLatin1Char(',')), marques.join(QLatin1Char(','))),
              valeurs);
}

// The header of the declaration with its declared and computed totals.
inline void entete(platform::Connection& cnx, const QString& num = QStringLiteral("12345678"), int annee = 2010,
                   int type = 1, QVariant somme = 156000.5, QVariant nombre = 2, QVariant calc = 156000.5,
                   QVariant nbCalc = 2) {
  inserer(cnx, QStringLiteral("entete_das"),
          {{"num_emp", num},
           {"annee", annee},
           {"Type", type},
           {"sum_annuel", somme},
           {"total_salarie", nombre},
           {"sum_calc", calc},
           {"total_calc", nbCalc}});
}

// A fresh folder with the employer, the two employees, their lines and the header.
class Declaration {
 public:
  Declaration() {
    cnx.open(install.dbPath());
    inserer(cnx, QStringLiteral("employeur"),
            {{"num_emp", "12345678"},
             {"rais_soc", "SARL BATIR"},
             {"adresse", "ZONE INDUSTRIELLE ROUIBA"},
             {"tel", "021000000"}});
    inserer(cnx, QStringLiteral("salarie"), national());
    inserer(cnx, QStringLiteral("salarie"), etranger());
    inserer(cnx, QStringLiteral("ligne_das"), ligneNational());
    inserer(cnx, QStringLiteral("ligne_das"), ligneEtranger());
    entete(cnx);
  }

  // The header row of (num_emp, annee, Type) as the window reads it.
  das::EnteteDas lire(const QString& num = QStringLiteral("12345678"), int annee = 2010, int type = 1) {
    platform::Recordset rs;
    rs.open(QStringLiteral("select * from entete_das where num_emp = ? and annee = ? and Type = ?"), cnx,
            {num, annee, type});
    return *das::lireEntete(rs);
  }

  testing_support::TempInstall install;
  platform::Connection cnx;
};

inline QByteArray octets(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray fixture(const char* nom) { return octets(QStringLiteral(DAS_TEST_DATA "/") + QLatin1String(nom)); }

}  // namespace das_fixture
