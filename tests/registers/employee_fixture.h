#pragma once
// Values of a national employee that every identity check accepts, and a few
// account numbers built with the program's own key routines.
#include <QDate>
#include <QString>

#include "common/keys.h"
#include "registers/employee_checks.h"

namespace employee_fixture {

// A 10-digit number for a birth year (its last two digits) and a birth
// certificate number (its last four digits in places 3 to 6).
inline QString numeroSS(int annee, const QString& acte = QStringLiteral("01234")) {
  return QString::number(annee % 100).rightJustified(2, QLatin1Char('0')) + acte.right(4) + QStringLiteral("5678");
}

// A bank account (RIB) or a RIP: the prefix then a key making digits 4 to 20
// leave remainder 0 modulo 97.
inline QString compteModulo97(const QString& prefixe18) {
  for (int k = 0; k < 100; ++k) {
    const QString c = prefixe18 + QString::number(k).rightJustified(2, QLatin1Char('0'));
    if (Reste_97(c.mid(3, 17)) == QStringLiteral("0")) return c;
  }
  return {};
}
inline QString ribValide() { return compteModulo97(QStringLiteral("123456780000000012")); }
inline QString ripValide() { return compteModulo97(QStringLiteral("007999990000000012")); }
inline QString ccpValide(const QString& sansCle = QStringLiteral("1234567")) {
  QString copie = sansCle;
  return sansCle + Cle_CCP(copie);
}

inline const QString kFonction = QStringLiteral("MACON") + QString(99, QLatin1Char(' ')) + QStringLiteral("0002");

inline EmployeeInput national(int annee = 1985) {
  EmployeeInput s;
  s.numSS = numeroSS(annee);
  s.cle = Cle_SS(s.numSS);
  s.dateNaiss = QStringLiteral("15/06/%1").arg(annee);
  s.sf = QStringLiteral("M");
  s.sexe = 0;
  s.nationalite = kNationaliteNationale;
  s.commune = QStringLiteral("1601   ALGER CENTRE");
  s.acteNaiss = QStringLiteral("01234");
  s.nin = QStringLiteral("123456789") + QStringLiteral("01234") + QStringLiteral("5678");
  s.fonction = kFonction;
  s.nom = QStringLiteral("BENALI");
  s.prenom = QStringLiteral("AHMED");
  s.prenomPere = QStringLiteral("MOHAMED");
  s.nomMere = QStringLiteral("KACI");
  s.prenomMere = QStringLiteral("FATMA");
  s.adresse = QStringLiteral("12 RUE DES FLEURS ALGER");
  s.ville = QStringLiteral("ALGER");
  s.codePostal = QStringLiteral("16000");
  s.telephone = QStringLiteral("0555123456");
  s.cin = QStringLiteral("123");
  s.ccp = QString();
  s.banque = ribValide();
  return s;
}

// A foreign employee born in the given year: no birth certificate, no NIN.
inline EmployeeInput etranger(int annee = 1985) {
  EmployeeInput s = national(annee);
  s.etranger = true;
  s.nationalite = 11;
  s.commune.clear();
  s.acteNaiss = QStringLiteral("00000");
  s.nin = QString(18, QLatin1Char('0'));
  s.numSS = QString::number(annee % 100).rightJustified(2, QLatin1Char('0')) + QStringLiteral("98765432");
  s.cle = Cle_SS(s.numSS);
  return s;
}

}  // namespace employee_fixture
