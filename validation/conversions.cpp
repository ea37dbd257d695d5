#include "validation/conversions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "platform/vb_values.h"

namespace validation {

namespace {

bool chiffre(QChar c) { return c >= u'0' && c <= u'9'; }
bool ignore(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Reads sign, digits, one point and an exponent from `texte` at `i`, into an
// ASCII buffer; blanks are skipped when `sauterBlancs`. Stops at the first
// character that cannot continue the number.
struct Lecture {
  std::array<char, 400> tampon;  // filled up to n
  int n = 0;
  bool chiffres = false;
  bool plein = false;
  void mettre(char c) {
    if (n < int(tampon.size()) - 1) tampon[n++] = c;
    else plein = true;
  }
};

qsizetype lire(QStringView texte, qsizetype i, bool sauterBlancs, Lecture& l) {
  auto sauter = [&] {
    if (sauterBlancs)
      while (i < texte.size() && ignore(texte[i])) ++i;
  };
  sauter();
  if (i < texte.size() && (texte[i] == u'+' || texte[i] == u'-')) l.mettre(char(texte[i++].unicode()));
  bool point = false;
  for (;;) {
    sauter();
    if (i >= texte.size()) break;
    const QChar c = texte[i];
    if (chiffre(c)) {
      l.mettre(char(c.unicode()));
      l.chiffres = true;
    } else if (c == u'.' && !point) {
      point = true;
      l.mettre('.');
    } else {
      break;
    }
    ++i;
  }
  if (!l.chiffres) return i;
  // An exponent counts only when digits follow it.
  qsizetype j = i;
  auto sauterJ = [&] {
    if (sauterBlancs)
      while (j < texte.size() && ignore(texte[j])) ++j;
  };
  if (j < texte.size() && (texte[j] == u'e' || texte[j] == u'E')) {
    ++j;
    sauterJ();
    Lecture e;
    e.mettre('e');
    if (j < texte.size() && (texte[j] == u'+' || texte[j] == u'-')) e.mettre(char(texte[j++].unicode()));
    bool chiffresExposant = false;
    for (;;) {
      sauterJ();
      if (j >= texte.size() || !chiffre(texte[j])) break;
      e.mettre(char(texte[j++].unicode()));
      chiffresExposant = true;
    }
    if (chiffresExposant) {
      for (int k = 0; k < e.n; ++k) l.mettre(e.tampon[k]);
      i = j;
    }
  }
  return i;
}

// The number in the buffer, read the same under every C locale (the program
// runs under the user's, where strtod would want a comma). Infinite when it
// is beyond a double.
double nombre(const Lecture& l) {
  const char* debut = l.tampon.data();
  if (*debut == '+') ++debut;
  double v = 0;
  const auto r = std::from_chars(debut, l.tampon.data() + l.n, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large (or too small: then 0, as a double reads it).
    bool grand = false;
    for (const char* p = debut; p < l.tampon.data() + l.n && *p != 'e' && *p != 'E'; ++p)
      if (*p >= '1' && *p <= '9') grand = true;
    const char* e = std::find_if(debut, l.tampon.data() + l.n, [](char c) { return c == 'e' || c == 'E'; });
    const bool exposantNegatif = e + 1 < l.tampon.data() + l.n && e[1] == '-';
    if (!grand || exposantNegatif) return 0;
    return *debut == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  return v;
}

double versDouble(const Lecture& l) {
  if (!l.chiffres || l.plein) return 0;
  const double v = nombre(l);
  return std::isfinite(v) ? v : 0;
}


}  // namespace

double valeurEnTete(QStringView texte) { return valeurEnTete(texte, nullptr); }

// A text of 1 to 18 digits and nothing else (most fields of a line): its
// value. The digits make an exact 64-bit integer; its one rounding to a
// double is the nearest, as from_chars gives it.
std::optional<double> entierSimple(QStringView t) {
  if (t.isEmpty() || t.size() > 18) return std::nullopt;
  qint64 v = 0;
  for (QChar c : t) {
    if (!chiffre(c)) return std::nullopt;
    v = v * 10 + (c.unicode() - u'0');
  }
  return double(v);
}

// A text of digits with one "." among them, 15 digits at most (the amounts
// of a line): its value. The digits make an integer a double holds exactly,
// divided once by an exact power of ten: the one rounding is the nearest
// double, as from_chars gives it.
std::optional<double> decimalCourt(QStringView t) {
  static constexpr double kPuissances[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (t.size() < 2 || t.size() > 16) return std::nullopt;
  qint64 v = 0;
  qsizetype point = -1;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (chiffre(c))
      v = v * 10 + (c.unicode() - u'0');
    else if (c == u'.' && point < 0)
      point = i;
    else
      return std::nullopt;
  }
  if (point < 0) return std::nullopt;
  return double(v) / kPuissances[t.size() - 1 - point];
}

double valeurEnTete(QStringView texte, bool* horsLimites) {
  if (auto v = entierSimple(texte); v || (v = decimalCourt(texte))) {
    if (horsLimites) *horsLimites = false;
    return *v;
  }
  Lecture l;
  lire(texte, 0, true, l);
  const double v = l.chiffres && !l.plein ? nombre(l) : 0;
  if (horsLimites) *horsLimites = l.plein || !std::isfinite(v);
  return versDouble(l);
}

std::optional<double> lireNombre(QStringView texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte[debut] == u' ') ++debut;
  while (fin > debut && texte[fin - 1] == u' ') --fin;
  const QStringView t = texte.sliced(debut, fin - debut);
  if (t.isEmpty()) return std::nullopt;
  if (const auto v = entierSimple(t)) return v;
  if (const auto v = decimalCourt(t)) return v;
  Lecture l;
  const qsizetype lu = lire(t, 0, false, l);
  if (lu != t.size() || !l.chiffres || l.plein) return std::nullopt;
  const double v = nombre(l);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

bool decimalSimple(QStringView texte) {
  qsizetype i = 0;
  if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) ++i;
  qsizetype avant = 0;
  while (i < texte.size() && chiffre(texte[i])) ++i, ++avant;
  if (i == texte.size()) return avant > 0;
  if (texte[i] != u'.' && texte[i] != u',') return false;
  ++i;
  qsizetype apres = 0;
  while (i < texte.size() && chiffre(texte[i])) ++i, ++apres;
  return i == texte.size() && avant + apres > 0;
}

std::optional<QDate> lireDateSouple(QStringView texte) {
  int groupes[3] = {0, 0, 0};
  int longueurs[3] = {0, 0, 0};
  int g = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (chiffre(c)) {
      if (longueurs[g] >= 4) return std::nullopt;
      groupes[g] = groupes[g] * 10 + (c.unicode() - u'0');
      ++longueurs[g];
    } else if ((c == u'/' || c == u'-' || c == u'.') && longueurs[g] > 0 && g < 2) {
      ++g;
    } else {
      return std::nullopt;
    }
  }
  if (g != 2 || longueurs[2] == 0) return std::nullopt;
  auto annee = [](int valeur, int longueur) {
    if (longueur <= 2) return valeur < 30 ? 2000 + valeur : 1900 + valeur;
    return valeur;
  };
  auto date = [](int a, int m, int j) -> std::optional<QDate> {
    if (a < 100 || !QDate::isValid(a, m, j)) return std::nullopt;
    return QDate(a, m, j);
  };
  if (longueurs[0] == 4) {
    if (longueurs[1] > 2 || longueurs[2] > 2) return std::nullopt;
    return date(groupes[0], groupes[1], groupes[2]);
  }
  if (longueurs[0] > 2 || longueurs[1] > 2 || longueurs[2] == 3) return std::nullopt;
  const int a = annee(groupes[2], longueurs[2]);
  if (auto d = date(a, groupes[1], groupes[0])) return d;
  return date(a, groupes[0], groupes[1]);
}

std::optional<double> montantLigne(QStringView texte) {
  qsizetype point = -1;
  for (qsizetype i = 0; i < texte.size() && point < 0; ++i)
    if (texte[i] == u'.' || texte[i] == u',') point = i;
  if (point < 0) return valeurEnTete(texte);
  int centimes = 0;
  for (qsizetype i = point + 1; i <= point + 2; ++i) {
    centimes *= 10;
    if (i >= texte.size()) continue;
    if (!chiffre(texte[i])) return std::nullopt;
    centimes += texte[i].digitValue();
  }
  const QStringView entier = texte.first(point);
  const double partie = valeurEnTete(entier);
  return entier.startsWith(u'-') ? partie - centimes / 100.0 : partie + centimes / 100.0;
}

namespace {

// The digits of a plain whole number in the buffer (a sign, at most 16
// digits, nothing else): its value; nothing otherwise.
std::optional<qint64> entierExact(const Lecture& l) {
  if (!l.chiffres || l.plein) return std::nullopt;
  int k = 0;
  const bool negatif = l.n > 0 && l.tampon[0] == '-';
  if (l.n > 0 && (l.tampon[0] == '-' || l.tampon[0] == '+')) k = 1;
  if (l.n - k > 16) return std::nullopt;
  qint64 v = 0;
  for (; k < l.n; ++k) {
    const char c = l.tampon[size_t(k)];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negatif ? -v : v;
}

// A double to the cent, halves away from 0; out of bounds beyond 10^16 units.
qint64 centimesDe(double v) {
  if (!(std::fabs(v) < 1e16)) return kCentimesHorsLimites;
  return std::llround(v * 100);
}

}  // namespace

std::optional<qint64> centimesLigne(QStringView texte) {
  qsizetype point = -1;
  for (qsizetype i = 0; i < texte.size() && point < 0; ++i)
    if (texte[i] == u'.' || texte[i] == u',') point = i;
  qint64 centimes = 0;
  if (point >= 0) {
    for (qsizetype i = point + 1; i <= point + 2; ++i) {
      centimes *= 10;
      if (i >= texte.size()) continue;
      if (!chiffre(texte[i])) return std::nullopt;
      centimes += texte[i].digitValue();
    }
  }
  const QStringView entier = point < 0 ? texte : texte.first(point);
  Lecture l;
  lire(entier, 0, true, l);
  qint64 partie = 0;
  if (const auto exact = entierExact(l)) {
    partie = *exact * 100;
  } else {
    partie = centimesDe(versDouble(l));
    if (partie == kCentimesHorsLimites) return partie;
  }
  return entier.startsWith(u'-') ? partie - centimes : partie + centimes;
}

qint64 centimesEnTete(QStringView texte) {
  Lecture l;
  lire(texte, 0, true, l);
  // A plain decimal: its whole digits exactly, its decimals rounded to the cent.
  if (l.chiffres && !l.plein) {
    const char* p = l.tampon.data();
    const char* const fin = p + l.n;
    const bool negatif = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    qint64 entier = 0;
    int chiffres = 0;
    for (; p < fin && *p >= '0' && *p <= '9'; ++p, ++chiffres)
      if (chiffres < 16) entier = entier * 10 + (*p - '0');
    if (chiffres <= 16 && (p == fin || *p == '.')) {
      if (p < fin) ++p;
      qint64 c = 0;
      int n = 0;
      bool arrondir = false;
      for (; p < fin && *p >= '0' && *p <= '9'; ++p, ++n) {
        if (n < 2)
          c = c * 10 + (*p - '0');
        else if (n == 2)
          arrondir = *p >= '5';
      }
      if (p == fin) {
        for (; n < 2; ++n) c *= 10;
        const qint64 v = entier * 100 + c + (arrondir ? 1 : 0);
        return negatif ? -v : v;
      }
    }
  }
  return centimesDe(valeurEnTete(texte));
}

void SommeCentimes::ajouter(qint64 montant) {
  if (horsLimites) return;
  qint64 r = 0;
  if (montant == kCentimesHorsLimites || __builtin_add_overflow(centimes, montant, &r)) {
    horsLimites = true;
    return;
  }
  centimes = r;
}

QString texteCentimes(qint64 centimes) {
  const bool negatif = centimes < 0;
  const quint64 a = negatif ? quint64(0) - quint64(centimes) : quint64(centimes);
  QString t = QString::number(a / 100);
  if (const quint64 c = a % 100; c != 0) {
    t += platform::vb::decimalSeparator();
    t += QChar(u'0' + int(c / 10));
    if (c % 10 != 0) t += QChar(u'0' + int(c % 10));
  }
  return negatif ? u'-' + t : t;
}

std::optional<double> nombreLocal(const QString& texte) {
  if (!texte.isEmpty() && texte.size() <= 15) {
    double v = 0;
    bool chiffres = true;
    for (QChar c : texte) {
      if (!chiffre(c)) {
        chiffres = false;
        break;
      }
      v = v * 10 + c.digitValue();
    }
    if (chiffres) return v;
  }
  if (!platform::vb::IsNumeric(texte)) return std::nullopt;
  return platform::vb::CDbl(texte);
}

bool seulementParmi(QStringView texte, QStringView permis) {
  return std::all_of(texte.begin(), texte.end(), [permis](QChar c) { return permis.contains(c); });
}

QString avecSepDecimal(QString montant) {
  const QChar sep = platform::vb::decimalSeparator();
  return montant.replace(sep == u',' ? QChar(u'.') : QChar(u','), sep);
}

std::optional<qint64> dixMilliemes(const QString& texte) {
  // Tested first: most fields that are no number fail here, cheaply.
  if (!platform::vb::IsNumeric(texte)) return std::nullopt;
  return platform::vb::CCurTenThousandths(texte);
}

std::optional<qint64> dixMilliemesExacts(const QString& texte) {
  const QChar sep = platform::vb::decimalSeparator();
  qsizetype i = 0;
  const qsizetype n = texte.size();
  const bool negatif = n > 0 && texte[0] == u'-';
  if (n > 0 && (texte[0] == u'-' || texte[0] == u'+')) ++i;
  qint64 entier = 0;
  int chiffresAvant = 0;
  while (i < n && chiffre(texte[i]) && chiffresAvant <= 14)
    entier = entier * 10 + texte[i++].digitValue(), ++chiffresAvant;
  qint64 decimales = 0;
  int chiffresApres = 0;
  if (i < n && texte[i] == sep) {
    ++i;
    while (i < n && chiffre(texte[i]) && chiffresApres < 5)
      decimales = decimales * 10 + texte[i++].digitValue(), ++chiffresApres;
  }
  if (i != n || chiffresAvant > 14 || chiffresApres > 4 || chiffresAvant + chiffresApres == 0)
    return dixMilliemes(texte);
  for (int k = chiffresApres; k < 4; ++k) decimales *= 10;
  const qint64 v = entier * 10000 + decimales;
  return negatif ? -v : v;
}

std::optional<qint64> dixMilliemes(double valeur) { return platform::vb::CCurTenThousandths(valeur); }

void majusculesEnPlace(QString& texte) {
  // Most characters are ASCII: no table look-up for them.
  const auto haut = [](QChar c) {
    return c.unicode() < 0x80 ? (c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c) : c.toUpper();
  };
  // Most fields are upper case already: the text is written (and made its
  // own) only from its first character that changes.
  const QChar* lu = texte.constData();
  const qsizetype n = texte.size();
  qsizetype i = 0;
  while (i < n && haut(lu[i]) == lu[i]) ++i;
  if (i == n) return;
  QChar* ecrit = texte.data();
  for (; i < n; ++i) ecrit[i] = haut(ecrit[i]);
}

QString texteNombre(double valeur) { return platform::vb::CStr(valeur); }

}  // namespace validation
