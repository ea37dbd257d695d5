// The DAS export file, byte for byte, and the export command's refusals,
// paths and atomic replacement.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include "common/install_folder.h"
#include "common/programme.h"
#include "das/das_export.h"
#include "das/das_menu.h"
#include "das/frmentdas.h"
#include "platform/statement.h"
#include "platform/vb_values.h"
#include "support/damaged_page.h"
#include "support/scripted_ui.h"
#include "support/started_app.h"
#include "support/temp_folder.h"
#include "test_das_export_fixture.h"

namespace {

using namespace das_fixture;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
namespace vb = platform::vb;

// Pins the decimal separator for one test.
class Separateur {
 public:
  explicit Separateur(QChar c) { vb::setDecimalSeparator(c); }
  // Runs at scope end, so even after a failing ASSERT the pin is removed before the next case.
  ~Separateur() { vb::setDecimalSeparator(QChar()); }
};

// What the fund's validator requires of the file's shape: the version line,
// a header of five fields matching the name, 34 ";"-ended fields a record,
// CR LF after every line, one byte a character.
void conformeAuValidateur(const QString& path) {
  const QByteArray tout = octets(path);
  ASSERT_TRUE(tout.endsWith("\r\n"));
  // Splitting on '\n' after a final CR LF leaves one empty piece at the end, which is dropped.
  // Each remaining piece must then end with its own '\r' and hold no other.
  QList<QByteArray> lignes = tout.split('\n');
  lignes.removeLast();
  for (QByteArray& l : lignes) {
    ASSERT_TRUE(l.endsWith('\r')) << l.toStdString();
    l.chop(1);
    ASSERT_FALSE(l.contains('\r')) << l.toStdString();
  }
  ASSERT_GE(lignes.size(), 2);
  EXPECT_EQ(lignes[0], QByteArray("DAS VELMORANT VER 5.0"));
  // The header ends with ';', so its five fields split into six pieces, the last one empty.
  const QList<QByteArray> entete = lignes[1].split(';');
  ASSERT_EQ(entete.size(), 6);
  const QString nom = QFileInfo(path).fileName();
  // For "12345678_DAS_2010.txt", characters 0 to 7 give "12345678" and characters 13 to 16 give
  // "2010". These must match the header's first two fields.
  EXPECT_EQ(nom.mid(0, 8).toLatin1(), entete[0].trimmed());
  EXPECT_EQ(nom.mid(13, 4).toLatin1(), entete[1].trimmed());
  EXPECT_TRUE(nom.endsWith(QLatin1String(".txt")));
  // Lines from index 2 on are records: 34 fields, each ended by ';', give exactly 34 semicolons.
  for (int i = 2; i < lignes.size(); ++i) {
    EXPECT_EQ(lignes[i].count(';'), 34) << i;
    EXPECT_TRUE(lignes[i].endsWith(';'));
  }
}

class DasExport : public ::testing::Test {
 protected:
  // Points the program's install folder at the declaration's own folder, so the fixed "expor"
  // folder is the one under it.
  DasExport() { common::setInstallFolder(decl.install.path()); }
  ~DasExport() override { common::setInstallFolder(QString()); }

  // fige chooses the fixed "expor" folder under the install folder instead of the save dialog. The
  // result is the path written, or nullopt on a refusal, a cancel or a failure.
  std::optional<QString> exporter(bool fige = false) { return das::exporterDeclaration(decl.cnx, {decl.lire(), fige}); }
  // The default is the name the export proposes for the fixture's declaration.
  QString cible(const char* nom = "12345678_DAS_2010.txt") const { return dir.filePath(QString::fromLatin1(nom)); }

  // Scripts the UI (answers, save-dialog replies, progress stops) and records the boxes and file
  // requests.
  testing_support::ScopedUi s;
  Declaration decl;
  QTemporaryDir dir;
};

TEST_F(DasExport, TheFileByteForByteUnderBothDecimalSeparators) {
  const struct {
    QChar separateur;
    const char* fixture;
  } cas[] = {{u'.', "das_v5_national_etranger_point.txt"}, {u',', "das_v5_national_etranger_virgule.txt"}};
  // Both passes write the same name into the same folder, so the second overwrites the first.
  // Clearing the UI record keeps each pass's counts to its own export.
  for (const auto& c : cas) {
    Separateur sep(c.separateur);
    s.ui.clear();
    s.ui.saveWith(cible());
    ASSERT_EQ(exporter(), cible()) << s.ui.texts().join(QLatin1Char('|')).toStdString();
    // Each separator has its own expected file, compared byte for byte.
    EXPECT_EQ(octets(cible()), fixture(c.fixture)) << c.fixture;
    conformeAuValidateur(cible());
    // The dialog proposed the name; the only box is the success one.
    ASSERT_EQ(s.ui.fileRequests.size(), 1);
    EXPECT_EQ(s.ui.fileRequests[0].fileName, QStringLiteral("12345678_DAS_2010.txt"));
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.messages[0].text, QStringLiteral("DAS exportée avec succès vers ") + cible());
    EXPECT_EQ(s.ui.messages[0].icon, Icon::Information);
    EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
  }
  // Nothing but the file is left in the folder (no temporary file).
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("12345678_DAS_2010.txt")});
}

TEST_F(DasExport, ADeclarationWithoutLinesHoldsTheVersionAndTheHeaderOnly) {
  // A 2011 header with zero totals and no lines. The file then holds the version line and
  // "12345678;2011;1;0;0;" (employer, year, type, sum, count), with the zero sum written as 0.
  entete(decl.cnx, QStringLiteral("12345678"), 2011, 1, 0.0, 0, 0.0, 0);
  s.ui.saveWith(cible("12345678_DAS_2011.txt"));
  ASSERT_TRUE(das::exporterDeclaration(decl.cnx, {decl.lire(QStringLiteral("12345678"), 2011), false}));
  EXPECT_EQ(octets(cible("12345678_DAS_2011.txt")), QByteArray("DAS VELMORANT VER 5.0\r\n12345678;2011;1;0;0;\r\n"));
}

TEST_F(DasExport, TheFixedFolderTakesTheNameWithoutADialog) {
  // No save reply is scripted: with fige the name is taken directly and no file request is made.
  ASSERT_EQ(exporter(true), decl.install.file(QStringLiteral("expor/12345678_DAS_2010.txt")));
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  EXPECT_EQ(octets(decl.install.file(QStringLiteral("expor/12345678_DAS_2010.txt"))).left(23),
            QByteArray("DAS VELMORANT VER 5.0\r\n"));
  // A second export replaces the file.
  decl.cnx.execute(QStringLiteral("update salarie set nom = 'BENALI' where Num_Salarie = '751234567828'"));
  ASSERT_TRUE(exporter(true));
  EXPECT_TRUE(octets(decl.install.file(QStringLiteral("expor/12345678_DAS_2010.txt"))).contains(";BENALI;"));
}

