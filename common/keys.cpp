#include "common/keys.h"

#include <algorithm>
#include <exception>

#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace {

bool estChiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

int LireChiffre(const QString& texte, int position) {
  if (position < 1 || position > texte.size() || !estChiffre(texte.at(position - 1)))
    throw platform::VbError(platform::err::TypeMismatch, QStringLiteral("Incompatibilité de type"));
  return texte.at(position - 1).digitValue();
}

bool QueDesChiffres(const QString& texte) {
  return !texte.isEmpty() && std::all_of(texte.begin(), texte.end(), estChiffre);
}

QString Cle_SS(const QString& numero) {
  int somme = 0;
  for (int position = 1; position <= numero.size(); ++position)
    somme += (position % 2 == 1 ? 2 : 1) * LireChiffre(numero, position);
  const int cle = 99 - somme;
  // Below 10 (negative keys included) the key gets a "0" in front.
  return cle < 10 ? QStringLiteral("0") + QString::number(cle) : QString::number(cle);
}

QString Cle_CCP(QString& numero) {
  numero.remove(QLatin1Char(' '));
  if (numero.isEmpty()) return QString();
  if (numero.size() < 8) numero = QString(8 - numero.size(), QLatin1Char('0')) + numero;
  // Positions 8 down to 1 weigh 4 up to 11; later characters are not read.
  int somme = 0;
  for (int position = 8; position >= 1; --position) somme += LireChiffre(numero, position) * (12 - position);
  return vb::Right(QString::number(somme), 2);
}

QString Reste_97(const QString& chiffres) {
  // Digits only (every account that can pass): the same remainder, read
  // straight from the first 17 digits.
  if (QueDesChiffres(chiffres)) {
    if (std::all_of(chiffres.begin(), chiffres.end(), [](QChar c) { return c == QLatin1Char('0'); }))
      return QStringLiteral("-1");
    int reste = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(chiffres.size(), 17); ++i)
      reste = (reste * 10 + chiffres.at(i).digitValue()) % 97;
    return QString::number(reste);
  }
  if (vb::Val(chiffres) == 0) return QStringLiteral("-1");
  try {
    // Three pieces of at most 8 digits each, so that every step fits a 32-bit
    // number: digits 1-8, then the remainder followed by digits 9-14, then the
    // remainder followed by digits 15-17.
    qint32 reste = vb::CLng(vb::Mid(chiffres, 1, 8)) % 97;
    reste = vb::CLng(QString::number(reste) + vb::Mid(chiffres, 9, 6)) % 97;
    reste = vb::CLng(QString::number(reste) + vb::Mid(chiffres, 15, 3)) % 97;
    return QString::number(reste);
  } catch (const std::exception&) {
    return QStringLiteral("-1");
  }
}

namespace {

// Verif_CompteCCP of an account of 1 to 20 digits, without the conversions
// a text in any other form needs: the same verdict and the same leading
// zeros removed.
bool compteCcpEnChiffres(QString& compte) {
  qsizetype zeros = 0;
  while (zeros < compte.size() && compte.at(zeros) == QLatin1Char('0')) ++zeros;
  if (zeros == compte.size()) return false;  // reads as 0
  if (compte.size() < 20 && zeros > 0) compte.remove(0, zeros);
  const qsizetype n = compte.size();
  if (n < 5) return false;
  if (n == 20)
    return compte.startsWith(QStringLiteral("007")) && Reste_97(vb::Mid(compte, 4, 17)) == QStringLiteral("0");
  // Cle_CCP of the account less its last two digits: zero-filled to 8 on the
  // left, positions 8 down to 1 weigh 4 up to 11; its last two digits (a
  // one-digit key never matches two digits).
  const qsizetype numero = n - 2;
  int somme = 0;
  for (int position = 1; position <= 8; ++position) {
    const qsizetype i = numero < 8 ? position - 1 - (8 - numero) : position - 1;
    if (i >= 0) somme += (compte.at(i).unicode() - u'0') * (12 - position);
  }
  if (somme < 10) return false;
  return compte.at(n - 2).unicode() - u'0' == (somme / 10) % 10 && compte.at(n - 1).unicode() - u'0' == somme % 10;
}

}  // namespace

bool Verif_CompteCCP(QString& compte) {
  if (compte.size() <= 20 && QueDesChiffres(compte)) return compteCcpEnChiffres(compte);
  if (vb::Val(compte) == 0) return false;

  // Below 20 characters the leading zeros go, in the caller's text too; a
  // 20-character account keeps them (a RIP begins "00").
  const QString t = vb::Trim(compte);
  if (t.size() < 20) {
    qsizetype zeros = 0;
    while (zeros < t.size() && t.at(zeros) == QLatin1Char('0')) ++zeros;
    // The first significant character must be a digit: "+", "." or a blank
    // there makes the account invalid (and it is left as it was).
    if (zeros == t.size() || !estChiffre(t.at(zeros))) return false;
    if (zeros > 0) compte = t.mid(zeros);
  }

  const QString u = vb::Trim(compte);
  if (u.size() < 5 || u.size() > 20 || !vb::IsNumeric(compte)) return false;

  if (u.size() == 20) return u.startsWith(QStringLiteral("007")) && Reste_97(vb::Mid(u, 4, 17)) == QStringLiteral("0");

  QString numero = vb::Left(u, u.size() - 2);
  try {
    return vb::Right(u, 2) == Cle_CCP(numero);
  } catch (const platform::VbError&) {
    // A sign, a separator or a blank among the digits: not an account.
    return false;
  }
}

bool Verif_CompteBanque(const QString& compte) {
  if (vb::Val(compte) == 0 || compte.size() != 20) return false;
  if (Reste_97(vb::Mid(compte, 4, 17)) != QStringLiteral("0")) return false;
  return !compte.startsWith(QStringLiteral("007"));
}
