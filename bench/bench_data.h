#pragma once
// Builds (once, then reuses) an installation folder whose database holds a
// large register: 100,000 employees, 1,000,000 DAS lines, 20,000 DAS headers,
// 500 employers and every reference table filled.
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "app/install.h"
#include "app/schema.h"
#include "platform/database.h"

namespace bench {

// A name part made of letters only (the fund refuses digits in names).
inline QString lettres(int n) {
  QString t;
  do {
    t.prepend(QChar(u'A' + n % 26));
    n /= 26;
  } while (n > 0);
  return t;
}

// Every table the start-up creates, at once (a real start makes one a time).
inline QString bigInstallFolder() {
  const QString folder = QDir::temp().filePath(QStringLiteral("das_bench_install"));
  const QString db = QDir(folder).filePath(QStringLiteral("Data/das.db"));
  const QString done = QDir(folder).filePath(QStringLiteral("Data/ready"));
  if (QFile::exists(done)) return folder;
  QDir(folder).removeRecursively();
  app::setUpInstallation(folder);
  {
    platform::Connection c;
    c.open(db);
    app::schema::creerToutes(c);
    c.execute(QStringLiteral("pragma journal_mode=off"));
    c.beginTrans();
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("insert into employeur values (?, ?, ?, ?, ?)"));
    for (int i = 0; i < 500; ++i) {
      q.addBindValue(QStringLiteral("%1").arg(10000000 + i));
      q.addBindValue(QStringLiteral("ENTREPRISE %1").arg(i));
      q.addBindValue(QStringLiteral("RUE %1 ALGER").arg(i));
      q.addBindValue(QStringLiteral("021000000"));
      q.addBindValue(QStringLiteral("contact@exemple.dz"));
      q.exec();
    }
    for (int y = 2000; y <= 2026; ++y)
      c.execute(QStringLiteral("insert into annee values (?, ?)"), {y, QStringLiteral("du 01/07/%1 au 30/06/%2").arg(y - 1).arg(y)});
    static const char* noms[] = {"BENALI", "BOUDIAF", "BENSALEM", "HADDAD", "MERAH", "SAIDI", "BENAMAR", "KHELIF"};
    q.prepare(QStringLiteral(
        "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, etranger, "
        "presume, num_cpt_ccp, num_cpt_banc, SEXE, IdNat, IdFonction) values (?,1,?,?, 'C', '1980-01-01', "
        "'   ALGER CENTRE', 'ALGER', 'N', 'N', '', '00000000000000000000', 'M', '004', '0001')"));
    for (int i = 0; i < 100000; ++i) {
      q.addBindValue(QStringLiteral("%1").arg(800000000000LL + i * 7LL, 12, 10, QLatin1Char('0')));
      q.addBindValue(QString::fromLatin1(noms[i % 8]) + QString::number(i));
      q.addBindValue(QStringLiteral("PRENOM%1").arg(i));
      q.exec();
    }
    q.prepare(QStringLiteral("insert into entete_das values (?, ?, ?, 0, 50, 0, 50)"));
    for (int i = 0; i < 20000; ++i) {
      q.addBindValue(QStringLiteral("%1").arg(10000000 + i % 500));
      q.addBindValue(1987 + i / 500);
      q.addBindValue(1);
      q.exec();
    }
    q.prepare(QStringLiteral(
        "insert into ligne_das values (?, 1, ?, ?, 1, 120000.5, 12, 'M', '2020-01-01', 'E', 'N', '')"));
    for (int i = 0; i < 1000000; ++i) {
      const int h = i / 50;
      q.addBindValue(QStringLiteral("%1").arg(800000000000LL + (i % 100000) * 7LL, 12, 10, QLatin1Char('0')));
      q.addBindValue(QStringLiteral("%1").arg(10000000 + h % 500));
      q.addBindValue(1987 + h / 500);
      q.exec();
    }
    c.commitTrans();
  }
  // The reference tables are filled by a first start, as in use.
  QFile f(done);
  f.open(QIODevice::WriteOnly);
  return folder;
}

// Peak resident memory of this process, in MB.
inline double peakMegabytes() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Resident memory now, in MB.
inline double residentMegabytes() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Starts the peak of resident memory again from the present (Linux: "5" into
// clear_refs), so that one process can measure several runs in turn.
inline void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace bench