// A line holding just the values the file requires.
das::LigneJointe ligneRequise() {
  das::LigneJointe l;
  l.num_salarie = QStringLiteral("751234567828");
  l.cpt_z = 1;
  l.nom = QStringLiteral("BENALI");
  l.prenom = QStringLiteral("KARIM");
  l.sf = QStringLiteral("C");
  l.date_naiss = QDate(1975, 3, 12);
  l.presume = QStringLiteral("N");
  l.etranger = QStringLiteral("N");
  // A fractional salary shows the decimal separator in field 17: under a comma it is written
  // "1500,5".
  l.sal_annuel = 1500.5;
  l.nbj_travail = 12;
  l.type_dure = QStringLiteral("M");
  return l;
}

// The record's fields for one employee whose columns a case changes.
QStringList champs(const std::function<void(das::LigneJointe&)>& changer) {
  das::LigneJointe l = ligneRequise();
  // SEXE and Confirme get values first, so the cases that empty or remove them show their own
  // fallback.
  l.SEXE = QStringLiteral("M");
  l.Confirme = QStringLiteral("N");
  changer(l);
  QString erreur;
  const QString enr = das::enregistrementDas(l, &erreur);
  EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
  // The record ends with ';', so its 34 fields split into 35 pieces; the last one is empty and is
  // dropped.
  QStringList f = enr.split(QLatin1Char(';'));
  EXPECT_EQ(f.size(), 35);
  EXPECT_TRUE(f.last().isEmpty());
  f.removeLast();
  return f;
}

// The query of the export's reader, read by a recordset: the yardstick of
// what the export reads.
void lignesParRecordset(platform::Recordset& rs, platform::Connection& cnx) {
  // Column 9, s_present, is Null exactly when the left join finds no employee with the line's
  // cpt_z and number. The test compares it with salariePresent rather than with a field.
  rs.open(QStringLiteral(
              "select l.num_salarie, l.cpt_z, l.sal_annuel, l.nbj_travail, l.type_dure, l.date_es, l.type_date_es, "
              "l.Confirme, l.MotifDuree, s.Num_Salarie as s_present, s.nom as s_nom, s.prenom as s_prenom, "
              "s.sf as s_sf, s.SEXE as s_sexe, s.date_naiss as s_date_naiss, s.lieu_naiss as s_lieu_naiss, "
              "s.adresse as s_adresse, s.profes as s_profes, s.IdFonction as s_idfonction, "
              "s.PrenomPere as s_prenompere, s.NomMere as s_nommere, s.PrenomMere as s_prenommere, s.NIN as s_nin, "
              "s.ville as s_ville, s.c_postal as s_c_postal, s.presume as s_presume, s.etranger as s_etranger, "
              "s.num_cpt_ccp as s_ccp, s.num_cpt_banc as s_banc, s.banque as s_banque, "
              "s.NumActeNaiss as s_acte, s.agence_banque as s_agence, s.Telephone as s_tel, s.Email as s_email, "
              "s.CinNumber as s_cin, s.IdNat as s_idnat from ligne_das l left join salarie s on s.cpt_z = l.cpt_z "
              "and s.Num_Salarie = l.num_salarie where l.num_emp = ? and l.annee = ? and l.type_das = ? "
              "order by l.rowid"),
          cnx, {QStringLiteral("12345678"), 2010, 1});
}

// Every line of the declaration through each of the export's two readers
// (the caller's connection, the read-ahead on its own), kept by copy.
std::vector<das::LigneJointe> lignesLues(Declaration& decl, bool enAvance) {
  std::vector<das::LigneJointe> lignes;
  if (enAvance) {
    // The read-ahead is given the database path, not the connection, and reads through a
    // connection of its own. The other reader shares decl.cnx.
    das::LecteurEnAvance lecteur(decl.cnx.path(), decl.lire());
    while (const das::LigneJointe* l = lecteur.suivante()) lignes.push_back(*l);
  } else {
    das::LecteurLignesJointes lecteur(decl.cnx, decl.lire());
    while (const das::LigneJointe* l = lecteur.suivante()) lignes.push_back(*l);
  }
  return lignes;
}

// Texts at the edges of what the database holds, each given to an employee
// of its own: bound as a text, or stored as raw bytes that are no UTF-8.
struct TexteLimite {
  const char* cas;
  QVariant valeur;  // a QString bound as such, a QByteArray stored as a text of those bytes
};
const TexteLimite kTextesLimites[] = {
    {"U+FEFF en tête", QStringLiteral("\uFEFFBENALI")},
    {"U+FEFF seul", QStringLiteral("\uFEFF")},
    {"U+FEFF au milieu", QStringLiteral("BEN\uFEFFALI")},
    {"deux U+FEFF en tête", QStringLiteral("\uFEFF\uFEFFBENALI")},
    {"U+FFFE", QStringLiteral("\uFFFEBENALI")},
    {"hors du premier plan", QStringLiteral("\U0001F600 BENALI")},
    {"vide", QStringLiteral("")},
    {"blancs", QStringLiteral("   ")},
    {"NUL au milieu", QString(QStringLiteral("BEN")) + QChar(0) + QStringLiteral("ALI")},
    {"octet de tête sans suite", QByteArray("BEN\xC3")},
    {"octet FF", QByteArray("\xFF"
                            "BENALI")},
    {"NUL trop long", QByteArray("BEN\xC0\x80"
                                 "ALI")},
    {"demi-paire UTF-16 en UTF-8", QByteArray("\xED\xA0\x80"
                                              "BENALI")},
    {"BOM en octets", QByteArray("\xEF\xBB\xBF"
                                 "BENALI")},
};

void poserTextesLimites(Declaration& decl) {
  // Each case gets its own cpt_z from 10 upwards, shared by its employee and its line, so the join
  // on cpt_z and number pairs them one to one.
  int compteur = 10;
  for (const TexteLimite& t : kTextesLimites) {
    Colonnes salarie = national();
    salarie["cpt_z"] = compteur;
    Colonnes ligne = ligneNational();
    ligne["cpt_z"] = compteur++;
    inserer(decl.cnx, QStringLiteral("salarie"), salarie);
    inserer(decl.cnx, QStringLiteral("ligne_das"), ligne);
    // Byte arrays go through cast(? as text), so they are stored as text of those bytes; strings
    // are bound directly.
    const QString sql = t.valeur.typeId() == QMetaType::QByteArray
                            ? QStringLiteral("update salarie set nom = cast(? as text) where cpt_z = ?")
                            : QStringLiteral("update salarie set nom = ? where cpt_z = ?");
    // Written as the program writes (texts bound as UTF-8, U+FEFF kept).
    platform::Statement(decl.cnx, sql).execute({t.valeur, salarie["cpt_z"]});
  }
}

