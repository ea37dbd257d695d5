// A corpus of DAS declarations exported through the window-free export,
// each file pinned byte for byte (tests/data/das_corpus_*.txt); the largest
// (more lines than the export ever read ahead at a time) also compared with
// the file rendered here field by field from the values stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/export_file.h"
#include "common/install_folder.h"
#include "common/keys.h"
#include "das/das_export.h"
#include "platform/vb_values.h"
#include "support/scripted_ui.h"
#include "test_das_export_fixture.h"

namespace {

using namespace das_fixture;
namespace vb = platform::vb;

class Separateur {
 public:
  explicit Separateur(QChar c) { vb::setDecimalSeparator(c); }
  ~Separateur() { vb::setDecimalSeparator(QChar()); }
};

// Windows-1252 written out by hand for the characters the corpus holds.
QByteArray cp1252(const QString& texte) {
  QByteArray b;
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b += char(u);
      continue;
    }
    switch (u) {
      case u'€':
        b += '\x80';
        break;
      case u'’':
        b += '\x92';
        break;
      case u'–':
        b += '\x96';
        break;
      case u'Œ':
        b += '\x8C';
        break;
      case u'œ':
        b += '\x9C';
        break;
      case u'…':
        b += '\x85';
        break;
      default:
        ADD_FAILURE() << "no byte for U+" << std::hex << int(u);
        b += '?';
    }
  }
  return b;
}

// One generated employee and its line: every value the file reads, and the
// record as the file must hold it.
// A name part made of letters only (the fund refuses digits in names).
QString lettres(int n) {
  QString t;
  do {
    t.prepend(QChar(u'A' + n % 26));
    n /= 26;
  } while (n > 0);
  return t;
}

struct Genere {
  Colonnes salarie;
  Colonnes ligne;
  QString attendu;  // the record, without its line end
  double salaire = 0;
};

const char* const kNoms[] = {"BENALI", "CHÉRIF", "D’ALGER", "ŒUVRE", "MÜLLER", "N’GUESSAN", "HADDAD", "SAÏDI"};
const char* const kPrenoms[] = {"Hélène", "JOSÉ", "FRANÇOIS", "Chloé", "ÆLIA", "NOËL", "ZOHRA", "ANDRÉ"};

