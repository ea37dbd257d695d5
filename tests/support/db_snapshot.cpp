/*
 * Turns a database into comparable text and builds import files for tests. contenuBase lists table
 * names from sqlite_master, then writes each table under "[name]" with one "|"-joined line per row
 * in rowid order, so two dumps compare as plain strings. fichierDas and fichierSalaries build byte
 * files with CRLF line ends: a header line, then one line per employee numbered 800000000000 plus
 * seven times its index.
 */
#include "support/db_snapshot.h"

#include <QStringList>

#include "platform/database.h"

namespace testing_support {

QString contenuBase(const QString& dbPath) {
  platform::Connection c;
  c.open(dbPath);
  QStringList tables;
  {
    platform::Recordset noms;
    noms.open(QStringLiteral("select name from sqlite_master where type = 'table' order by name"), c);
    for (noms.moveFirst(); !noms.eof(); noms.moveNext()) tables << noms.field(0).toString();
  }
  QString out;
  for (const QString& t : std::as_const(tables)) {
    out += QStringLiteral("[%1]\n").arg(t);
    platform::Recordset rs;
    rs.open(QStringLiteral("select * from \"%1\" order by rowid").arg(t), c);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      QStringList valeurs;
      for (int i = 0; i < rs.fieldNames().size(); ++i) {
        const QVariant v = rs.field(i);
        // A NULL field is written as "<nul>" so that it differs from an empty string.
        valeurs << (v.isValid() ? v.toString() : QStringLiteral("<nul>"));
      }
      out += valeurs.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
  }
  return out;
}

QByteArray fichierDas(const QByteArray& numEmp, int lignes) {
  QByteArray out = "DAS VELMORANT VER 4.0\r\n" + numEmp + ";2024;1;1 000,00;" + QByteArray::number(lignes) + ";\r\n";
  for (int i = 0; i < lignes; ++i)
    out += QByteArray::number(800000000000LL + i * 7LL) + ";BENALI" + QByteArray::number(i) +
           ";AHMED;C;15/06/1985;ALGER;12 RUE DES FLEURS;ALGER;16000;N;N;;00100200300400500607;;;MACON;25 000,50;12;"
           "M;;E;M;0550123456;a@b.dz;000000000123456;004;01234;100000000012340000;ALI;SALMI;FATIMA;0101;\r\n";
  return out;
}

QByteArray fichierSalaries(const QByteArray& numEmp, int salaries) {
  // The employer number and name are padded to 48 bytes, and the address follows them.
  QByteArray out = "VELMORANT SALARIE VER 1.0\r\n" + QByteArray(numEmp + "SARL BATIMENT DU SUD").leftJustified(48) +
                   "ZONE INDUSTRIELLE OUARGLA\r\n";
  const QByteArray suite = QByteArray("AHMED          M15/06/1985") + QByteArray("ALGER CENTRE").leftJustified(40) +
                           QByteArray("12 RUE DES FLEURS").leftJustified(40) + QByteArray("MACON").leftJustified(20) +
                           QByteArray("ALGER").leftJustified(50) + "16000NN\r\n";
  for (int i = 0; i < salaries; ++i)
    out += QByteArray::number(800000000000LL + i * 7LL) +
           QByteArray("BENALI" + QByteArray::number(i)).leftJustified(15) + suite;
  return out;
}

}  // namespace testing_support