// The export reads its lines straight from the engine: each value is the
// one a recordset on the same query gives, whatever is stored (accents, a
// character beyond the first plane, empty texts, Nulls, a real in a
// whole-number column, a date that is no ISO text, a line whose employee is
// gone, a leading U+FEFF, bytes that are no UTF-8), through both readers.
TEST_F(DasExport, TheLinesReadAreThoseARecordsetReads) {
  // This employee gets texts with accents and a character beyond the first plane, an empty first
  // name, blanks for an address, a birth date that is no ISO text, and a Null NIN.
  Colonnes bizarre = national();
  bizarre["Num_Salarie"] = QStringLiteral("751234567901");
  bizarre["nom"] = QStringLiteral("ÉLODIE \U0001F600 Ω");
  bizarre["prenom"] = QStringLiteral("");
  bizarre["adresse"] = QStringLiteral("  ");
  bizarre["date_naiss"] = QStringLiteral("12/03/1975");
  bizarre["NIN"] = Null;
  inserer(decl.cnx, QStringLiteral("salarie"), bizarre);
  Colonnes ligne = ligneNational();
  ligne["num_salarie"] = QStringLiteral("751234567901");
  // A real in nbj_travail, a date_es that is no ISO text, and an accented MotifDuree.
  ligne["nbj_travail"] = 10.5;
  ligne["date_es"] = QStringLiteral("01/09/2009");
  ligne["MotifDuree"] = QStringLiteral("é");
  inserer(decl.cnx, QStringLiteral("ligne_das"), ligne);
  Colonnes perdue = ligneEtranger();
  // This line's employee number matches no employee, so the left join gives Null for every
  // employee column.
  perdue["num_salarie"] = QStringLiteral("999999999999");
  inserer(decl.cnx, QStringLiteral("ligne_das"), perdue);
  poserTextesLimites(decl);

  platform::Recordset rs;
  lignesParRecordset(rs, decl.cnx);
  // Rows come in rowid order: the declaration's two lines, then the odd line (index 2), then the
  // orphan (index 3). Limit case i is at index 4 + i.
  ASSERT_EQ(rs.recordCount(), 4 + int(std::size(kTextesLimites)));
  for (bool enAvance : {false, true}) {
    SCOPED_TRACE(enAvance ? "read ahead" : "caller's connection");
    const std::vector<das::LigneJointe> lignes = lignesLues(decl, enAvance);
    ASSERT_EQ(int(lignes.size()), rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
      const das::LigneJointe& l = lignes[size_t(r)];
      // Same order as the query's columns. Index 9 is a placeholder because the presence column
      // maps to salariePresent.
      const QVariant lus[] = {l.num_salarie,  l.cpt_z,         l.sal_annuel, l.nbj_travail, l.type_dure,    l.date_es,
                              l.type_date_es, l.Confirme,      l.MotifDuree, QVariant(),    l.nom,          l.prenom,
                              l.sf,           l.SEXE,          l.date_naiss, l.lieu_naiss,  l.adresse,      l.profes,
                              l.IdFonction,   l.PrenomPere,    l.NomMere,    l.PrenomMere,  l.NIN,          l.ville,
                              l.c_postal,     l.presume,       l.etranger,   l.num_cpt_ccp, l.num_cpt_banc, l.banque,
                              l.NumActeNaiss, l.agence_banque, l.Telephone,  l.Email,       l.CinNumber,    l.IdNat};
      EXPECT_EQ(l.salariePresent, !vb::isNull(rs.valueAt(r, 9))) << r;
      for (int c = 0; c < 36; ++c) {
        if (c == 9) continue;
        const QVariant attendu = rs.valueAt(r, c);
        SCOPED_TRACE(testing::Message() << "line " << r << " column " << c);
        // Null-ness must agree first. For non-Null values both the type and the value must equal
        // the recordset's, so a real stored in a whole-number column is compared as the recordset
        // types it.
        ASSERT_EQ(vb::isNull(lus[c]), vb::isNull(attendu));
        if (vb::isNull(attendu)) continue;
        EXPECT_EQ(lus[c].typeId(), attendu.typeId());
        EXPECT_EQ(lus[c], attendu);
      }
    }
    EXPECT_EQ(lignes[2].nom.toString(), QStringLiteral("ÉLODIE \U0001F600 Ω"));
    // An empty first name must read back as an empty string that is not null.
    EXPECT_FALSE(lignes[2].prenom.toString().isNull());
    EXPECT_FALSE(lignes[3].salariePresent);
    // The texts bound as such read back whole, U+FEFF in front included.
    for (size_t i = 0; i < std::size(kTextesLimites); ++i) {
      const TexteLimite& t = kTextesLimites[i];
      // The U+FFFE case is left out of this whole-text check; the column comparison above still
      // covers it.
      if (t.valeur.typeId() == QMetaType::QString && t.valeur.toString() != QStringLiteral("\uFFFEBENALI")) {
        EXPECT_EQ(lignes[4 + i].nom.toString(), t.valeur.toString()) << t.cas;
      }
    }
  }
}

// A value copied from a line holds that line's value whatever is read after
// it: the following line, and the following lots of the read-ahead (whose
// earlier lots are then gone).
TEST_F(DasExport, AValueCopiedFromALineKeepsItAcrossReads) {
  // The 1300 lines are committed before any reader is made, so the read-ahead's own connection
  // sees them.
  decl.cnx.beginTrans();
  for (int i = 0; i < 1300; ++i) {
    Colonnes ligne = ligneEtranger();
    ligne["MotifDuree"] = QStringLiteral("MOTIF %1 DE LA LIGNE").arg(i);
    inserer(decl.cnx, QStringLiteral("ligne_das"), ligne);
  }
  decl.cnx.commitTrans();
  // Values copied one by one, then the whole line copied.
  for (bool ligneEntiere : {false, true}) {
    for (bool enAvance : {false, true}) {
      SCOPED_TRACE(testing::Message() << (enAvance ? "read ahead" : "caller's connection")
                                      << (ligneEntiere ? ", the whole line" : ", values"));
      std::optional<das::LecteurEnAvance> avance;
      std::optional<das::LecteurLignesJointes> ici;
      if (enAvance)
        avance.emplace(decl.cnx.path(), decl.lire());
      else
        ici.emplace(decl.cnx, decl.lire());
      // Exactly one of the two optionals is engaged, as chosen by enAvance, and the lambda calls
      // that reader.
      const auto suivante = [&] { return avance ? avance->suivante() : ici->suivante(); };
      const das::LigneJointe* premiere = suivante();
      ASSERT_TRUE(premiere);
      das::LigneJointe copie;
      QVariant nom, adresse, salaire;
      QString prenom;
      if (ligneEntiere) {
        copie = *premiere;
      } else {
        nom = premiere->nom;
        prenom = premiere->prenom.toString();
        adresse = premiere->adresse;
        salaire = premiere->sal_annuel;
      }
      // n counts the lines read, the first included: the declaration's 2 lines plus the 1300 added
      // give 1302. The second line read is the fixture's second employee, SMITH.
      int n = 1;
      while (const das::LigneJointe* l = suivante()) {
        if (n == 1) {
          EXPECT_EQ(l->nom.toString(), QStringLiteral("SMITH"));
        }
        ++n;
      }
      EXPECT_EQ(n, 1302);
      // All these checks are on copies taken before the 1301 further reads.
      if (ligneEntiere) {
        EXPECT_EQ(copie.nom.toString(), QStringLiteral("BENALI"));
        EXPECT_EQ(copie.prenom.toString(), QStringLiteral("Hélène"));
        EXPECT_EQ(copie.num_salarie.toString(), QStringLiteral("751234567828"));
        EXPECT_EQ(copie.MotifDuree.toString(), QString());
      } else {
        EXPECT_EQ(nom.toString(), QStringLiteral("BENALI"));
        EXPECT_EQ(prenom, QStringLiteral("Hélène"));
        EXPECT_EQ(adresse.toString(), QStringLiteral("12 RUE DES FRERES; BAB EL OUED"));
        EXPECT_EQ(salaire.toDouble(), 120000.5);
      }
    }
  }
}

