/*
 * Inserts rows into the employer, CI header and CI line tables through a platform::Connection,
 * with defaults that make one consistent declaration. Entete and Ligne each hold the values of one
 * row, and entete() and ligne() bind them by position. Callers copy a default, change a field or
 * two, then insert it. The default header declares 3000.5 for 2 employees and stores those same
 * figures as its computed totals.
 */
#pragma once
// Rows of the CI tables (and the employers and employees they name) written
// straight into a database, for the CI tests and benchmarks.
#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/database.h"

namespace ci_fixture {

// tel is a QVariant, so a caller can insert a null telephone; the other texts are fixed.
inline void employeur(platform::Connection& cnx, const QString& num = QStringLiteral("12345678"),
                      const QVariant& tel = QStringLiteral("021000000")) {
  cnx.execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?, ?, ?, ?, ?)"),
              {num, QStringLiteral("SARL BATIR"), QStringLiteral("ZONE INDUSTRIELLE ROUIBA"), tel,
               QStringLiteral("a@b.dz")});
}

// A header whose computed totals match its declared ones.
struct Entete {
  QString reference = QStringLiteral("123456780000000001");
  QString employeur = QStringLiteral("12345678");
  QDate arret = QDate(2009, 1, 5);
  QDate reprise = QDate(2009, 1, 8);
  int effectif = 2;
  double montant = 3000.5;
  QVariant sommeCalculee = 3000.5;
  QVariant nombreCalcule = 2;
  double chargePat = 780.13;
  double chargeCp = 366.36;
  double chargeCi = 11.25;
  QVariant heures = 40;
  QVariant compte = QStringLiteral("00100123000001234577");
  QVariant libelleAgence = QStringLiteral("AGENCE CENTRE");
  QVariant telephone = QStringLiteral("021000000");
};

inline void entete(platform::Connection& cnx, const Entete& e) {
  // There is no column list, so the fifteen values must follow Entete_CI's column order, which
  // puts the computed count after the three charges. Dates go in as ISO text.
  cnx.execute(QStringLiteral("insert into Entete_CI values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {e.reference, e.employeur, e.arret.toString(Qt::ISODate), e.reprise.toString(Qt::ISODate), e.effectif,
               e.montant, e.sommeCalculee, e.chargePat, e.chargeCp, e.chargeCi, e.nombreCalcule, e.heures, e.compte,
               e.libelleAgence, e.telephone});
}

struct Ligne {
  QString reference = QStringLiteral("123456780000000001");
  QString numero = QStringLiteral("850123567812");
  int cpt = 1;
  QDate embauche = QDate(2005, 3, 1);
  QDate arret = QDate(2009, 1, 5);
  QDate reprise = QDate(2009, 1, 8);
  int heures = 24;
  double salaire = 150;
  double indemnite = 2700;
};

inline void ligne(platform::Connection& cnx, const Ligne& l) {
  // Nine values in Detail_CI's column order; the default line carries the default header's
  // reference and dates.
  cnx.execute(QStringLiteral("insert into Detail_CI values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {l.reference, l.numero, l.cpt, l.embauche.toString(Qt::ISODate), l.arret.toString(Qt::ISODate),
               l.reprise.toString(Qt::ISODate), l.heures, l.salaire, l.indemnite});
}

// The first value is converted with QVariant::toInt, so a result that is not a number gives 0.
inline int compter(platform::Connection& cnx, const QString& sql, const QVariantList& params = {}) {
  return cnx.scalar(sql, params).toInt();
}

}  // namespace ci_fixture
