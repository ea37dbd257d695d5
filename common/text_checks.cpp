#include "common/text_checks.h"

#include <QRegularExpression>
#include <algorithm>

#include "common/app_title.h"
#include "common/keys.h"
#include "common/main1.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace {

bool toutDans(const QString& texte, QLatin1StringView ensemble) {
  return std::all_of(texte.begin(), texte.end(), [&](QChar c) { return ensemble.contains(c); });
}

// The rules both phone checks share once the first character is "0": the
// first one broken (3: a second digit 1 to 4 belongs to no line; 4: a fixed
// line, second digit 0, has a third digit below 5), or 0 when they hold. The
// second and third characters are both read before any rule is tried, so a
// non-digit third character fails even when the second digit alone would
// break rule 3, and even for a mobile number.
int regleTelephoneEnfreinte(const QString& telephone) {
  const int deuxieme = LireChiffre(telephone, 2);
  const int troisieme = LireChiffre(telephone, 3);
  if (deuxieme >= 1 && deuxieme <= 4) return 3;
  if (deuxieme == 0 && troisieme >= 5) return 4;
  return 0;
}

// The first e-mail rule broken (1: no "@", 2: no ".", 3: no "." among the
// last four characters), or 0 when they hold. An empty text breaks rule 3.
int regleEmailEnfreinte(const QString& email) {
  const QChar point = QLatin1Char('.');
  if (!email.isEmpty() && !email.contains(QLatin1Char('@'))) return 1;
  if (!email.isEmpty() && !email.contains(point)) return 2;
  if (!vb::Right(email, 4).contains(point)) return 3;
  return 0;
}

}  // namespace

bool Verif_Montant(const QString& texte) { return toutDans(texte, QLatin1StringView("0123456789. ,")); }

bool Verif_SansChiffre(const QString& texte) {
  // A NUL (a paste can bring one) is refused too: no file the program
  // writes may hold it. (Tested character by character, not by a search of
  // a set: the validators ask it of every name of a file.)
  return std::none_of(texte.begin(), texte.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return u == 0 || (u >= u'0' && u <= u'9') || u == u'.' || u == u',';
  });
}

QString RefusNul(std::initializer_list<TexteSaisi> textes, QString* boite) {
  for (const TexteSaisi& t : textes) {
    if (!t.texte.contains(QChar(0))) continue;
    if (boite) *boite = t.boite;
    return QStringLiteral(
               "Le champ « %1 » contient un caractère nul (NUL), qui ne peut pas être enregistré : "
               "veuillez le retirer SVP.")
        .arg(t.champ);
  }
  return {};
}

bool Verif_Telephone(const QString& telephone) {
  if (telephone.contains(QLatin1Char('_'))) {
    Avertir(QStringLiteral("Vous devez compléter le numéro de télephone SVP, ne laissez pas de caractère '_'   !"));
    return false;
  }
  if (!telephone.startsWith(QLatin1Char('0'))) {
    Avertir(QStringLiteral("le pemier chiffre doit impérativement commencer par zéro !"));
    return false;
  }
  switch (regleTelephoneEnfreinte(telephone)) {
    case 3:
      Avertir(QStringLiteral("le deuxième chiffre doit impérativement etre égal à zéro pour les lignes fixe "));
      return false;
    case 4:
      Avertir(QStringLiteral("le deuxième chiffre ne doit pas etre égal à zéro pour les lignes mobile "));
      return false;
    default:
      return true;
  }
}

bool Telephone_Valide(const QString& telephone) {
  if (telephone.size() != 10 || !telephone.startsWith(QLatin1Char('0'))) return false;
  return regleTelephoneEnfreinte(telephone) == 0;
}

bool Verif_Email(const QString& email) {
  switch (regleEmailEnfreinte(email)) {
    case 1:
      Avertir(QStringLiteral("EMail incorrecte, manque du caractère '@' !!"));
      return false;
    case 2:
    case 3:
      Avertir(QStringLiteral("Adresse Mail incorrecte , manque du caractère '.' !!"));
      return false;
    default:
      return true;
  }
}

bool Email_Valide(const QString& email) { return !email.isEmpty() && regleEmailEnfreinte(email) == 0; }

QString Completer_Espaces(QString& texte) {
  if (texte.size() >= 5 && texte.size() <= 9) texte = texte.leftJustified(10, QLatin1Char(' '));
  return texte;
}

QString Completer_Zeros(const QString& texte, int largeur) { return texte.rightJustified(largeur, QLatin1Char('0')); }

QString Completer_Zeros3(const QString& texte) {
  if (texte.isEmpty() || texte.size() > 3) return QString();
  return texte.rightJustified(3, QLatin1Char('0'));
}

QString Completer_Zeros15(const QString& texte, int /*largeur*/) {
  if (texte.size() >= 15) return QString();
  return texte.rightJustified(15, QLatin1Char('0'));
}

QString Completer_Tirets(const QString& texte, int /*largeur*/) {
  if (texte.size() < 8 || texte.size() > 17) return QString();
  return texte.leftJustified(18, QLatin1Char('_'));
}

QString Double_Apostrophes(QString& texte) {
  if (vb::Trim(texte).isEmpty()) return texte;
  static const QRegularExpression suite(QStringLiteral("'+"));
  texte.replace(suite, QStringLiteral("''"));
  return texte;
}