// A value the file cannot hold is refused as the windows show it, naming the
// employee and the field, U+FEFF in front included; the export does not
// write another value in its place.
TEST_F(DasExport, ACharacterTheFileCannotHoldIsRefusedAsTheWindowsShowIt) {
  const struct {
    const char* cas;
    QVariant nom;
    const char* caractere;  // as the refusal names it
  } cas[] = {
      {"U+FEFF en tête", QStringLiteral("\uFEFFSMITH"), "U+FEFF"},
      {"U+FEFF seul", QStringLiteral("\uFEFF"), "U+FEFF"},
      {"BOM en octets",
       QByteArray("\xEF\xBB\xBF"
                  "SMITH"),
       "U+FEFF"},
      {"octets qui ne sont pas de l'UTF-8", QByteArray("SMITH\xFF"), "\uFFFD"},
  };
  for (const auto& c : cas) {
    // Each case gets a fresh declaration, so one case's name never carries into the next.
    Declaration d;
    // SMITH's name (employee 809876543215) gets the case's value, either as bytes through cast(?
    // as text) or bound as a string.
    platform::Statement(d.cnx, c.nom.typeId() == QMetaType::QByteArray
                                   ? QStringLiteral("update salarie set nom = cast(? as text) where Num_Salarie = "
                                                    "'809876543215'")
                                   : QStringLiteral("update salarie set nom = ? where Num_Salarie = '809876543215'"))
        .execute({c.nom});
    s.ui.clear();
    s.ui.saveWith(cible());
    // The refusal must come before the save dialog: no file request is made and no file exists at
    // the target.
    EXPECT_FALSE(das::exporterDeclaration(d.cnx, {d.lire(), false})) << c.cas;
    ASSERT_EQ(s.ui.messages.size(), 1) << c.cas;
    const QString texte = s.ui.messages[0].text;
    // For bytes that are no UTF-8, the refusal names the replacement character U+FFFD.
    EXPECT_TRUE(texte.startsWith(QStringLiteral("Le champ nom du salarié 809876543215 contient le caractère « %1 »")
                                     .arg(QString::fromUtf8(c.caractere))))
        << c.cas << " " << texte.toStdString();
    EXPECT_TRUE(s.ui.fileRequests.isEmpty()) << c.cas;
    EXPECT_FALSE(QFile::exists(cible())) << c.cas;
  }
}

TEST(DasRecord, EachFieldAsWrittenAbsentOrEmpty) {
  // Under a comma, a salary of 1500.5 is written "1500,5" and 36000.0 is written "36000".
  Separateur sep(u',');
  const struct {
    const char* cas;
    std::function<void(das::LigneJointe&)> changer;
    int champ;  // 1-based
    const char* attendu;
  } cas[] = {
      {"sexe absent", [](das::LigneJointe& l) { l.SEXE = {}; }, 22, "M"},
      {"sexe vide", [](das::LigneJointe& l) { l.SEXE = QString(""); }, 22, ""},
      {"NIN absent", [](das::LigneJointe& l) { l.NIN = {}; }, 30, "000000000000000000"},
      {"NIN inachevé", [](das::LigneJointe& l) { l.NIN = QString("17512340123456____"); }, 30, "000000000000000000"},
      {"NIN complet", [](das::LigneJointe& l) { l.NIN = QString("175123401234567890"); }, 30, "175123401234567890"},
      {"confirmation absente", [](das::LigneJointe& l) { l.Confirme = {}; }, 33, "N"},
      {"confirmation vide", [](das::LigneJointe& l) { l.Confirme = QString(""); }, 33, " "},
      {"confirmation longue", [](das::LigneJointe& l) { l.Confirme = QString("OUI"); }, 33, "O"},
      {"profession ignorée", [](das::LigneJointe& l) { l.profes = QString("MACON"); }, 16, ""},
      {"lieu rogné", [](das::LigneJointe& l) { l.lieu_naiss = QString("   ALGER CENTRE "); }, 6, "ALGER CENTRE"},
      {"nom rogné", [](das::LigneJointe& l) { l.nom = QString("  BENALI "); }, 2, "BENALI"},
      {"situation telle quelle", [](das::LigneJointe& l) { l.sf = QString(" C"); }, 4, " C"},
      {"adresse point-virgule", [](das::LigneJointe& l) { l.adresse = QString("1 RUE; ALGER"); }, 7, "1 RUE, ALGER"},
      {"prénom point-virgule", [](das::LigneJointe& l) { l.prenom = QString("A;B"); }, 3, "A,B"},
      {"mère point-virgule", [](das::LigneJointe& l) { l.NomMere = QString("X;Y"); }, 28, "X,Y"},
      {"adresse sur deux lignes", [](das::LigneJointe& l) { l.adresse = QString("1 RUE\nALGER"); }, 7, "1 RUE ALGER"},
      {"acte absent", [](das::LigneJointe& l) { l.NumActeNaiss = {}; }, 31, ""},
      {"acte tel quel", [](das::LigneJointe& l) { l.NumActeNaiss = QString("01234"); }, 31, "01234"},
      {"date de mouvement absente", [](das::LigneJointe& l) { l.date_es = {}; }, 20, ""},
      {"date de mouvement en texte", [](das::LigneJointe& l) { l.date_es = QString("2009-09-01"); }, 20, "01/09/2009"},
      {"salaire avec virgule", [](das::LigneJointe& l) { l.sal_annuel = 1500.5; }, 17, "1500,5"},
      {"salaire entier", [](das::LigneJointe& l) { l.sal_annuel = 36000.0; }, 17, "36000"},
      {"durée entière", [](das::LigneJointe& l) { l.nbj_travail = 209; }, 18, "209"},
      {"motif rogné", [](das::LigneJointe& l) { l.MotifDuree = QString("Prime "); }, 34, "Prime"},
      {"compte rogné", [](das::LigneJointe& l) { l.num_cpt_ccp = QString(" 123456768 "); }, 12, "123456768"},
  };
  for (const auto& c : cas) {
    // champs already expects no error and 35 pieces. This ASSERT stops a case whose record is not
    // 34 fields before it is indexed.
    const QStringList f = champs(c.changer);
    ASSERT_EQ(f.size(), 34) << c.cas;
    EXPECT_EQ(f[c.champ - 1], QString::fromUtf8(c.attendu)) << c.cas;
  }
}