Genere genere(int i) {
  Genere g;
  // The number holds the year of birth and the birth certificate's digits, and its key.
  const int yy = 50 + i % 36;
  const QString dix = QStringLiteral("%1%2").arg(yy).arg(i, 8, 10, QLatin1Char('0'));
  const QString num = dix + Cle_SS(dix);
  const QString acte = QStringLiteral("0") + dix.mid(2, 4);
  const QString nom = QString::fromUtf8(kNoms[i % 8]) + QLatin1Char(' ') + lettres(i);
  const QString prenom = QString::fromUtf8(kPrenoms[(i / 8) % 8]);
  const int jour = 1 + i % 28, mois = 1 + i % 12, annee = 1900 + yy;
  const QString naissance =
      QStringLiteral("%1-%2-%3").arg(annee).arg(mois, 2, 10, QLatin1Char('0')).arg(jour, 2, 10, QLatin1Char('0'));
  // Optional texts: a value (sometimes with blanks around, a ";" or a
  // Windows-1252 character), an empty text, or Null.
  const auto optionnel = [i](int k, const QString& valeur) -> QVariant {
    switch ((i + k) % 4) {
      case 0:
        return valeur;
      case 1:
        return QStringLiteral("  ") + valeur + QStringLiteral(" ");
      case 2:
        return QString(QLatin1String(""));
      default:
        return Null;
    }
  };
  const auto ecrit = [](const QVariant& v) { return v.isValid() ? v.toString().trimmed() : QString(); };
  const QVariant lieu = optionnel(0, QStringLiteral("AÏN TÉMOUCHENT"));
  // An address given holds 15 characters at least; none may be given.
  // The address is required, of 15 characters at least.
  const QVariant adresse =
      i % 2 ? QStringLiteral("5 RUE DU 1ER NOVEMBRE; CITÉ – 20 € …") : QStringLiteral("  12 RUE DES FRÈRES BOUADOU ");
  // An account is required: blanks around it or not.
  const QVariant ccp = i % 2 ? QStringLiteral("123456768") : QStringLiteral("  123456768 ");
  const QVariant tel = optionnel(3, QStringLiteral("0550123456"));
  const QVariant mail = optionnel(0, QStringLiteral("œuvre@mail.dz"));
  const QVariant pere = i % 2 ? QStringLiteral("MOHAMED") : QStringLiteral(" ABDEL KADER  ");
  const QVariant nin =
      i % 5 == 0 ? Null
                 : QVariant(QStringLiteral("1%10012%2%3").arg(annee).arg(acte).arg(i % 10000, 4, 10, QLatin1Char('0')));
  const QVariant confirme =
      i % 3 == 0 ? Null : (i % 3 == 1 ? QVariant(QStringLiteral("O")) : QVariant(QString(QLatin1String(""))));
  const bool femme = i % 2 == 0;
  g.salaire = 1000 + i + (i % 4) * 0.25;
  g.salarie = {{"Num_Salarie", num},
               {"cpt_z", 1},
               {"nom", nom},
               {"prenom", prenom},
               {"sf", "M"},
               {"date_naiss", naissance},
               {"lieu_naiss", lieu},
               {"adresse", adresse},
               {"ville", "ORAN"},
               {"c_postal", "31000"},
               {"presume", "N"},
               {"etranger", "N"},
               {"num_cpt_ccp", ccp},
               {"num_cpt_banc", ""},
               {"banque", Null},
               {"agence_banque", Null},
               {"SEXE", femme ? QVariant(QStringLiteral("F")) : Null},
               {"Telephone", tel},
               {"Email", mail},
               {"CinNumber", Null},
               {"IdNat", "004"},
               {"NumActeNaiss", acte},
               {"NIN", nin},
               {"PrenomPere", pere},
               {"NomMere", "HADDAD"},
               {"PrenomMere", QStringLiteral("FATIMA")},
               {"IdFonction", "0101"}};
  g.ligne = {{"num_salarie", num},  {"cpt_z", 1},           {"num_emp", "12345678"},
             {"annee", 2010},       {"type_das", 1},        {"sal_annuel", g.salaire},
             {"nbj_travail", 12},   {"type_dure", "M"},     {"date_es", "2009-09-01"},
             {"type_date_es", "E"}, {"Confirme", confirme}, {"MotifDuree", ""}};
  const QString date =
      QStringLiteral("%1/%2/%3").arg(jour, 2, 10, QLatin1Char('0')).arg(mois, 2, 10, QLatin1Char('0')).arg(annee);
  const QStringList champs = {
      num,
      nom,
      prenom,
      QStringLiteral("M"),
      date,
      ecrit(lieu),
      ecrit(adresse).replace(u';', u','),
      QStringLiteral("ORAN"),
      QStringLiteral("31000"),
      QStringLiteral("N"),
      QStringLiteral("N"),
      ecrit(ccp),
      QString(),
      QString(),
      QString(),
      QString(),
      QString::number(g.salaire, 'g', 15),
      QStringLiteral("12"),
      QStringLiteral("M"),
      QStringLiteral("01/09/2009"),
      QStringLiteral("E"),
      femme ? QStringLiteral("F") : QStringLiteral("M"),
      ecrit(tel),
      ecrit(mail),
      QString(),
      QStringLiteral("004"),
      ecrit(pere),
      QStringLiteral("HADDAD"),
      QStringLiteral("FATIMA"),
      nin.isValid() ? nin.toString() : QStringLiteral("000000000000000000"),
      acte,
      QStringLiteral("0101"),
      i % 3 == 0 ? QStringLiteral("N") : (i % 3 == 1 ? QStringLiteral("O") : QStringLiteral(" ")),
      QString()};
  g.attendu = champs.join(QLatin1Char(';')) + QLatin1Char(';');
  return g;
}

class DasCorpus : public ::testing::Test {
 protected:
  DasCorpus() { common::setInstallFolder(decl.install.path()); }
  ~DasCorpus() override { common::setInstallFolder(QString()); }

