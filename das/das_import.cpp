#include "das/das_import.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

#include "common/importation.h"
#include "common/montant.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/statement.h"
#include "platform/text_file.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace das_import {

namespace {

const char* const kNomsEntete[kChampsEntete] = {"numéro employeur", "année de campagne", "numéro de déclaration",
                                                "total des salaires", "nombre de salariés"};

const char* const kNomsLigne[kChampsLigne] = {"numéro de sécurité sociale",
                                              "nom",
                                              "prénom",
                                              "situation familiale",
                                              "date de naissance",
                                              "lieu de naissance",
                                              "adresse",
                                              "ville",
                                              "code postal",
                                              "date présumée",
                                              "étranger",
                                              "compte CCP",
                                              "compte bancaire",
                                              "banque",
                                              "agence",
                                              "profession",
                                              "salaire annuel",
                                              "durée travaillée",
                                              "unité de durée",
                                              "date d'entrée ou de sortie",
                                              "type de mouvement",
                                              "sexe",
                                              "téléphone",
                                              "e-mail",
                                              "numéro de carte d'identité",
                                              "nationalité",
                                              "numéro d'acte de naissance",
                                              "NIN",
                                              "prénom du père",
                                              "nom de la mère",
                                              "prénom de la mère",
                                              "code métier"};

// Lengths of the columns that take detail fields 1..32 as they are (0: not
// checked: numbers, dates, the employee number cut to 12, the two fields that
// are not stored). A test holds them to the delivered schema.
constexpr int kLongueurs[kChampsLigne] = {0, 50, 50, 1, 0, 60, 80, 50, 5,  1, 1, 20, 20, 0,  0,  50,
                                          0, 0,  1,  0, 1, 1,  10, 40, 15, 3, 5, 18, 40, 40, 40, 4};

// A value that does not convert: thrown while a record is read, caught once
// with its line.
struct Refus {
  int champ;
  QString message;
};

QString sansBlancs(QStringView s) { return s.toString().remove(QLatin1Char(' ')); }

bool chiffres(QStringView t) {
  return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// An optional sign, then what `corps` accepts.
QStringView sansSigne(QStringView t) { return !t.isEmpty() && (t.front() == u'+' || t.front() == u'-') ? t.mid(1) : t; }

qint64 entier(QStringView texte, int champ, const char* nom, qint64 min, qint64 max) {
  if (!chiffres(sansSigne(texte)))
    throw Refus{champ, QStringLiteral("le champ %1 (%2) « %3 » n'est pas un nombre entier")
                           .arg(champ)
                           .arg(QString::fromUtf8(nom), texte.toString())};
  bool ok = false;
  const qint64 v = texte.toLongLong(&ok);
  if (!ok || v < min || v > max)
    throw Refus{champ, QStringLiteral("le champ %1 (%2) « %3 » dépasse la capacité permise")
                           .arg(champ)
                           .arg(QString::fromUtf8(nom), texte.toString())};
  return v;
}

qint64 entier16(const QString& texte, int champ, const char* nom) {
  return entier(texte, champ, nom, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
}

// Money is kept to the cent, within the largest amount the files and the
// sums hold (common/montant.h). decimalesEnTrop: the text has a decimal
// beyond the cent, which near the largest amount its double no longer shows.
double auCentime(double v, QStringView texte, int champ, const char* nom, bool decimalesEnTrop) {
  if (!(std::fabs(v) <= kMontantMaximal))
    throw Refus{champ, QStringLiteral("le champ %1 (%2) « %3 » dépasse le plus grand montant accepté (%4)")
                           .arg(champ)
                           .arg(QString::fromUtf8(nom), texte.toString(), TexteMontantMaximal())};
  if (decimalesEnTrop || !MontantEnCentimes(v))
    throw Refus{champ, QStringLiteral("le champ %1 (%2) « %3 » a plus de deux décimales : les montants sont gardés "
                                      "au centime")
                           .arg(champ)
                           .arg(QString::fromUtf8(nom), texte.toString())};
  return v;
}

// An amount: the blanks inside removed, "," read as ".".
double montant(QStringView texte, int champ, const char* nom) {
  QString t = sansBlancs(texte);
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  // Digits with at most one point, and at least one digit: "12", "12.", "12.5", ".5".
  const QStringView corps = sansSigne(t);
  const qsizetype point = corps.indexOf(u'.');
  const bool lu = point < 0 ? chiffres(corps)
                            : (chiffres(corps.left(point)) || point == 0) &&
                                  (chiffres(corps.mid(point + 1)) || point + 1 == corps.size()) && corps.size() > 1;
  if (!lu)
    throw Refus{champ, QStringLiteral("le champ %1 (%2) « %3 » n'est pas un montant")
                           .arg(champ)
                           .arg(QString::fromUtf8(nom), texte.toString())};
  bool decimalesEnTrop = false;
  if (point >= 0)
    for (qsizetype i = point + 3; i < corps.size(); ++i) decimalesEnTrop |= corps[i] != u'0';
  // Only ASCII digits, a sign and one point are left: read them as such (the
  // locale-aware conversion costs more than the rest of the record).
  char tampon[64];
  const qsizetype n = t.size();
  if (n >= qsizetype(sizeof tampon)) return auCentime(t.toDouble(), texte, champ, nom, decimalesEnTrop);
  for (qsizetype i = 0; i < n; ++i) tampon[i] = char(t[i].unicode());
  const char* debut = tampon[0] == '+' ? tampon + 1 : tampon;
  double v = 0;
  const auto conv = std::from_chars(debut, tampon + n, v);
  return auCentime(conv.ec == std::errc() && conv.ptr == tampon + n ? v : t.toDouble(), texte, champ, nom,
                   decimalesEnTrop);
}

QDate date(QStringView texte, int champ, const char* nom) {
  const QString t = texte.toString();
  if (auto d = platform::vb::parseDate(t)) return *d;
  throw Refus{champ, QStringLiteral("le champ %1 (%2) « %3 » n'est pas une date jour/mois/année")
                         .arg(champ)
                         .arg(QString::fromUtf8(nom), t)};
}

QString ouiNon(QStringView texte) { return texte.isEmpty() ? QStringLiteral("N") : texte.toString().toUpper(); }

QString parDefaut(QStringView texte, const char* defaut) {
  return texte.isEmpty() ? QString::fromLatin1(defaut) : texte.toString();
}

EnteteV4 lireEntete(const QStringList& c) {
  if (c[0].contains(QChar(0)))
    throw Refus{
        1, QStringLiteral("le champ 1 (%1) contient un caractère nul (NUL)").arg(QString::fromUtf8(kNomsEntete[0]))};
  EnteteV4 e;
  e.numEmp = c[0];
  e.annee = int(entier16(c[1], 2, kNomsEntete[1]));
  e.type = int(entier16(c[2], 3, kNomsEntete[2]));
  // The export writes it as the fund's check reads it: digits, above 0.
  if (!chiffres(c[2]) || e.type <= 0)
    throw Refus{3, QStringLiteral("le champ 3 (%1) « %2 » doit être un nombre de chiffres supérieur à 0 : le contrôle "
                                  "de la VELMORANT refuse le fichier de cette DAS (« %3 »)")
                       .arg(QString::fromUtf8(kNomsEntete[2]), c[2],
                            e.type == 0 ? QStringLiteral("Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!")
                                        : QStringLiteral("Numéro DAS Non Numérique ou Négatif!!!"))};
  e.sumAnnuel = montant(c[3], 4, kNomsEntete[3]);
  e.totalSalarie = int(entier16(c[4], 5, kNomsEntete[4]));
  return e;
}

// A text that holds no NUL and fits its column (as stored: after the defaults
// and the upper-casing, which do not change its length).
void verifierTexte(const QStringView* c, int i) {
  const QStringView t = c[i];
  if (t.contains(QChar(0)))
    throw Refus{i + 1, QStringLiteral("le champ %1 (%2) contient un caractère nul (NUL)")
                           .arg(i + 1)
                           .arg(QString::fromUtf8(kNomsLigne[i]))};
  if (kLongueurs[i] > 0 && t.size() > kLongueurs[i])
    throw Refus{i + 1, QStringLiteral("le champ %1 (%2) compte %3 caractères, plus que les %4 de sa colonne")
                           .arg(i + 1)
                           .arg(QString::fromUtf8(kNomsLigne[i]))
                           .arg(t.size())
                           .arg(kLongueurs[i])};
}

// Checks a detail record cut into its fields; fills *l when l is given (the
// checking reading has no use for the texts).
void lireLigne(const QStringView* c, int numero, LigneV4* l) {
  for (int i = 0; i < kChampsLigne; ++i) verifierTexte(c, i);
  const QDate naissance = date(c[4], 5, kNomsLigne[4]);
  const double salaire = montant(c[16], 17, kNomsLigne[16]);
  const qint64 duree = entier(sansBlancs(c[17]), 18, kNomsLigne[17], std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max());
  const QDate entreeSortie = c[19].isEmpty() ? QDate() : date(c[19], 20, kNomsLigne[19]);
  if (!l) return;
  l->ligne = numero;
  l->numSalarie = c[0].isEmpty() ? QStringLiteral("000000000000") : c[0].left(12).toString();
  l->nom = c[1].toString();
  l->prenom = c[2].toString();
  l->sf = c[3].toString();
  l->dateNaiss = naissance;
  l->lieuNaiss = c[5].toString();
  l->adresse = c[6].toString();
  l->ville = c[7].toString();
  l->cPostal = c[8].toString();
  l->presume = ouiNon(c[9]);
  l->etranger = ouiNon(c[10]);
  l->numCptCcp = c[11].toString();
  l->numCptBanc = c[12].toString();
  // Fields 14 and 15 (bank, agency) are read and not used.
  l->profes = c[15].toString();
  l->salAnnuel = salaire;
  l->nbjTravail = qint32(duree);
  l->typeDure = c[18].toString();
  l->dateEs = entreeSortie;
  l->typeDateEs = parDefaut(c[20], "E");
  l->sexe = parDefaut(c[21], "M");
  l->telephone = c[22].toString();
  l->email = c[23].toString();
  l->cinNumber = c[24].toString();
  l->idNat = c[25].toString();
  l->numActeNaiss = c[26].toString();
  l->nin = c[27].toString();
  l->prenomPere = c[28].toString();
  l->nomMere = c[29].toString();
  l->prenomMere = c[30].toString();
  l->idFonction = c[31].toString();
}

// The fields of a record as views into it, each trimmed of blanks; false
// when it holds fewer separators.
bool couperVues(QStringView enregistrement, int champs, QStringView* out) {
  const QChar* const texte = enregistrement.data();
  const qsizetype fin = enregistrement.size();
  qsizetype debut = 0;
  for (int n = 0; n < champs; ++n) {
    qsizetype sep = debut;
    while (sep < fin && texte[sep] != u';') ++sep;
    if (sep >= fin) return false;
    // Blanks trimmed as Trim does (spaces only).
    qsizetype a = debut, b = sep;
    while (a < b && texte[a] == u' ') ++a;
    while (b > a && texte[b - 1] == u' ') --b;
    out[n] = QStringView(texte + a, b - a);
    debut = sep + 1;
  }
  return true;
}

// Whether the lines seen so far are valid UTF-8, and the line of the first
// multi-byte sequence: a file that is valid UTF-8 and holds one was saved in
// UTF-8, and read as Windows-1252 its accented letters would come out garbled.
// A sequence never holds a line end, so lines can be judged one by one.
struct SuiviUtf8 {
  bool valide = true;
  int premiere = 0;

  void ligne(const QByteArray& b, int numero) {
    if (!valide) return;
    for (qsizetype i = 0; i < b.size();) {
      const auto c = static_cast<unsigned char>(b[i]);
      if (c < 0x80) {
        ++i;
        continue;
      }
      const int suite = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : -1;
      if (suite < 0) {
        valide = false;
        return;
      }
      for (int k = 1; k <= suite; ++k)
        if (i + k >= b.size() || (static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80) {
          valide = false;
          return;
        }
      if (!premiere) premiere = numero;
      i += suite + 1;
    }
  }
};

QString texteErreur(int ligne, const QString& quoi) { return QStringLiteral("Ligne %1 : %2.").arg(ligne).arg(quoi); }

}  // namespace

std::optional<QStringList> couper(const QString& enregistrement, int champs) {
  QVarLengthArray<QStringView, kChampsLigne> vues(champs);
  if (!couperVues(enregistrement, champs, vues.data())) return std::nullopt;
  QStringList out;
  out.reserve(champs);
  for (QStringView v : vues) out << v.toString();
  return out;
}

int longueurColonne(int champ) { return champ >= 1 && champ <= kChampsLigne ? kLongueurs[champ - 1] : 0; }

FichierV4 parcourir(platform::TextReader& lecteur, const std::function<void(const LigneV4&)>& surLigne,
                    const std::function<void(int)>& surLue) {
  FichierV4 f;
  const QString enUtf8 = QStringLiteral("le fichier est enregistré en UTF-8 ; il doit être en Windows-1252 (ANSI)");
  QByteArray brut;
  if (!lecteur.readRawLine(brut)) {
    if (lecteur.failed()) f.erreur = ErreurV4{1, 0, lecteur.errorString()};
    return f;
  }
  if (brut.startsWith("\xEF\xBB\xBF")) {
    f.erreur = ErreurV4{1, 0, texteErreur(1, enUtf8)};
    return f;
  }
  f.magique = platform::decodeWindows1252(brut) == kLigneMagique;
  if (!f.magique) return f;

  SuiviUtf8 utf8;
  utf8.ligne(brut, 1);
  std::optional<ErreurV4> faute;
  auto refuser = [&faute](int ligne, int champ, const QString& quoi) {
    faute = ErreurV4{ligne, champ, texteErreur(ligne, quoi)};
  };
  if (!lecteur.readRawLine(brut)) {
    if (!lecteur.failed()) refuser(2, 0, QStringLiteral("l'enregistrement d'entête manque"));
  } else {
    utf8.ligne(brut, 2);
    const QString ligne = platform::decodeWindows1252(brut);
    if (const auto entete = couper(ligne, kChampsEntete); !entete) {
      refuser(2, 0,
              QStringLiteral("l'entête compte %1 séparateurs « ; » au lieu d'au moins %2")
                  .arg(ligne.count(QLatin1Char(';')))
                  .arg(kChampsEntete));
    } else {
      try {
        f.entete = lireEntete(*entete);
      } catch (const Refus& r) {
        refuser(2, r.champ, r.message);
      }
    }
  }
  // After a fault the lines are still looked at, for the UTF-8 verdict only,
  // until one shows the file is not UTF-8.
  while (!(faute && !utf8.valide) && lecteur.readRawLine(brut)) {
    const int numero = int(lecteur.lineNumber());
    utf8.ligne(brut, numero);
    if (faute) continue;
    const QString ligne = platform::decodeWindows1252(brut);
    QStringView champs[kChampsLigne];
    if (!couperVues(ligne, kChampsLigne, champs)) {
      refuser(numero, 0,
              ligne.isEmpty() ? QStringLiteral("la ligne est vide")
                              : QStringLiteral("l'enregistrement compte %1 séparateurs « ; » au lieu d'au moins %2")
                                    .arg(ligne.count(QLatin1Char(';')))
                                    .arg(kChampsLigne));
      continue;
    }
    LigneV4 l;
    try {
      lireLigne(champs, numero, surLigne ? &l : nullptr);
    } catch (const Refus& r) {
      refuser(numero, r.champ, r.message);
      continue;
    }
    ++f.nombreLignes;
    if (surLigne) surLigne(l);
    if (surLue) surLue(f.nombreLignes);
  }
  if (lecteur.failed() && !faute) faute = ErreurV4{int(lecteur.lineNumber()) + 1, 0, lecteur.errorString()};
  if (utf8.valide && utf8.premiere) {
    f.entete.reset();
    f.nombreLignes = 0;
    f.erreur = ErreurV4{utf8.premiere, 0, texteErreur(utf8.premiere, enUtf8)};
    return f;
  }
  f.erreur = faute;
  return f;
}

FichierV4 lire(const QByteArray& octets) {
  platform::TextReader lecteur;
  lecteur.openBytes(octets);
  QList<LigneV4> lignes;
  FichierV4 f = parcourir(lecteur, [&lignes](const LigneV4& l) { lignes << l; });
  if (f.nombreLignes == lignes.size()) f.lignes = std::move(lignes);
  return f;
}

namespace {

QVariant dateOuNulle(const QDate& d) {
  return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
}

QVariantList valeursSalarie(const LigneV4& l, int cpt) {
  return {l.numSalarie, cpt,         l.nom,        l.prenom,    l.sf,           dateOuNulle(l.dateNaiss),
          l.lieuNaiss,  l.adresse,   l.profes,     l.ville,     l.cPostal,      l.presume,
          l.etranger,   l.numCptCcp, l.numCptBanc, QString(""), QString(""),    l.sexe,
          l.telephone,  l.email,     l.cinNumber,  l.idNat,     l.numActeNaiss, l.nin,
          l.prenomPere, l.nomMere,   l.prenomMere, l.idFonction};
}

}  // namespace

namespace {

// Records between two steps of the long work: the progress window and the
// clerk's stop are seen often enough, and cost nothing per record.
constexpr int kPasProgression = 256;

ResultatImport arretee(const QString& numEmp) {
  ResultatImport r;
  r.numEmp = numEmp;
  r.issue = ResultatImport::Issue::Arretee;
  return r;
}

ResultatImport importerFichier(platform::Connection& cnx, const QString& chemin, int anneeCourante,
                               const std::function<void()>& surEntete, const std::function<void()>& surLigne) {
  ResultatImport r;
  // First reading: every record checked, none kept.
  platform::TextReader lecteur;
  if (!lecteur.open(chemin)) {
    r.issue = ResultatImport::Issue::Echec;
    r.erreur = lecteur.errorString();
    return r;
  }
  const FichierV4 f = parcourir(lecteur, {}, [](int lues) {
    if (lues % kPasProgression == 0)
      platform::workStep(lues, 0, QStringLiteral("Vérification du fichier : %1 lignes lues").arg(lues));
  });
  lecteur.close();
  if (!f.magique) {
    // A UTF-8 file is told as such; any other first line is simply not a DAS file.
    if (f.erreur) {
      r.issue = ResultatImport::Issue::Echec;
      r.erreur = f.erreur->message;
    }
    return r;
  }
  if (!f.entete) {
    r.issue = ResultatImport::Issue::Echec;
    r.erreur = f.erreur ? f.erreur->message : QString();
    return r;
  }
  const EnteteV4& e = *f.entete;
  r.numEmp = e.numEmp;
  if (e.annee < 1998 || e.annee > anneeCourante) {
    r.issue = ResultatImport::Issue::AnneeIncorrecte;
    return r;
  }
  static const QRegularExpression huitChiffres(QStringLiteral("^[0-9]{8}$"));
  if (!huitChiffres.match(e.numEmp).hasMatch()) {
    r.issue = ResultatImport::Issue::EmployeurIncorrect;
    return r;
  }

  try {
    // The write lock from the start: the checks below (the employer, an
    // existing header) hold until the import commits.
    cnx.beginWriteTrans();
  } catch (const std::exception& ex) {
    r.issue = ResultatImport::Issue::Echec;
    r.erreur = platform::describe(ex);
    return r;
  }
  try {
    if (!cnx.scalar(QStringLiteral("select 1 from employeur where trim(num_emp) = ? limit 1"), {e.numEmp}).isValid()) {
      cnx.execute(
          QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?,' ',' ',' ',' ')"),
          {e.numEmp});
      r.employeurAjoute = true;
    }
    if (cnx.scalar(QStringLiteral("select 1 from entete_das where trim(num_emp) = ? and annee = ? limit 1"),
                   {e.numEmp, e.annee})
            .isValid()) {
      cnx.rollbackTrans();
      r.employeurAjoute = false;
      r.issue = ResultatImport::Issue::EnteteExistante;
      return r;
    }
    // A record that the first reading refused fails the import here, after
    // the refusals above, as when the records were written up to it.
    if (f.erreur) throw platform::VbError(platform::err::TypeMismatch, f.erreur->message);
    if (!cnx.scalar(QStringLiteral("select 1 from annee where annee = ? limit 1"), {e.annee}).isValid()) {
      cnx.execute(QStringLiteral("insert into annee (annee, compagne) values (?, ?)"),
                  {e.annee, QStringLiteral("du 01/07/%1  au 30/06/%2").arg(e.annee - 1).arg(e.annee)});
      r.anneeAjoutee = true;
    }
    qint64 compteur = cnx.scalar(QStringLiteral("select max(cpt_z) from salarie")).toLongLong();
    cnx.execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie, sum_calc, "
                               "total_calc) values (?,?,?,?,?,0,0)"),
                {e.numEmp, e.annee, e.type, e.sumAnnuel, e.totalSalarie});
    if (surEntete) surEntete();

    // Second reading: each record written as it is read, by statements
    // prepared once for the whole import. The first that fails stops it: the
    // engine may already have rolled the transaction back, and nothing may be
    // written after that.
    platform::Statement salarieConnu(cnx, QStringLiteral("select 1 from salarie where Num_Salarie = ? limit 1"));
    platform::Statement ajoutSalarie(
        cnx, QStringLiteral(
                 "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, profes, "
                 "ville, c_postal, presume, etranger, num_cpt_ccp, num_cpt_banc, banque, agence_banque, SEXE, "
                 "Telephone, Email, CinNumber, IdNat, NumActeNaiss, NIN, PrenomPere, NomMere, PrenomMere, "
                 "IdFonction) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    platform::Statement ajoutLigne(
        cnx, QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, "
                            "sal_annuel, nbj_travail, type_dure, date_es, type_date_es) values "
                            "(?,?,?,?,?,?,?,?,?,?)"));
    auto ecrire = [&](const LigneV4& l) {
      int cpt = 1;
      if (l.numSalarie != QLatin1String("000000000000")) {
        // The number as it is stored (its first 12 characters), whatever its counter.
        if (!salarieConnu.exists({l.numSalarie})) {
          ajoutSalarie.execute(valeursSalarie(l, 1));
          ++r.salariesAjoutes;
        }
      } else {
        if (++compteur > std::numeric_limits<qint16>::max())
          throw platform::VbError(platform::err::Overflow, QStringLiteral("Dépassement de capacité"));
        cpt = int(compteur);
        ajoutSalarie.execute(valeursSalarie(l, cpt));
        ++r.salariesAjoutes;
      }
      ajoutLigne.execute({l.numSalarie, cpt, e.numEmp, e.annee, e.type, l.salAnnuel, l.nbjTravail, l.typeDure,
                          dateOuNulle(l.dateEs), l.typeDateEs});
      ++r.lignes;
      if (surLigne) surLigne();
      if (r.lignes % kPasProgression == 0)
        platform::workStep(r.lignes, f.nombreLignes,
                           QStringLiteral("Importation : %1 lignes sur %2").arg(r.lignes).arg(f.nombreLignes));
    };
    if (!lecteur.open(chemin)) throw platform::VbError(platform::err::Database, lecteur.errorString());
    const FichierV4 g = parcourir(lecteur, ecrire);
    lecteur.close();
    if (g.erreur) throw platform::VbError(platform::err::TypeMismatch, g.erreur->message);
    if (!g.entete || g.entete->numEmp != e.numEmp || g.entete->annee != e.annee || g.entete->type != e.type ||
        g.nombreLignes != f.nombreLignes)
      throw platform::VbError(platform::err::Database,
                              QStringLiteral("Le fichier « %1 » a changé pendant son importation.").arg(chemin));
    cnx.commitTrans();
  } catch (const platform::WorkStopped&) {
    try {
      cnx.rollbackTrans();
    } catch (const std::exception& ex) {
      // Not undone: the clerk must not be told nothing was written.
      r = ResultatImport{};
      r.numEmp = e.numEmp;
      r.issue = ResultatImport::Issue::Echec;
      r.erreur = platform::describe(ex);
      return r;
    }
    return arretee(e.numEmp);
  } catch (const std::exception& ex) {
    try {
      cnx.rollbackTrans();
    } catch (const std::exception&) {
    }
    r = ResultatImport{};
    r.numEmp = e.numEmp;
    r.issue = ResultatImport::Issue::Echec;
    r.erreur = dynamic_cast<const std::bad_alloc*>(&ex)
                   ? QStringLiteral("Mémoire insuffisante pour importer le fichier « %1 ».").arg(chemin)
                   : platform::describe(ex);
    // A failure of the engine (a lock, a full disc, a damaged page) is not
    // the file's: the clerk is told the database is as it was.
    if (auto* v = dynamic_cast<const platform::VbError*>(&ex); v && v->number() == platform::err::Database)
      r.erreur += QLatin1Char(' ') + common::kRienImporte;
    return r;
  }
  r.issue = ResultatImport::Issue::Importe;
  return r;
}

}  // namespace

ResultatImport importer(platform::Connection& cnx, const QString& chemin, int anneeCourante,
                        const std::function<void()>& surEntete, const std::function<void()>& surLigne) {
  try {
    return importerFichier(cnx, chemin, anneeCourante, surEntete, surLigne);
  } catch (const platform::WorkStopped&) {
    // Stopped during the first reading: nothing was begun.
    return arretee(QString());
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the transaction (the first reading).
    ResultatImport r;
    r.issue = ResultatImport::Issue::Echec;
    r.erreur = QStringLiteral("Mémoire insuffisante pour importer le fichier « %1 ».").arg(chemin);
    return r;
  }
}

}  // namespace das_import