TEST(DasRecord, WhatStopsTheFileNamesTheEmployeeAndTheField) {
  const struct {
    const char* cas;
    std::function<void(das::LigneJointe&)> changer;
    const char* champ;
  } cas[] = {
      {"nom absent", [](das::LigneJointe& l) { l.nom = {}; }, "nom"},
      {"prénom absent", [](das::LigneJointe& l) { l.prenom = {}; }, "prénom"},
      {"situation absente", [](das::LigneJointe& l) { l.sf = {}; }, "situation familiale"},
      {"naissance absente", [](das::LigneJointe& l) { l.date_naiss = {}; }, "date de naissance"},
      {"présumé absent", [](das::LigneJointe& l) { l.presume = {}; }, "présumé"},
      {"étranger absent", [](das::LigneJointe& l) { l.etranger = {}; }, "étranger"},
      {"salaire absent", [](das::LigneJointe& l) { l.sal_annuel = {}; }, "salaire annuel"},
      {"durée absente", [](das::LigneJointe& l) { l.nbj_travail = {}; }, "durée travaillée"},
      {"unité absente", [](das::LigneJointe& l) { l.type_dure = {}; }, "unité de la durée"},
      {"caractère hors page de code", [](das::LigneJointe& l) { l.adresse = QString("1 RUE \u0141ODZ ALGER"); },
       "adresse"},
      {"caractère hors page de code", [](das::LigneJointe& l) { l.nom = QString("\u4E2D"); }, "nom"},
  };
  for (const auto& c : cas) {
    // Starts from the record with every required value, SEXE and Confirme left unset. The case
    // then removes one value or adds a character outside the code page.
    das::LigneJointe l = ligneRequise();
    c.changer(l);
    QString erreur;
    // A refused record is an empty string, with the reason in erreur naming the employee number
    // and the field's label.
    EXPECT_TRUE(das::enregistrementDas(l, &erreur).isEmpty()) << c.cas;
    EXPECT_TRUE(erreur.contains(QStringLiteral("751234567828"))) << c.cas << erreur.toStdString();
    EXPECT_TRUE(erreur.contains(QString::fromUtf8(c.champ))) << c.cas << erreur.toStdString();
  }
}

// Trailing blanks in the number are trimmed, so "12345678 " gives the same name. Seven or nine
// digits, a slash or "../" are refused, as are the years 99 and 0, which are not four digits.
TEST(DasFileName, OnlyAnEightDigitEmployerAndAFourDigitYear) {
  const struct {
    const char* numero;
    int annee;
    const char* nom;  // nullptr: refused
  } cas[] = {{"12345678", 2010, "12345678_DAS_2010.txt"},
             {"12345678 ", 2010, "12345678_DAS_2010.txt"},
             {"1234567", 2010, nullptr},
             {"1234567 ", 2010, nullptr},
             {"../12345", 2010, nullptr},
             {"1234/678", 2010, nullptr},
             {"123456789", 2010, nullptr},
             {"12345678", 99, nullptr},
             {"12345678", 0, nullptr}};
  for (const auto& c : cas) {
    das::EnteteDas e;
    e.num_emp = QString::fromLatin1(c.numero);
    e.annee = c.annee;
    const auto nom = das::nomFichierDas(e);
    if (c.nom)
      EXPECT_EQ(nom, QString::fromLatin1(c.nom)) << c.numero;
    else
      EXPECT_FALSE(nom) << c.numero;
  }
}