  // The declaration of 2011 made of n generated lines; the file rendered here.
  QByteArray declarer(int n) {
    QByteArray attendu = "DAS VELMORANT VER 5.0\r\n";
    QString lignes;
    double somme = 0;
    decl.cnx.beginTrans();
    for (int i = 0; i < n; ++i) {
      Genere g = genere(i);
      g.ligne[QStringLiteral("annee")] = 2011;
      inserer(decl.cnx, QStringLiteral("salarie"), g.salarie);
      inserer(decl.cnx, QStringLiteral("ligne_das"), g.ligne);
      somme += g.salaire;
      lignes += g.attendu + QStringLiteral("\r\n");
    }
    entete(decl.cnx, QStringLiteral("12345678"), 2011, 1, somme, n, somme, n);
    decl.cnx.commitTrans();
    attendu += QStringLiteral("12345678;2011;1;%1;%2;\r\n").arg(QString::number(somme, 'g', 15)).arg(n).toLatin1();
    return attendu + cp1252(lignes);
  }
  // The file written by the export into the fixed folder.
  QByteArray exporter(int annee) {
    const std::optional<QString> chemin =
        das::exporterDeclaration(decl.cnx, {decl.lire(QStringLiteral("12345678"), annee), true});
    EXPECT_TRUE(chemin) << s.ui.texts().join(QLatin1Char('|')).toStdString();
    return chemin ? octets(*chemin) : QByteArray();
  }

  Separateur point{u'.'};
  testing_support::ScopedUi s;
  Declaration decl;
};

// The pinned file; a file that differs is left beside the build for a look.
void commeLeFichier(const QByteArray& ecrit, const char* nom) {
  const QByteArray attendu = fixture(nom);
  if (ecrit == attendu) return;
  QFile f(QDir::temp().filePath(QLatin1String(nom)));
  if (f.open(QIODevice::WriteOnly)) f.write(ecrit);
  ADD_FAILURE() << nom << " differs: what was written is in " << f.fileName().toStdString();
}

TEST_F(DasCorpus, TheSmallDeclarationByteForByte) {
  commeLeFichier(exporter(2010), "das_v5_national_etranger_point.txt");
}

// 1,300 lines: several chunks of the bytes handed to the fund's check, the last one short.
TEST_F(DasCorpus, ALargeDeclarationAsRenderedFieldByField) {
  const QByteArray attendu = declarer(1300);
  const QByteArray ecrit = exporter(2011);
  EXPECT_EQ(ecrit.count("\r\n"), 1302);
  EXPECT_TRUE(ecrit == attendu) << "first difference at byte "
                                << std::distance(
                                       ecrit.begin(),
                                       std::mismatch(ecrit.begin(), ecrit.end(), attendu.begin(), attendu.end()).first);
  commeLeFichier(ecrit, "das_corpus_1300_lignes.txt");
  // The walk keeping the file's lines (no check beside it), encoded by the
  // writer's encoder over the whole list, gives the same bytes.
  const das::FichierDas f = das::examinerLignes(decl.cnx, decl.lire(QStringLiteral("12345678"), 2011)).fichier;
  ASSERT_TRUE(f.erreur.isEmpty()) << f.erreur.toStdString();
  QString erreur;
  EXPECT_EQ(common::octetsExport(QStringLiteral("12345678_DAS_2011.txt"), f.lignes, &erreur), attendu);
}

// 512 lines, and one more.
TEST_F(DasCorpus, LotBoundaries) {
  for (int n : {512, 513}) {
    SCOPED_TRACE(n);
    decl.cnx.execute(QStringLiteral("delete from ligne_das where annee = 2011"));
    decl.cnx.execute(QStringLiteral("delete from entete_das where annee = 2011"));
    decl.cnx.execute(QStringLiteral("delete from salarie where Num_Salarie not in ('751234567828', '809876543215')"));
    const QByteArray attendu = declarer(n);
    EXPECT_TRUE(exporter(2011) == attendu);
  }
}

}  // namespace