// The refusals of the command: each stops before any file exists.
TEST_F(DasExport, RefusalsLeaveNoFile) {
  // The expected text when the declared totals differ from those summed over the lines; every case
  // whose message is nullptr expects it.
  const QString totaux = QStringLiteral(
      "La somme des salaires annuels ou le nombre de salaries saisis dans l'en-tête DAS ne correspondent pas aux "
      "sommes calculées sur les lignes de cette DAS.\r\nVerifiez vos lignes DAS SVP");
  const struct {
    const char* cas;
    const char* sql;  // what makes the case
    const char* message;
    Icon icone;
  } cas[] = {
      // The declared totals against the lines themselves (the stored computed ones are not read).
      {"totaux différents par les décimales", "update entete_das set sum_annuel = 156000.51", nullptr, Icon::Warning},
      {"nombres différents", "update entete_das set total_salarie = 3", nullptr, Icon::Warning},
      {"ligne ajoutée sans mise à jour des totaux",
       "update ligne_das set sal_annuel = 120000.25 where num_salarie = '751234567828'", nullptr, Icon::Warning},
      {"totaux déclarés sans valeur", "update entete_das set sum_annuel = null", nullptr, Icon::Warning},
      {"règle bloquante", "update salarie set adresse = '1 RUE ALGER' where Num_Salarie = '809876543215'",
       "L'employé avec le N° SS : 809876543215 nom : SMITH prénom : JOHN adresse incorrecte ! ", Icon::Warning},
      {"salarié disparu", "delete from salarie where Num_Salarie = '809876543215'",
       "La ligne DAS du salarié 809876543215 (compteur 1) ne correspond plus à aucun salarié enregistré : la DAS ne "
       "peut pas être exportée. Recréez ce salarié ou supprimez sa ligne.",
       Icon::Warning},
      {"nom absent", "update salarie set nom = null where Num_Salarie = '809876543215'",
       "Le champ « nom » du salarié 809876543215 n'est pas renseigné : le fichier ne peut pas être écrit. "
       "Complétez-le avant d'exporter.",
       Icon::None},
      {"salaire absent", "update ligne_das set sal_annuel = null where num_salarie = '809876543215'",
       "Le champ « salaire annuel » du salarié 809876543215 n'est pas renseigné : le fichier ne peut pas être écrit. "
       "Complétez-le avant d'exporter.",
       Icon::None},
  };
  for (const auto& c : cas) {
    // Each case starts from a fresh declaration and install folder, so the "expor" check at the
    // end sees only that case.
    Declaration d;
    // A case's SQL may hold several statements separated by "; ".
    for (const QString& sql : QString::fromUtf8(c.sql).split(QStringLiteral("; "))) d.cnx.execute(sql);
    s.ui.clear();
    // The employer number is read back from the header, so the declaration is found whatever
    // number the case left there.
    const QString num = d.cnx.scalar(QStringLiteral("select num_emp from entete_das")).toString();
    EXPECT_FALSE(das::exporterDeclaration(d.cnx, {d.lire(num), false})) << c.cas;
    ASSERT_EQ(s.ui.messages.size(), 1) << c.cas << s.ui.texts().join(QLatin1Char('|')).toStdString();
    // A missing required field gives a box with Icon::None; the totals, rule and orphan refusals
    // use Icon::Warning.
    EXPECT_EQ(s.ui.messages[0].text, c.message ? QString::fromUtf8(c.message) : totaux) << c.cas;
    EXPECT_EQ(s.ui.messages[0].icon, c.icone) << c.cas;
    EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("DECLARATIONS VELMORANT")) << c.cas;
    EXPECT_TRUE(s.ui.fileRequests.isEmpty()) << c.cas;
    EXPECT_TRUE(QDir(d.install.file(QStringLiteral("expor"))).isEmpty(QDir::Files)) << c.cas;
  }
  // An employer number that is not 8 digits names itself in its refusal.
  for (const QString& num : {QStringLiteral("1234567"), QStringLiteral("1234/678")}) {
    Declaration d;
    // Both the header and the lines get the bad number, so the declaration is still read whole and
    // the refusal is about the name alone.
    d.cnx.execute(QStringLiteral("update entete_das set num_emp = ?"), {num});
    d.cnx.execute(QStringLiteral("update ligne_das set num_emp = ?"), {num});
    s.ui.clear();
    EXPECT_FALSE(das::exporterDeclaration(d.cnx, {d.lire(num), false}));
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.messages[0].text,
              QStringLiteral("Le numéro d'employeur « %1 » de cette DAS n'est pas un numéro de 8 chiffres : le fichier "
                             "ne peut pas être nommé. Corrigez le numéro de l'employeur avant d'exporter.")
                  .arg(num));
    EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  }
}

TEST_F(DasExport, ACharacterOutsideTheCodePageStopsBeforeTheDialog) {
  // Ł is outside the file's code page. The check runs before the save dialog, so no request is
  // made even though a reply is scripted.
  decl.cnx.execute(QStringLiteral("update salarie set adresse = ? where Num_Salarie = '809876543215'"),
                   {QStringLiteral("5 BOULEVARD \u0141ODZ BELKACEM")});
  s.ui.saveWith(cible());
  EXPECT_FALSE(exporter());
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_TRUE(s.ui.messages[0].text.contains(QStringLiteral("809876543215")));
  EXPECT_TRUE(s.ui.messages[0].text.contains(QStringLiteral("adresse")));
  EXPECT_TRUE(s.ui.messages[0].text.contains(QStringLiteral("\u0141")));
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  EXPECT_FALSE(QFile::exists(cible()));
}

TEST_F(DasExport, TheSaveDialogCancelledEmptyOrOutOfReach) {
  // Cancelled: nothing said, nothing written.
  s.ui.saveWith(std::nullopt);
  EXPECT_FALSE(exporter());
  EXPECT_TRUE(s.ui.messages.isEmpty());
  // An empty name: its own box.
  s.ui.saveWith(QString());
  // An empty name is refused with an Ok-only box and no icon.
  EXPECT_FALSE(exporter());
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, QStringLiteral("Nom de fichier incorrect"));
  EXPECT_EQ(s.ui.messages[0].buttons, Buttons::Ok);
  EXPECT_EQ(s.ui.messages[0].icon, Icon::None);
  // A folder that does not exist, and one under a plain file: the path is not found.
  for (const QString& chemin : {dir.filePath(QStringLiteral("absent/12345678_DAS_2010.txt")),
                                decl.install.file(QStringLiteral("Banques.txt/12345678_DAS_2010.txt"))}) {
    s.ui.clear();
    s.ui.saveWith(chemin);
    EXPECT_FALSE(exporter());
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.messages[0].text.startsWith(QStringLiteral("Chemin d'accès introuvable"))) << chemin.toStdString();
    EXPECT_EQ(s.ui.messages[0].icon, Icon::None);
    EXPECT_FALSE(QFile::exists(chemin));
  }
  // The fixed folder removed: the same.
  s.ui.clear();
  // With "expor" removed, the fixed-folder export fails with the same path message rather than
  // creating the folder.
  ASSERT_TRUE(QDir(decl.install.file(QStringLiteral("expor"))).removeRecursively());
  EXPECT_FALSE(exporter(true));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_TRUE(s.ui.messages[0].text.startsWith(QStringLiteral("Chemin d'accès introuvable")));
}

TEST_F(DasExport, AFullDiscKeepsThePreviousFile) {
  // A previous valid file at the target, whose bytes must survive the failed export.
  QFile ancien(cible());
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write("DAS VELMORANT VER 5.0\r\n12345678;2010;1;0;0;\r\n");
  ancien.close();
  const QByteArray avant = octets(cible());
  s.ui.saveWith(cible());
  {
    // The limit lasts only for this block, so reading the file back afterwards is not affected by
    // it.
    testing_support::LimiteTaille plein(100);
    EXPECT_FALSE(exporter());
  }
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_TRUE(s.ui.messages[0].text.startsWith(QStringLiteral("Impossible d'écrire le fichier")))
      << s.ui.messages[0].text.toStdString();
  EXPECT_TRUE(s.ui.messages[0].text.contains(QStringLiteral("le disque est plein")))
      << s.ui.messages[0].text.toStdString();
  EXPECT_EQ(octets(cible()), avant);
  // Only the target remains in the folder: no partial or temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("12345678_DAS_2010.txt")});
}

// A damaged page among the declaration's lines: the export stops with the
// common error box and writes nothing (it used to write the lines before the
// damage under a header counting them all).
// The read-ahead reads on a connection of its own thread: the same lines, in
// the same order, as the caller's connection, across several lots; one
// dropped half-way stops its thread.
TEST_F(DasExport, TheReadAheadGivesTheLinesTheCallersConnectionReads) {
  // The 1300 lines are committed in one transaction, so the read-ahead, on its own connection,
  // reads them over several lots.
  decl.cnx.beginTrans();
  for (int i = 0; i < 1300; ++i) {
    Colonnes ligne = ligneNational();
    ligne["sal_annuel"] = 1000.25 + i;
    inserer(decl.cnx, QStringLiteral("ligne_das"), ligne);
  }
  decl.cnx.commitTrans();
  // The reader on the caller's connection gives the expected lines, 2 + 1300.
  const std::vector<das::LigneJointe> attendues = lignesLues(decl, false);
  ASSERT_EQ(attendues.size(), 1302u);
  {
    das::LecteurEnAvance lecteur(decl.cnx.path(), decl.lire());
    size_t n = 0;
    // n advances with each line after the first. ASSERT_LT stops the loop before it indexes past
    // the expected list if the read-ahead gives too many lines.
    for (const das::LigneJointe* l = lecteur.suivante(); l; l = lecteur.suivante(), ++n) {
      ASSERT_LT(n, attendues.size());
      EXPECT_EQ(l->num_salarie, attendues[n].num_salarie) << n;
      EXPECT_EQ(l->sal_annuel, attendues[n].sal_annuel) << n;
      EXPECT_EQ(l->nom, attendues[n].nom) << n;
    }
    EXPECT_EQ(n, attendues.size());
  }
  // This reader is destroyed at the end of the test after one line, with most lines unread; the
  // test ends only if that destruction returns.
  das::LecteurEnAvance abandonne(decl.cnx.path(), decl.lire());
  ASSERT_TRUE(abandonne.suivante());
}

// Lines added in the caller's open transaction are seen by its connection
// only: the export reads them there, however the transaction was begun.
TEST_F(DasExport, LinesOfTheCallersOpenTransactionAreExported) {
  const struct {
    const char* comment;
    std::function<void(platform::Connection&)> ouvrir;
  } facons[] = {
      {"beginTrans", [](platform::Connection& c) { c.beginTrans(); }},
      {"begin", [](platform::Connection& c) { platform::Statement(c, QStringLiteral("begin")).execute(); }},
      {"savepoint", [](platform::Connection& c) { platform::Statement(c, QStringLiteral("savepoint x")).execute(); }},
  };
  for (const auto& f : facons) {
    SCOPED_TRACE(f.comment);
    s.ui.clear();
    f.ouvrir(decl.cnx);
    for (int i = 0; i < 3; ++i) inserer(decl.cnx, QStringLiteral("ligne_das"), ligneNational());
    // Totals set in the same open transaction to match five lines: 156000.5 for the two committed
    // lines plus 3 × 120000.5, i.e. 516002.
    decl.cnx.execute(QStringLiteral("update entete_das set total_salarie = 5, total_calc = 5, sum_annuel = ?, "
                                    "sum_calc = ?"),
                     {156000.5 + 3 * 120000.5, 156000.5 + 3 * 120000.5});
    // Ten Yes answers are queued for the questions the checks raise.
    for (int i = 0; i < 10; ++i) s.ui.answer(Answer::Yes);
    const std::optional<QString> ecrit = exporter(true);
    // Rolled back right after the export, in every way of opening, so each way starts again from
    // the two committed lines, as the count below checks.
    decl.cnx.rollbackTrans();
    ASSERT_TRUE(ecrit) << s.ui.texts().join(QLatin1Char('|')).toStdString();
    // The version and header lines plus five records.
    EXPECT_EQ(octets(*ecrit).count("\r\n"), 2 + 5);
    EXPECT_EQ(decl.cnx.scalar(QStringLiteral("select count(*) from ligne_das")).toInt(), 2);
  }
}

TEST_F(DasExport, ADamagedPageOfTheLinesStopsTheExportAndWritesNothing) {
  decl.cnx.beginTrans();
  // 1500 lines, so the table spans many pages. The totals are set to match them so the totals
  // check passes.
  for (int i = 0; i < 1500; ++i) inserer(decl.cnx, QStringLiteral("ligne_das"), ligneNational());
  decl.cnx.execute(QStringLiteral("update entete_das set total_salarie = 1502, total_calc = 1502, sum_annuel = ?, "
                                  "sum_calc = ?"),
                   {156000.5 + 1500 * 120000.5, 156000.5 + 1500 * 120000.5});
  decl.cnx.commitTrans();
  // The test needs a positive result from endommagerPage before it exports.
  ASSERT_GT(testing_support::endommagerPage(decl.cnx.path(), QStringLiteral("ligne_das")), 0);
  for (int i = 0; i < 10; ++i) s.ui.answer(Answer::Yes);
  EXPECT_FALSE(exporter(true));
  ASSERT_FALSE(s.ui.messages.isEmpty());
  // The database error box must be the last one shown; other boxes may come before it.
  EXPECT_TRUE(s.ui.messages.last().text.startsWith(QStringLiteral("La base de données est endommagée")))
      << s.ui.messages.last().text.toStdString();
  EXPECT_TRUE(QDir(common::installPath(QStringLiteral("expor"))).entryList(QDir::Files).isEmpty());
}

// "Annuler" of the progress window in the middle of the walk over the lines:
// one box says so, nothing is asked, no file is written; left to run, the
// same declaration is exported whole.
TEST_F(DasExport, AStopInTheMiddleOfTheLinesWritesNoFile) {
  decl.cnx.beginTrans();
  for (int i = 0; i < 1500; ++i) inserer(decl.cnx, QStringLiteral("ligne_das"), ligneNational());
  decl.cnx.execute(QStringLiteral("update entete_das set total_salarie = 1502, total_calc = 1502, sum_annuel = ?, "
                                  "sum_calc = ?"),
                   {156000.5 + 1500 * 120000.5, 156000.5 + 1500 * 120000.5});
  decl.cnx.commitTrans();
  // The scripted progress window stops at its third update. Its text then reads 768 lines, which
  // is 3 × 256 and fits one update per 256 lines.
  s.ui.stopProgressAt(3);
  s.ui.saveWith(cible());
  EXPECT_FALSE(exporter(true));
  ASSERT_TRUE(s.ui.progressStopped);
  EXPECT_EQ(s.ui.progressTexts.last(), QStringLiteral("Lecture des lignes : 768 lignes lues"));
  // The stop box is the only text shown, so no question or dialog came before it.
  EXPECT_EQ(s.ui.texts(),
            QStringList{QStringLiteral("Exportation arrêtée à votre demande : aucun fichier n'a été écrit.")});
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  EXPECT_TRUE(QDir(common::installPath(QStringLiteral("expor"))).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

  s.ui.clear();
  for (int i = 0; i < 10; ++i) s.ui.answer(Answer::Yes);
  const std::optional<QString> ecrit = exporter(true);
  ASSERT_TRUE(ecrit) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  // Left to run, 1502 lines give 1502 / 256 = 5 updates in integer division, and the file holds 2
  // + 1502 lines.
  EXPECT_EQ(s.ui.progressUpdates, 1502 / 256);
  EXPECT_EQ(octets(*ecrit).count("\r\n"), 2 + 1502);
}

TEST_F(DasExport, TheChecksRunBeforeTheDialogAndTheQuestionCanStopIt) {
  // Both employees without a trade: 2 of 2 lines, above 30 %.
  decl.cnx.execute(QStringLiteral("update salarie set IdFonction = '0000'"));
  // The two Ok answers go to the two per-employee profession boxes, and the third answer to the
  // Yes/No question (messages[2]). No ends the export before the dialog.
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::No);
  s.ui.saveWith(cible());
  EXPECT_FALSE(exporter());
  ASSERT_EQ(s.ui.messages.size(), 3);
  EXPECT_TRUE(s.ui.messages[0].text.endsWith(QStringLiteral(" profession incorrecte ! ")));
  EXPECT_EQ(s.ui.messages[2].buttons, Buttons::YesNo);
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  // Yes goes on to the fund's check, which the lines without a trade fail:
  // one more box naming them, no dialog, no file.
  s.ui.clear();
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::Yes);
  EXPECT_FALSE(exporter());
  // The three boxes come again, then the fund's check lists both lines by position, with the
  // employee number and the upper-cased names.
  ASSERT_EQ(s.ui.messages.size(), 4);
  EXPECT_TRUE(s.ui.messages[3].text.startsWith(
      QStringLiteral("Le contrôle de la VELMORANT trouve 2 rejets bloquants dans cette DAS")))
      << s.ui.messages[3].text.toStdString();
  EXPECT_TRUE(s.ui.messages[3].text.contains(QStringLiteral("Ligne 1 - salarié 751234567828 BENALI HÉLÈNE : ")));
  EXPECT_TRUE(s.ui.messages[3].text.contains(QStringLiteral("Ligne 2 - salarié 809876543215 SMITH JOHN : ")));
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  EXPECT_FALSE(QFile::exists(cible()));
}

// Computed totals that were never stored, or that a transfer or an import
// left behind, do not matter: the lines are summed at export time.
TEST_F(DasExport, StoredComputedTotalsAreNotRead) {
  // One pair of stored computed totals is Null and the other is zero. In both the export must
  // succeed with only the success box.
  for (const char* sql : {"update entete_das set sum_calc = null, total_calc = null",
                          "update entete_das set sum_calc = 0, total_calc = 0"}) {
    decl.cnx.execute(QString::fromLatin1(sql));
    s.ui.clear();
    EXPECT_EQ(exporter(true), decl.install.file(QStringLiteral("expor/12345678_DAS_2010.txt"))) << sql;
    EXPECT_EQ(s.ui.messages.size(), 1) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  }
}

// The fund's check refuses the file: an earlier one stays as it was, and
// no dialog is shown.
TEST_F(DasExport, AFileTheFundRefusesLeavesThePreviousOneWhole) {
  QFile ancien(cible());
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write("DAS VELMORANT VER 5.0\r\n12345678;2010;1;0;0;\r\n");
  ancien.close();
  const QByteArray avant = octets(cible());
  // A line without movement nor date passes Verif_Das; the fund rejects it.
  decl.cnx.execute(
      QStringLiteral("update ligne_das set date_es = null, type_date_es = '' where num_salarie = "
                     "'809876543215'"));
  s.ui.saveWith(cible());
  EXPECT_FALSE(exporter());
  ASSERT_EQ(s.ui.messages.size(), 1) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(s.ui.messages[0].text,
            QStringLiteral("Le contrôle de la VELMORANT rejette 1 ligne de cette DAS (rejet bloquant) : le fichier "
                           "n'a pas été écrit.\r\n\r\nLigne 2 - salarié 809876543215 SMITH JOHN : Date Entrée / Sortie "
                           "est Vide\r\n\r\nCorrigez ces lignes avant d'exporter à nouveau."))
      << s.ui.messages[0].text.toStdString();
  EXPECT_EQ(s.ui.messages[0].icon, Icon::Warning);
  EXPECT_TRUE(s.ui.fileRequests.isEmpty());
  EXPECT_EQ(octets(cible()), avant);
}

// "Exporter Fichier" of the header window, on a started program.
TEST(DasExportFenetre, TheButtonExportsTheSelectedHeader) {
  // A full started program, filled by inserts. The shared recordsets are then re-read so the
  // header window lists the header.
  testing_support::StartedApp app;
  common::Programme& m = *common::Principal();
  inserer(m.cnx, QStringLiteral("employeur"), {{"num_emp", "12345678"}, {"rais_soc", "SARL BATIR"}});
  inserer(m.cnx, QStringLiteral("annee"), {{"annee", 2010}});
  inserer(m.cnx, QStringLiteral("salarie"), national());
  inserer(m.cnx, QStringLiteral("salarie"), etranger());
  inserer(m.cnx, QStringLiteral("ligne_das"), ligneNational());
  inserer(m.cnx, QStringLiteral("ligne_das"), ligneEtranger());
  entete(m.cnx);
  m.rs_EntDas.requery();
  m.rs_emp.requery();
  m.rs_annee.requery();
  das::ouvrirEntetes();
  auto* f = qobject_cast<frmentdas*>(m.fenetre(QStringLiteral("frmentdas")));
  ASSERT_TRUE(f);
  // ent_emp is set to another employer. The export must use the selected header row and leave
  // ent_emp unchanged, as checked below.
  f->ent_emp = QStringLiteral("87654321");  // the lines opened last belong to another declaration
  // moveFirst then DataGrid1_RowColChange selects the single header as a row change in the grid
  // would; the button must then be enabled.
  m.rs_EntDas.moveFirst();
  f->DataGrid1_RowColChange();
  auto* bouton = f->findChild<QPushButton*>(QStringLiteral("cmdexpor"));
  ASSERT_TRUE(bouton && bouton->isEnabled());

  // Fixed folder: no dialog, the file in "expor".
  f->findChild<QCheckBox*>(QStringLiteral("chkChemin"))->setChecked(true);
  // A point separator, to match the point fixture.
  Separateur sep(u'.');
  bouton->click();
  const QString fixe = QDir(app.folder()).filePath(QStringLiteral("expor/12345678_DAS_2010.txt"));
  EXPECT_EQ(octets(fixe), fixture("das_v5_national_etranger_point.txt"));
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text, QStringLiteral("DAS exportée avec succès vers ") + fixe);
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_EQ(f->ent_emp, QStringLiteral("87654321"));

  // The save dialog, cancelled: silent.
  f->findChild<QCheckBox*>(QStringLiteral("chkChemin"))->setChecked(false);
  app.ui().clear();
  bouton->click();
  EXPECT_EQ(app.ui().fileRequests.size(), 1);
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

}  // namespace
