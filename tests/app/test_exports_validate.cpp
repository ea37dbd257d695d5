// From the database to the fund's checks: a small declaration of each kind
// (DAS, CI, DAC) is exported by the program's own command into the fixed
// folder, then read back by the validation run the validation windows use.
// The file must come out clean (no rejection, a complete run) under both
// decimal separators, since amounts are written with the locale's one.
// Then awkward declarations of each kind, built through the program's own
// paths: each is either refused with a box naming its line, nothing written,
// or exported into a file the fund's checks pass without blocking rejection.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTemporaryFile>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

#include "ci/ci_export.h"
#include "ci/frm_ent_ci.h"
#include "ci/header_checks.h"
#include "ci/line_checks.h"
#include "common/export_file.h"
#include "common/install_folder.h"
#include "common/keys.h"
#include "dac/dac_export.h"
#include "dac/ligne_rules.h"
#include "dac/transfert_dac.h"
#include "das/das_export.h"
#include "das/das_import.h"
#include "das/das_transfer.h"
#include "das/entete_das.h"
#include "das/ligne_checks.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/vb_values.h"
#include "support/qt_print.h"
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"
#include "tests/dac/dac_rows.h"
#include "tests/das/test_das_export_fixture.h"
#include "validation/ci_fichier.h"
#include "validation/dac_fichier.h"
#include "validation/das_format.h"
#include "validation/validation_frame.h"

namespace {

namespace vb = platform::vb;
using testing_support::StartedApp;
using validation::Execution;
using validation::Issue;

using dac_rows::Separateur;

// A social-security number with its key, as the entry windows check it.
QString numeroSS(const QString& dix) { return dix + Cle_SS(dix); }

// An amount as the refusals write it: with the locale's decimal separator.
QString enLocale(const char* montant) {
  return QString::fromLatin1(montant).replace(u'.', platform::vb::decimalSeparator());
}

// A bank account (RIB) of 20 digits: the 3-digit bank, then digits whose
// characters 4 to 20 leave remainder 0 modulo 97.
QString rib(const QString& banque, const QString& quinze) {
  const qint64 base = quinze.toLongLong() * 100;
  const qint64 cle = (97 - base % 97) % 97;
  const QString r = banque + quinze + QStringLiteral("%1").arg(cle, 2, 10, QLatin1Char('0'));
  EXPECT_TRUE(Verif_CompteBanque(r)) << r.toStdString();
  return r;
}

// A postal account: its number and its key.
QString ccp(const QString& numero) {
  QString n = numero;
  const QString cle = Cle_CCP(n);
  QString compte = numero + cle;
  EXPECT_TRUE(Verif_CompteCCP(compte)) << compte.toStdString();
  return numero + cle;
}

using das_fixture::inserer;

// Every finding of a run, for the failure messages.
std::string bilan(const Execution& e) {
  QStringList t;
  t << QStringLiteral("issue %1").arg(int(e.issue));
  for (const auto& b : e.boites) t << QStringLiteral("[boîte] ") + b.titre + QStringLiteral(": ") + b.texte;
  for (const auto& c : e.constats.rejets().constats()) t << QStringLiteral("[rejet] ") + c.texte;
  for (const auto& c : e.constats.corriges().constats()) t << QStringLiteral("[corrigé] ") + c.texte;
  for (auto it = e.libelles.cbegin(); it != e.libelles.cend(); ++it)
    t << QStringLiteral("[%1] %2").arg(it.key(), it.value());
  return t.join(QLatin1Char('\n')).toStdString();
}

QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A clean verdict: the run reached its end, raised no rejection and found
// no error; the corrected anomalies are returned for the case to judge.
QStringList verdictPropre(const Execution& e, const QString& chemin) {
  const std::string contexte = bilan(e) + "\n--- fichier:\n" + lire(chemin).toStdString();
  EXPECT_EQ(e.issue, Issue::Complete) << contexte;
  EXPECT_TRUE(e.constats.rejets().vide()) << contexte;
  EXPECT_EQ(e.constats.rejets().compte(), 0) << contexte;
  EXPECT_FALSE(e.constats.aDesErreurs()) << contexte;
  return e.constats.corriges().textes();
}

class ExportsValides : public ::testing::TestWithParam<QChar> {
 protected:
  ExportsValides() : sep_(GetParam()) {}
  QString expor(const QString& nom) const { return QDir(app.folder()).filePath(QStringLiteral("expor/") + nom); }

  Separateur sep_;
  StartedApp app;
};

using Colonnes = QMap<QString, QVariant>;

void appliquer(platform::Connection& cnx, const QString& table, const QString& cle, const QString& num,
               const Colonnes& c) {
  for (auto it = c.cbegin(); it != c.cend(); ++it)
    cnx.execute(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(table, it.key(), cle),
                {it.value().isValid() ? it.value() : QVariant(QMetaType(QMetaType::QString)), num});
}

// A national employee of the DAS who passes every rule of the fund, then `changes`.
QString salarieDas(platform::Connection& cnx, const QString& dix, const Colonnes& changes = {}) {
  const QString num = numeroSS(dix);
  inserer(cnx, QStringLiteral("salarie"),
          {{"Num_Salarie", num},
           {"cpt_z", 1},
           {"nom", "BENALI"},
           {"prenom", "KARIM"},
           {"sf", "M"},
           {"date_naiss", "1975-03-12"},
           {"lieu_naiss", "ALGER CENTRE"},
           {"adresse", "12 RUE DES FRERES BAB EL OUED"},
           {"profes", "MACON"},
           {"ville", "ALGER"},
           {"c_postal", "16000"},
           {"presume", "N"},
           {"etranger", "N"},
           {"num_cpt_ccp", ccp(QStringLiteral("1234567"))},
           {"num_cpt_banc", ""},
           {"banque", ""},
           {"SEXE", "M"},
           {"Telephone", "0550123456"},
           {"Email", "karim@mail.dz"},
           {"CinNumber", "000000123456789"},
           {"IdNat", "004"},
           {"NumActeNaiss", "01234"},
           {"NIN", "119750012012345678"},
           {"PrenomPere", "AHMED"},
           {"NomMere", "HADDAD"},
           {"PrenomMere", "FATIMA"},
           {"IdFonction", "0101"}});
  appliquer(cnx, QStringLiteral("salarie"), QStringLiteral("Num_Salarie"), num, changes);
  return num;
}

// ---- DAS: campaign 2010 (01/07/2009-30/06/2010) of employer 12345678

TEST_P(ExportsValides, DasExportedIsClean) {
  platform::Connection& cnx = app.cnx();
  inserer(cnx, QStringLiteral("employeur"),
          {{"num_emp", "12345678"},
           {"rais_soc", "SARL BATIR"},
           {"adresse", "ZONE INDUSTRIELLE ROUIBA"},
           {"tel", "021000000"}});
  const QString national = numeroSS(QStringLiteral("7512345678"));
  const QString nationale = numeroSS(QStringLiteral("8800420031"));
  const QString etranger = numeroSS(QStringLiteral("8098765432"));
  // A national employee who entered during the campaign, paid on a postal account.
  ASSERT_EQ(salarieDas(cnx, QStringLiteral("7512345678")), national);
  // A national employee present all the campaign, paid on a bank account.
  inserer(cnx, QStringLiteral("salarie"),
          {{"Num_Salarie", nationale},      {"cpt_z", 1},
           {"nom", "HAMIDI"},               {"prenom", QStringLiteral("SAMIA")},
           {"sf", "C"},                     {"date_naiss", "1988-03-11"},
           {"lieu_naiss", "BLIDA"},         {"adresse", "3 CITE DES PINS"},
           {"profes", "COMPTABLE"},         {"ville", "BLIDA"},
           {"c_postal", "09000"},           {"presume", "N"},
           {"etranger", "N"},               {"num_cpt_ccp", ""},
           {"num_cpt_banc", rib(QStringLiteral("001"), QStringLiteral("002300000123456"))},
           {"banque", "BNA"},               {"agence_banque", "BLIDA"},
           {"SEXE", "F"},                   {"Telephone", "0661234567"},
           {"Email", ""},                   {"CinNumber", "000000987654321"},
           {"IdNat", "004"},                {"NumActeNaiss", "00042"},
           {"NIN", "219880009000421234"},   {"PrenomPere", "MOHAMED"},
           {"NomMere", "KACI"},             {"PrenomMere", "FATMA"},
           {"IdFonction", "0903"}});
  // A foreign employee who left during the campaign: no NIN, no account.
  inserer(cnx, QStringLiteral("salarie"),
          {{"Num_Salarie", etranger},       {"cpt_z", 1},
           {"nom", "SMITH"},                {"prenom", "JOHN"},
           {"sf", "C"},                     {"date_naiss", "1980-05-01"},
           {"lieu_naiss", QVariant()},      {"adresse", "5 BOULEVARD KRIM BELKACEM"},
           {"profes", QVariant()},          {"ville", "ORAN"},
           {"c_postal", "31000"},           {"presume", "N"},
           {"etranger", "O"},               {"num_cpt_ccp", ""},
           {"num_cpt_banc", ""},            {"banque", QVariant()},
           {"SEXE", "M"},                   {"Telephone", QVariant()},
           {"Email", "john@mail.com"},      {"CinNumber", QVariant()},
           {"IdNat", "150"},                {"NumActeNaiss", QVariant()},
           {"NIN", QVariant()},             {"PrenomPere", "PETER"},
           {"NomMere", "BROWN"},            {"PrenomMere", "MARY"},
           {"IdFonction", "0202"}});
  // Two more nationals: a bonus paid after leaving (no duration, its reason
  // chosen), and a high salary for a short stay, confirmed.
  const QString prime = numeroSS(QStringLiteral("7000770012"));
  const QString court = numeroSS(QStringLiteral("9000880045"));
  for (const auto& [num, nom, prenom, naissance, acte, nin] :
       {std::tuple{prime, "CHÉRIF", "MOURAD", "1970-01-20", "00077", "119700010000771234"},
        std::tuple{court, "MEZIANE", "LYNA", "1990-07-04", "00088", "219900020000881234"}}) {
    inserer(cnx, QStringLiteral("salarie"),
            {{"Num_Salarie", num},           {"cpt_z", 1},
             {"nom", QString::fromUtf8(nom)}, {"prenom", QString::fromUtf8(prenom)},
             {"sf", "C"},                    {"date_naiss", QString::fromLatin1(naissance)},
             {"lieu_naiss", "TIZI OUZOU"},   {"adresse", "7 RUE LARBI BEN MHIDI"},
             {"profes", "CHAUFFEUR"},        {"ville", "TIZI OUZOU"},
             {"c_postal", "15000"},          {"presume", "N"},
             {"etranger", "N"},              {"num_cpt_ccp", ccp(QStringLiteral("7654321"))},
             {"num_cpt_banc", ""},           {"banque", ""},
             {"SEXE", num == prime ? "M" : "F"}, {"Telephone", "0770123456"},
             {"Email", ""},                  {"CinNumber", "000000111222333"},
             {"IdNat", "004"},               {"NumActeNaiss", QString::fromLatin1(acte)},
             {"NIN", QString::fromLatin1(nin)}, {"PrenomPere", "ALI"},
             {"NomMere", "AIT AHMED"},       {"PrenomMere", "DJAMILA"},
             {"IdFonction", "0404"}});
  }
  // The lines as the entry window checks and stores them. Each has its
  // movement and date: the fund rejects a line without an entry or exit date,
  // which the entry window lets through when no movement is chosen.
  const struct {
    QString num;
    const char* salaire;  // typed with "." and swapped to the locale's separator
    das::Duree duree;
    das::Mouvement mouvement;
    const char* date;
    const char* motif;
  } saisies[] = {
      {national, "120000.5", {10, "M"}, das::Mouvement::Entree, "01/09/2009", ""},
      {nationale, "254310.75", {12, "M"}, das::Mouvement::Entree, "01/02/2005", ""},
      {etranger, "36000.25", {180, "J"}, das::Mouvement::Sortie, "31/03/2010", ""},
      {prime, "15000.4", {0, "J"}, das::Mouvement::Sortie, "15/07/2009", "Bénéfice"},
      {court, "21500.6", {10, "J"}, das::Mouvement::Entree, "10/06/2010", ""},
  };
  double total = 0;
  for (const auto& l : saisies) {
    das::SaisieLigne saisie;
    saisie.numero = l.num.left(10);
    saisie.salaire = QString::fromLatin1(l.salaire).replace(QLatin1Char('.'), GetParam());
    saisie.mouvement = l.mouvement;
    saisie.date = QString::fromLatin1(l.date);
    saisie.motifActif = *l.motif != 0;
    saisie.motif = QString::fromUtf8(l.motif);
    saisie.annee = 2010;
    das::Controle controle;
    controle.duree = [&] { return l.duree; };
    controle.salarie = [] { return true; };
    controle.autresLignes = [] { return QList<QVariant>(); };
    controle.question = [](const platform::MessageRequest&) { return true; };
    const das::Verdict v = das::verifierLigne(das::FenetreLigne::Saisie, saisie, controle);
    ASSERT_TRUE(v.accepte) << l.num.toStdString() << " " << v.message.toStdString();
    inserer(cnx, QStringLiteral("ligne_das"),
            {{"num_salarie", l.num},
             {"cpt_z", 1},
             {"num_emp", "12345678"},
             {"annee", 2010},
             {"type_das", 1},
             {"sal_annuel", v.salaire},
             {"nbj_travail", v.duree.D},
             {"type_dure", v.duree.U},
             {"date_es", QDate::fromString(saisie.date, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate)},
             {"type_date_es", l.mouvement == das::Mouvement::Sortie ? "S" : "E"},
             {"Confirme", v.Confirme},
             {"MotifDuree", v.MotifDuree}});
    total += v.salaire;
  }
  inserer(cnx, QStringLiteral("entete_das"),
          {{"num_emp", "12345678"},
           {"annee", 2010},
           {"Type", 1},
           {"sum_annuel", total},
           {"total_salarie", 5},
           {"sum_calc", total},
           {"total_calc", 5}});

  platform::Recordset rs;
  rs.open(QStringLiteral("select * from entete_das"), cnx);
  const std::optional<das::EnteteDas> entete = das::lireEntete(rs);
  ASSERT_TRUE(entete);
  const std::optional<QString> chemin = das::exporterDeclaration(cnx, {*entete, true});
  ASSERT_TRUE(chemin) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(*chemin, expor(QStringLiteral("12345678_DAS_2010.txt")));

  validation::FormatDas format;
  const Execution e = validation::executerValidation(format, *chemin);
  EXPECT_EQ(verdictPropre(e, *chemin), QStringList()) << bilan(e);
  EXPECT_EQ(e.nombreLignes, 5);
  EXPECT_DOUBLE_EQ(e.totalLignes(), total);
}

// ---- CI: a site stopped four days, six weeks before today

TEST_P(ExportsValides, CiExportedIsClean) {
  platform::Connection& cnx = app.cnx();
  const QDate today = app.ui().today();
  const QDate arret = today.addDays(-42), reprise = today.addDays(-38);
  const QString reference = QStringLiteral("123456780000000017");
  const QString compte = rib(QStringLiteral("001"), QStringLiteral("002300000123456"));
  ci_fixture::employeur(cnx);
  // Professions as the employee file import writes them: the employee
  // windows leave `profes` empty, and the fund rejects a CI line without one.
  struct Employe {
    QString num;
    QString nom, prenom, naissance, profes, fonction;
    QDate embauche;
    QString salaire;  // the hourly wage as typed
    QString heures = {};  // typed over the default hours of the stop
  };
  const Employe employes[] = {
      {numeroSS(QStringLiteral("8501235678")), QStringLiteral("BENALI"), QStringLiteral("AHMED"),
       QStringLiteral("1985-06-15"), QStringLiteral("MACON"), QStringLiteral("0712"), QDate(2005, 3, 1),
       QStringLiteral("187.35")},
      {numeroSS(QStringLiteral("9200420031")), QStringLiteral("HAMIDI"), QStringLiteral("SAMIA"),
       QStringLiteral("1992-03-11"), QStringLiteral("COFFREUR"), QStringLiteral("0713"), today.addDays(-200),
       QStringLiteral("150,5")},
      // A foreign worker, hired this year.
      {numeroSS(QStringLiteral("8098765432")), QStringLiteral("SMITH"), QStringLiteral("JOHN"),
       QStringLiteral("1980-05-01"), QStringLiteral("FERRAILLEUR"), QStringLiteral("0714"), today.addDays(-120),
       QStringLiteral("210.45")},
      // Hours typed by hand whose indemnity falls on half a cent.
      {numeroSS(QStringLiteral("8800990077")), QStringLiteral("CHÉRIF"), QStringLiteral("MOURAD"),
       QStringLiteral("1988-04-02"), QStringLiteral("GRUTIER"), QStringLiteral("0715"), QDate(2019, 9, 1),
       QStringLiteral("187.33"), QStringLiteral("30")},
  };
  const ci::DeclarationCi decl{reference, QStringLiteral("12345678"), arret, reprise};
  const QString jj = QStringLiteral("dd/MM/yyyy");
  double total = 0;
  int cpt = 0;
  for (const Employe& s : employes) {
    cnx.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction, "
                               "etranger) values (?, 1, ?, ?, ?, ?, ?, ?)"),
                {s.num, s.nom, s.prenom, s.naissance, s.profes, s.fonction,
                 s.nom == QLatin1String("SMITH") ? QStringLiteral("O") : QStringLiteral("N")});
    // What the line window computes and checks from the typed values.
    const QString heures =
        s.heures.isEmpty() ? *ci::HeuresParDefaut(arret.toString(jj), reprise.toString(jj)) : s.heures;
    const ci::Indemnite ind = ci::Calcul_Indemnite(heures, s.salaire);
    ASSERT_TRUE(ind.calculee) << s.salaire.toStdString();
    const ci::Refus r = ci::Valider_Saisie(
        {s.embauche.toString(jj), arret.toString(jj), reprise.toString(jj), heures, ind.salaire}, decl,
        ci::FenetreLigne::Ajout);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const ci::ValeursLigne v = ci::ConvertirLigne(heures, ind.salaire, ind.libelle);
    ci_fixture::Ligne l;
    l.reference = reference;
    l.numero = s.num;
    l.cpt = 1;
    l.embauche = s.embauche;
    l.arret = arret;
    l.reprise = reprise;
    l.heures = v.heures;
    l.salaire = v.salaire;
    l.indemnite = v.indemnite;
    ci_fixture::ligne(cnx, l);
    total += v.indemnite;
    ++cpt;
  }
  EXPECT_TRUE(app.ui().messages.empty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  // The header as the header window checks it, the charges as it proposes them.
  auto charge = [&](double taux) { return vb::CDbl(ci::ChargeAttendue(vb::CStr(total), taux).trimmed()); };
  ci_fixture::Entete e;
  e.reference = reference;
  e.arret = arret;
  e.reprise = reprise;
  e.effectif = cpt;
  e.montant = total;
  e.sommeCalculee = total;
  e.nombreCalcule = cpt;
  e.chargePat = charge(ci::kTauxChargePat);
  e.chargeCp = charge(ci::kTauxChargeCp);
  e.chargeCi = charge(ci::kTauxChargeCi);
  e.heures = 40;
  e.compte = compte;
  e.libelleAgence = QStringLiteral("AGENCE BLIDA CENTRE");
  e.telephone = QStringLiteral("025000000");
  ci::SaisieEntete saisie;
  saisie.employeur = e.employeur;
  saisie.reference = reference;
  saisie.banque = compte.left(3);
  saisie.compte = compte;
  saisie.codeAgence = compte.mid(3, 5);
  saisie.libelleAgence = e.libelleAgence.toString();
  saisie.dateArret = arret.toString(jj);
  saisie.dateReprise = reprise.toString(jj);
  saisie.montant = vb::CStr(total);
  saisie.charge26 = vb::CStr(e.chargePat);
  saisie.charge1221 = vb::CStr(e.chargeCp);
  saisie.charge0375 = vb::CStr(e.chargeCi);
  saisie.effectif = QString::number(cpt);
  saisie.heures = QStringLiteral("40");
  saisie.telephone = e.telephone.toString();
  const ci::Refus r = ci::Verif_entete(saisie, today);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_TRUE(app.ui().messages.empty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  ci_fixture::entete(cnx, e);
  app.main().rs_EntCi.requery();

  // The header window's export button, the path fixed.
  app.main().item(QStringLiteral("wTraitCi"))->trigger();
  auto* f = qobject_cast<FrmEntCi*>(app.main().fenetre(QStringLiteral("FrmEntCi")));
  ASSERT_TRUE(f);
  f->chkChemin->setChecked(true);
  f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(0, 2));
  f->cmdexpor->click();
  const QString chemin = expor(reference + QStringLiteral("_CI .txt"));
  ASSERT_TRUE(QFile::exists(chemin)) << app.ui().texts().join(QLatin1Char('|')).toStdString();

  validation::ci::FormatCi format(today.year());
  const Execution x = validation::executerValidation(format, chemin);
  EXPECT_EQ(verdictPropre(x, chemin), QStringList()) << bilan(x);
  EXPECT_EQ(x.nombreLignes, 4);
  EXPECT_DOUBLE_EQ(x.totalLignes(), total);
  // No box: the charges, the dates and the account passed; totals agree.
  EXPECT_TRUE(x.boites.size() == 1) << bilan(x);
  EXPECT_EQ(x.libelles.value(QStringLiteral("LabDAS2")), QString()) << bilan(x);
}

// ---- DAC: the first quarter of 2024 and the month of February 2024

TEST_P(ExportsValides, DacExportedIsClean) {
  platform::Connection& cnx = app.cnx();
  dac_rows::ajouterEmployeur(cnx, QStringLiteral("12345678"));
  dac_rows::ajouterPeriode(cnx, QStringLiteral("2024T1"));
  // A national employee present all the quarter, paid on a bank account.
  dac_rows::Salarie a;
  a.num = numeroSS(QStringLiteral("8512340001"));
  a.banque = rib(QStringLiteral("001"), QStringLiteral("002300000123456"));
  // A national employee who entered during the quarter, paid on a postal account.
  dac_rows::Salarie b;
  b.num = numeroSS(QStringLiteral("9200420031"));
  b.nom = QStringLiteral("HAMIDI");
  b.prenom = QStringLiteral("SAMIA");
  b.dateNaiss = QDate(1992, 3, 11);
  b.numActe = QStringLiteral("00042");
  b.commune = QStringLiteral("0101");
  b.prenomPere = QStringLiteral("SAID");
  b.nomMere = QStringLiteral("MEZIANE");
  b.prenomMere = QStringLiteral("NADIA");
  b.nin = QStringLiteral("219920009000421234");
  b.ccp = ccp(QStringLiteral("1234567"));
  b.banque = QStringLiteral("");
  b.adresse = QStringLiteral("3 CITE DES PINS BLIDA");
  b.telephone = QStringLiteral("0661234567");
  b.email = QStringLiteral("");
  b.cin = QStringLiteral("000000987654321");
  // A foreign employee who left during the quarter: no NIN, no account.
  dac_rows::Salarie c;
  c.num = numeroSS(QStringLiteral("8098765432"));
  c.nom = QStringLiteral("SMITH");
  c.prenom = QStringLiteral("JOHN");
  c.dateNaiss = QDate(1980, 5, 1);
  c.etranger = QStringLiteral("O");
  c.numActe = QVariant();
  c.commune = QVariant();
  c.prenomPere = QStringLiteral("PETER");
  c.nomMere = QStringLiteral("BROWN");
  c.prenomMere = QStringLiteral("MARY");
  c.nin = QVariant();
  c.ccp = QVariant();
  c.banque = QVariant();
  c.profes = QStringLiteral("INGENIEUR");
  c.adresse = QStringLiteral("5 BOULEVARD KRIM BELKACEM ORAN");
  c.telephone = QVariant();
  c.email = QStringLiteral("john@mail.com");
  c.cin = QVariant();
  c.idNat = QStringLiteral("150");
  for (const dac_rows::Salarie* s : {&a, &b, &c}) dac_rows::ajouterSalarie(cnx, *s);

  // The lines as the entry window checks and stores them, for a quarter and
  // for the month of February of a leap year.
  struct Saisie {
    const dac_rows::Salarie* salarie;
    dac::Mouvement mouvement;
    const char* date;
    dac::UniteDuree unite;
    const char* duree;
    const char* assiette;  // typed with "." and swapped to the locale's separator
  };
  const struct {
    const char* periode;
    std::vector<Saisie> saisies;
  } declarations[] = {
      {"2024T1",
       {{&a, dac::Mouvement::Entree, "01/09/2019", dac::UniteDuree::Jours, "63", "58320.75"},
        {&b, dac::Mouvement::Entree, "12/02/2024", dac::UniteDuree::Jours, "35", "31250.5"},
        {&c, dac::Mouvement::Sortie, "15/03/2024", dac::UniteDuree::Heures, "400", "48000.25"}}},
      {"202402",
       {{&a, dac::Mouvement::Entree, "01/09/2019", dac::UniteDuree::Jours, "21", "19440.25"},
        {&b, dac::Mouvement::Entree, "12/02/2024", dac::UniteDuree::Jours, "14", "12500.6"},
        {&c, dac::Mouvement::Sortie, "29/02/2024", dac::UniteDuree::Heures, "168", "17640.8"}}},
  };
  for (const auto& decl : declarations) {
    SCOPED_TRACE(decl.periode);
    const QString periode = QString::fromLatin1(decl.periode);
    if (periode != QLatin1String("2024T1")) dac_rows::ajouterPeriode(cnx, periode);
    double total = 0;
    for (const Saisie& s : decl.saisies) {
      dac::SaisieLigne l;
      l.mouvement = s.mouvement;
      l.date = QString::fromLatin1(s.date);
      l.unite = s.unite;
      l.duree = QString::fromLatin1(s.duree);
      l.assiette = QString::fromLatin1(s.assiette).replace(QLatin1Char('.'), GetParam());
      l.numSalarie = s.salarie->num;
      l.periode = periode;
      const dac::Verdict v = dac::Valider_Saisie(l, dac::FenetreLigne::Saisie, [](const QString&) { return true; });
      ASSERT_EQ(v.issue, dac::Verdict::Issue::Valide) << v.message.toStdString();
      dac_rows::Ligne r;
      r.num = s.salarie->num;
      r.periode = periode;
      r.assiette = v.assiette;
      r.nbjt = v.duree;
      r.typeNbjt = s.unite == dac::UniteDuree::Jours ? QStringLiteral("J") : QStringLiteral("H");
      r.dateES = v.date;
      r.typeES = s.mouvement == dac::Mouvement::Entree ? QStringLiteral("E") : QStringLiteral("S");
      dac_rows::ajouterLigne(cnx, r);
      total += v.assiette;
    }
    dac_rows::Entete e;
    e.periode = periode;
    e.assiette = total;
    e.effectif = 3;
    e.assietteCalc = total;
    e.effectifCalc = 3;
    dac_rows::ajouterEntete(cnx, e);
    app.main().rs_EntDac.requery();

    dac::DemandeExport d;
    d.declaration = {QStringLiteral("12345678"), periode, 1};
    d.assiette = total;
    d.effectifTotal = 3;
    d.cheminFige = true;
    ASSERT_EQ(dac::exporterDac(d), dac::IssueExport::Exportee)
        << app.ui().texts().join(QLatin1Char('|')).toStdString();
    const QString chemin = expor(QStringLiteral("12345678_DAC_NOMINATIVE_") + periode + QStringLiteral(".txt"));
    ASSERT_TRUE(QFile::exists(chemin));

    validation::dac::FormatDac format;
    const Execution x = validation::executerValidation(format, chemin);
    // The export's filler for a missing e-mail is the fund's own and reads as
    // a wrong address: a corrected anomaly, never a rejection.
    EXPECT_EQ(verdictPropre(x, chemin),
              QStringList{QStringLiteral("Ligne N°:2  -  N° SS: ") + b.num +
                          QStringLiteral("  -  Nom : HAMIDI SAMIA  -  Mail = NON FOURNIE est incorrecte")})
        << bilan(x);
    EXPECT_EQ(x.nombreLignes, 3);
    EXPECT_DOUBLE_EQ(x.totalLignes(), total);
    EXPECT_EQ(format.nationaux(), 2);
    EXPECT_EQ(format.sansCompte(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Separateurs, ExportsValides, ::testing::Values(QChar(u'.'), QChar(u',')),
                         [](const ::testing::TestParamInfo<QChar>& i) {
                           return i.param == u'.' ? std::string("Point") : std::string("Virgule");
                         });

// ---- Awkward declarations. Each case is built on a small clean declaration
// through the paths the program offers (what the windows store, the DAS
// import, the DAS and DAC transfers), then exported into the fixed folder.
// Either the export refuses it with a box that names the line to correct
// and writes nothing, or the file it writes passes the fund's checks with no
// blocking rejection.

enum class Attendu {
  Refus,
  Propre,
};
void PrintTo(Attendu a, std::ostream* os) { *os << (a == Attendu::Refus ? "refus" : "propre"); }

// The blocking rejections of a run, as texts (none for a clean file).
QStringList bloquants(const Execution& e) {
  QStringList t;
  if (e.issue != Issue::Complete) t << QStringLiteral("run ended early: ") + QString::fromStdString(bilan(e));
  for (const auto& c : e.constats.rejets().constats())
    if (c.bloquant) t << c.texte.complet();
  return t;
}

// The files a folder holds.
QStringList fichiers(const QString& dossier) { return QDir(dossier).entryList(QDir::Files); }

// What the validation window shows the clerk of a run, judged on its own
// terms: why the clerk would be told the file is not fit to send (nothing
// when it is). An error box is any box but the summary and the information
// boxes; no rejection may stand that returns the file (a blocking one, a
// header finding, or in CI any counted one); both totals must read "=" (the
// CI window writes nothing when they agree, and shows no label dark red).
QStringList pourquoiLaFenetreRefuse(const Execution& e, validation::FormatValidation& format) {
  QStringList t;
  if (e.issue != Issue::Complete) t << QStringLiteral("run ended early");
  for (const auto& b : e.boites)
    if (!b.texte.startsWith(QStringLiteral("Extraction Terminée")) && b.icone != platform::Icon::Information)
      t << QStringLiteral("error box: ") + b.texte;
  const bool ci = dynamic_cast<validation::ci::FormatCi*>(&format) != nullptr;
  for (const auto& c : e.constats.rejets().constats()) {
    if (c.ligne <= 0)
      t << QStringLiteral("header rejection: ") + c.texte.complet();
    else if (c.bloquant)
      t << QStringLiteral("blocking rejection: ") + c.texte.complet();
  }
  if (ci && e.constats.rejets().compte() != 0) t << QStringLiteral("CI rejections counted");
  const QString comparaison = e.libelles.value(format.reglages().labelComparaison);
  if (comparaison.contains(u'<') || comparaison.contains(u'>') || (!ci && comparaison.count(u'=') != 2) ||
      (ci && !comparaison.isEmpty()) || !e.libellesRougeFonce.isEmpty())
    t << QStringLiteral("totals: ") + comparaison;
  return t;
}

// A file the export refused, as it would have been written without its
// check: its name and bytes (nothing when it could not even be made).
using SansControle = std::function<std::optional<std::pair<QString, QByteArray>>()>;

// What every case checks once the export has run: a refusal names the line
// (the text `nomme`) and leaves no file in `dossier`; a written file is whole
// and, read back from the disc under the name it was written with, gets the
// fund's acceptance from the validation run the windows make.
void juger(Attendu attendu, const QString& dossier, const QString& nomme, StartedApp& app,
           validation::FormatValidation& format, int lignes, const SansControle& sansControle = {}) {
  const QString boites = app.ui().texts().join(QStringLiteral(" | "));
  // The wait cursor never stays over a box or the dialog, nor after the command.
  EXPECT_EQ(app.ui().underHourglass, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  const QStringList ecrits = fichiers(dossier);
  if (ecrits.isEmpty()) {
    EXPECT_EQ(attendu, Attendu::Refus) << boites.toStdString();
    EXPECT_TRUE(boites.contains(nomme)) << "the refusal does not name " << nomme.toStdString() << ": "
                                        << boites.toStdString();
    EXPECT_FALSE(boites.contains(QStringLiteral("succès"))) << boites.toStdString();
    // The window, run on the file as it would have been written, refuses it too.
    if (sansControle) {
      if (const auto fichier = sansControle()) {
        const Execution e = validation::executerValidation(
            format, fichier->first, [&](QString*) { return std::optional<QByteArray>(fichier->second); });
        EXPECT_NE(pourquoiLaFenetreRefuse(e, format), QStringList())
            << "refused, yet the window accepts " << fichier->first.toStdString() << ":\n"
            << bilan(e) << "\n--- refus: " << boites.toStdString();
      }
    }
    return;
  }
  ASSERT_EQ(ecrits.size(), 1) << ecrits.join(QLatin1Char(' ')).toStdString();
  const QString chemin = QDir(dossier).filePath(ecrits[0]);
  EXPECT_EQ(attendu, Attendu::Propre) << "exported as " << ecrits[0].toStdString() << ": "
                                      << lire(chemin).toStdString();
  EXPECT_TRUE(boites.contains(QStringLiteral("succès vers ")) && boites.endsWith(ecrits[0])) << boites.toStdString();
  const Execution e = validation::executerValidation(format, chemin);
  const validation::Verdict v = format.verdict(e);
  EXPECT_TRUE(v.accepte()) << "the fund refuses " << ecrits[0].toStdString() << ":\n"
                           << bilan(e) << "\n--- fichier:\n"
                           << lire(chemin).toStdString();
  EXPECT_EQ(bloquants(e), QStringList()) << lire(chemin).toStdString();
  // What the window shows the clerk agrees.
  EXPECT_EQ(pourquoiLaFenetreRefuse(e, format), QStringList()) << bilan(e) << "\n--- fichier:\n"
                                                               << lire(chemin).toStdString();
  EXPECT_EQ(e.nombreLignes, lignes) << "the file is not whole";
}

// The folder the export writes into: the fixed one, or an empty folder where
// the save dialog gets the name typed.
QString dossierEcrit(StartedApp& app, const char* enregistrerSous) {
  const QString expor = QDir(app.folder()).filePath(QStringLiteral("expor"));
  if (!enregistrerSous) {
    EXPECT_EQ(fichiers(expor), QStringList());
    return expor;
  }
  const QString dossier = QDir(app.folder()).filePath(QStringLiteral("choisi"));
  EXPECT_TRUE(QDir().mkpath(dossier));
  app.ui().saveWith(QDir(dossier).filePath(QString::fromUtf8(enregistrerSous)));
  return dossier;
}

// ---- Awkward DAS: campaign 2010 of employer 12345678

// A line as the entry window stores it (entry during the campaign), then `changes`.
void ligneDas(platform::Connection& cnx, const QString& num, const Colonnes& changes = {}, int annee = 2010) {
  cnx.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                             "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values (?, 1, "
                             "'12345678', ?, 1, 120000.5, 10, 'M', '2009-09-01', 'E', 'N', '')"),
              {num, annee});
  for (auto it = changes.cbegin(); it != changes.cend(); ++it)
    cnx.execute(QStringLiteral("update ligne_das set %1 = ? where num_salarie = ? and annee = ?").arg(it.key()),
                {it.value().isValid() ? it.value() : QVariant(QMetaType(QMetaType::QString)), num, annee});
}

// A version 4.0 import file of one clean employee and line (the fields in
// the order of the format), its movement as given, then the fields of
// `remplaces` (by their index from 0) as given.
QByteArray importDas(const QString& num, const char* mouvement = "01/02/2005", const char* type = "E",
                     const QMap<int, QString>& remplaces = {}) {
  QStringList champs{num,
                     "HAMIDI",
                     "SAMIA",
                     "C",
                     "11/03/1988",
                     "BLIDA",
                     "3 CITE DES PINS BLIDA",
                     "BLIDA",
                     "09000",
                     "N",
                     "N",
                     "",
                     rib(QStringLiteral("001"), QStringLiteral("002300000123456")),
                     "BNA",
                     "BLIDA",
                     "COMPTABLE",
                     "254310.75",
                     "12",
                     "M",
                     mouvement,
                     type,
                     "F",
                     "0661234567",
                     "",
                     "000000987654321",
                     "004",
                     "00042",
                     "219880009000421234",
                     "MOHAMED",
                     "KACI",
                     "FATMA",
                     "0903"};
  for (auto it = remplaces.cbegin(); it != remplaces.cend(); ++it) champs[it.key()] = it.value();
  const QString texte = QStringLiteral("DAS VELMORANT VER 4.0\r\n12345678;2010;1;254310.75;1;\r\n") +
                        champs.join(QLatin1Char(';')) + QStringLiteral(";\r\n");
  return texte.toLatin1();
}

// One more employee (kDix, `salarie` applied) with a line (`ligne` applied).
QString salarieEtLigneDas(platform::Connection& c, const Colonnes& salarie, const Colonnes& ligne = {});

// The DAS import of those bytes, as its window runs it.
void importerDas(platform::Connection& c, const QByteArray& octets) {
  QTemporaryFile fichier;
  ASSERT_TRUE(fichier.open());
  fichier.write(octets);
  fichier.close();
  const das_import::ResultatImport r = das_import::importer(c, fichier.fileName(), 2026);
  EXPECT_EQ(r.issue, das_import::ResultatImport::Issue::Importe) << r.erreur.toStdString();
}

struct CasDas {
  const char* nom;
  friend void PrintTo(const CasDas& c, std::ostream* os) { *os << c.nom; }
  Attendu attendu;
  // Builds the case; returns what the refusal must name (the employee's number).
  std::function<QString(platform::Connection&)> preparer;
  bool base = true;      // the clean employee and line first
  bool declarer = true;  // the clerk then types the lines' totals into the header
  // The name typed in the save dialog (the path not fixed); none: the fixed folder.
  const char* enregistrerSous = nullptr;
  // The name the file must then have in its folder; none: not judged.
  const char* ecritSous = nullptr;
};

// Born in 1975 as the number says, the birth certificate's digits in it.
const QString kDix = QStringLiteral("7512340031");
const QString kNomDas = QStringLiteral("12345678_DAS_2010.txt");

QString salarieEtLigneDas(platform::Connection& c, const Colonnes& salarie, const Colonnes& ligne) {
  const QString n = salarieDas(c, kDix, salarie);
  ligneDas(c, n, ligne);
  return n;
}

// The clean line made `n` lines of `montant` (the same employee; the fund
// has no rule against it), the header declaring `total`, their exact sum, as
// the clerk types it.
QString lignesNombreuses(platform::Connection& c, int n, double montant, double total) {
  c.execute(QStringLiteral("update ligne_das set sal_annuel = ? where annee = 2010"), {montant});
  c.execute(QStringLiteral("with recursive n(i) as (select 2 union all select i + 1 from n where i < ?) insert into "
                           "ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, nbj_travail, "
                           "type_dure, date_es, type_date_es, Confirme, MotifDuree) select num_salarie, cpt_z, "
                           "num_emp, annee, type_das, sal_annuel, nbj_travail, type_dure, date_es, type_date_es, "
                           "Confirme, MotifDuree from ligne_das, n where annee = 2010"),
            {n});
  c.execute(QStringLiteral("update entete_das set sum_annuel = ?, total_salarie = ? where annee = 2010"), {total, n});
  return QString();
}

const CasDas kCasDas[] = {
    // Large declarations whose header holds the exact sum of their lines.
    {"VingtMilleLignesDe2999999v99", Attendu::Propre,
     [](platform::Connection& c) { return lignesNombreuses(c, 20000, 2999999.99, 59999999800.0); }, true, false},
    {"MilleLignesDe9999999999v99", Attendu::Propre,
     [](platform::Connection& c) { return lignesNombreuses(c, 1000, 9999999999.99, 9999999999990.0); }, true, false},
    {"CinqMilleLignesDe12345678v91", Attendu::Propre,
     [](platform::Connection& c) { return lignesNombreuses(c, 5000, 12345678.91, 61728394550.0); }, true, false},
    // Older data: a declaration numbered 0, which the fund refuses.
    {"DeclarationNumeroZero", Attendu::Refus,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update entete_das set Type = 0"));
       c.execute(QStringLiteral("update ligne_das set type_das = 0"));
       return QStringLiteral("(Type) est 0");
     }},
    {"LigneSansMouvementNiDate", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"date_es", QVariant()}, {"type_date_es", ""}});
     }},
    {"SalarieSansProfession", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"profes", QVariant()}});
     }},
    {"LigneSansCodeFonction", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"IdFonction", "0000"}});
     }},
    {"NomAvecPointVirgule", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"nom", "BEN;ALI"}});
     }},
    {"AdresseAvecPointVirguleEtRetourLigne", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"adresse", "12 RUE DES FRERES;\r\nBAB EL OUED\nALGER"}});
     }},
    {"PrenomHorsWindows1252", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"prenom", QStringLiteral("\u0141UKASZ")}});
     }},
    {"SalarieSupprimeAvecSaLigne", Attendu::Refus,
     [](platform::Connection& c) {
       const QString n = salarieEtLigneDas(c, {});
       c.execute(QStringLiteral("delete from salarie where Num_Salarie = ?"), {n});
       return n;
     }},
    {"EtrangerDeNationaliteInconnue", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"etranger", "O"}, {"IdNat", "999"}, {"NIN", QVariant()}, {"num_cpt_ccp", ""}});
     }},
    // Written with the NIN of zeros, which the fund tolerates.
    {"NinSaisiEnPartie", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"NIN", "10085000101000____"}});
     }},
    {"SalarieDeMoinsDe15Ans", Attendu::Refus,
     [](platform::Connection& c) {
       const QString n = salarieDas(c, QStringLiteral("9812340031"), {{"date_naiss", "1998-05-01"}});
       ligneDas(c, n);
       return n;
     }},
    {"ConfirmationAbsente", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(
           c, {}, {{"sal_annuel", 25000.0}, {"nbj_travail", 10}, {"type_dure", "J"}, {"Confirme", QVariant()}});
     }},
    {"TotauxStockesSansValeur", Attendu::Propre,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update entete_das set sum_calc = null, total_calc = null"));
       return QString();
     }},
    // The lines of 2009 transferred into 2010: one left in the 2009 campaign.
    {"SortieTransfereeDeLAnneePrecedente", Attendu::Refus,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update ligne_das set annee = 2009"));
       const QString n = salarieDas(c, kDix);
       ligneDas(c, n, {{"date_es", "2009-03-31"}, {"type_date_es", "S"}}, 2009);
       platform::Recordset source;
       source.openWhole(das_transfert::requeteLignes(), c, {2009, QStringLiteral("12345678")});
       EXPECT_EQ(das_transfert::copier(c, source, 2010, {}), 2);
       return n;
     }},
    // The same transfer into a header declared 0/0 that nobody updated.
    {"TotauxDeclaresPerimesApresTransfert", Attendu::Refus,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update ligne_das set annee = 2009"));
       c.execute(
           QStringLiteral("update entete_das set sum_annuel = 0, total_salarie = 0, sum_calc = 0, "
                          "total_calc = 0"));
       platform::Recordset source;
       source.openWhole(das_transfert::requeteLignes(), c, {2009, QStringLiteral("12345678")});
       EXPECT_EQ(das_transfert::copier(c, source, 2010, {}), 1);
       return das::kTotauxDifferentsExport;
     },
     true, false},
    // A declaration imported whole: stored totals left at 0, no confirmation.
    {"DeclarationImportee", Attendu::Propre,
     [](platform::Connection& c) {
       importerDas(c, importDas(numeroSS(QStringLiteral("8800420031"))));
       return QString();
     },
     false, false},
    // An imported line whose exit falls in an earlier campaign.
    {"ImporteeAvecSortieHorsCampagne", Attendu::Refus,
     [](platform::Connection& c) {
       const QString n = numeroSS(QStringLiteral("8800420031"));
       importerDas(c, importDas(n, "15/05/2008", "S"));
       return n;
     },
     false, false},
    // Imported as another program wrote it: lower case, accents, "'" and "-", blanks around.
    {"ImporteeEnMinusculesAccentuees", Attendu::Propre,
     [](platform::Connection& c) {
       importerDas(c, importDas(numeroSS(QStringLiteral("8800420031")), "01/02/2005", "E",
                                {{1, QStringLiteral(" d'hamidi-chérif ")},
                                 {2, QStringLiteral("élodie ")},
                                 {6, QStringLiteral("  3 cité des pins ")}}));
       return QString();
     },
     false, false},
    // Imported with no salary for its twelve months.
    {"ImporteeSansSalaire", Attendu::Refus,
     [](platform::Connection& c) {
       const QString n = numeroSS(QStringLiteral("8800420031"));
       importerDas(c, importDas(n, "01/02/2005", "E", {{16, QStringLiteral("0")}}));
       c.execute(QStringLiteral("update entete_das set sum_annuel = 0"));
       return n;
     },
     false, false},
    {"NomAvecRetourLigne", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"nom", "BEN\nALI"}, {"prenom", "KARIM\r\nAMINE"}});
     }},
    // Save dialog: another name, which the fund refuses: the box gives the one it expects.
    {"EnregistreeSousUnAutreNom", Attendu::Refus, [](platform::Connection&) { return kNomDas; }, true, true,
     "DAS 2010 BATIR.txt"},
    {"EnregistreeSansExtension", Attendu::Refus, [](platform::Connection&) { return kNomDas; }, true, true,
     "essai_sans_ext"},
    // The proposed name typed without its extension: ".txt" is added.
    {"NomProposeSansExtension", Attendu::Propre, [](platform::Connection&) { return QString(); }, true, true,
     "12345678_DAS_2010"},
    // Money kept to the cent. Older data of three decimals, the header typed
    // as the fund adds them up otherwise: refused naming the amount.
    {"SalairesATroisDecimales", Attendu::Refus,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update ligne_das set sal_annuel = 100000.105"));
       salarieEtLigneDas(c, {}, {{"sal_annuel", 100000.105}});
       c.execute(QStringLiteral("update entete_das set sum_annuel = 200000.21, total_salarie = 2"));
       return enLocale("100000.105");
     },
     true, false},
    // Amounts beyond what the file and the sums hold, with a matching header.
    {"DeuxSalairesDe6e14", Attendu::Refus,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update ligne_das set sal_annuel = 6e14"));
       salarieEtLigneDas(c, {}, {{"sal_annuel", 6e14}});
       return QStringLiteral("Somme des salaires de l'en-tête");
     }},
    {"DeuxSalairesDe16Chiffres", Attendu::Refus,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update ligne_das set sal_annuel = 12345678901234.56"));
       salarieEtLigneDas(c, {}, {{"sal_annuel", 12345678901234.56}});
       return QStringLiteral("Somme des salaires de l'en-tête");
     }},
    // The largest amounts kept: written, and the fund's totals agree.
    {"GrandsMontantsJustes", Attendu::Propre,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update ligne_das set sal_annuel = 4999999999999.99"));
       salarieEtLigneDas(c, {}, {{"sal_annuel", 4999999999999.99}});
       c.execute(QStringLiteral("update entete_das set sum_annuel = 9999999999999.98, total_salarie = 2"));
       return QString();
     },
     true, false},
    // Texts as a clerk types them: lower case, accents, "'" and "-", blanks around.
    {"NomsEnMinusculesAccentuesAvecApostropheEtTiret", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(
           c, {{"nom", QStringLiteral("  d'ALEMBERT-chérif ")}, {"prenom", QStringLiteral("élodie ")}});
     }},
    {"NomFaitDeBlancs", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"nom", "     "}});
     }},
    {"NomPlusLongQueSonChamp", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"nom", QString(120, u'A')}});
     }},
    // Kept from an older version: a 29 February of a year without one.
    {"NaissanceAu29FevrierImpossible", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"date_naiss", "1975-02-29"}});
     }},
    {"NaissanceAu29FevrierBissextile", Attendu::Propre,
     [](platform::Connection& c) {
       const QString n = salarieDas(c, QStringLiteral("7612340031"), {{"date_naiss", "1976-02-29"}});
       ligneDas(c, n);
       return n;
     }},
    // The campaign's first and last days.
    {"EntreeLePremierJourDeLaCampagne", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"date_es", "2009-07-01"}});
     }},
    {"SortieLeDernierJourDeLaCampagne", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"date_es", "2010-06-30"}, {"type_date_es", "S"}});
     }},
    {"EntreeApresLaCampagne", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"date_es", "2010-07-01"}});
     }},
    // No salary for a worked duration: the fund rejects the line.
    {"SalaireNul", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"sal_annuel", 0.0}});
     }},
    {"SalaireNegatif", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"sal_annuel", -1500.0}});
     }},
    {"SalaireDUnDemiCentime", Attendu::Refus,
     [](platform::Connection& c) {
       salarieEtLigneDas(c, {}, {{"sal_annuel", 0.005}});
       return QStringLiteral("Somme des salaires de l'en-tête");
     }},
    {"DureeNegative", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"nbj_travail", -3}});
     }},
    {"DureeDeTreizeMois", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {}, {{"nbj_travail", 13}});
     }},
    // The same employee twice in the declaration: the fund has no rule against it.
    {"DeuxLignesPourLeMemeSalarie", Attendu::Propre,
     [](platform::Connection& c) {
       const QString n = salarieEtLigneDas(c, {});
       ligneDas(c, n);
       return n;
     }},
    // Tolerated by the fund: a national without NIN, empty or blank.
    {"NinVide", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"NIN", ""}});
     }},
    {"NinFaitDeBlancs", Attendu::Propre,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"NIN", "                  "}});
     }},
    // Kept from older versions: codes in lower case (a unit "m" counts no
    // hours for the confirmation rule), an empty confirmation.
    {"CodesEnMinuscules", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {{"sf", "m"}, {"SEXE", "m"}}, {{"type_dure", "m"}, {"type_date_es", "e"}});
     }},
    {"ConfirmationVide", Attendu::Refus,
     [](platform::Connection& c) {
       return salarieEtLigneDas(c, {},
                                {{"sal_annuel", 25000.0}, {"nbj_travail", 10}, {"type_dure", "J"}, {"Confirme", ""}});
     }},
    // A declaration without lines, declared 0 and 0.
    {"DeclarationSansLigne", Attendu::Propre,
     [](platform::Connection& c) {
       inserer(c, QStringLiteral("entete_das"),
               {{"num_emp", "12345678"},
                {"annee", 2010},
                {"Type", 1},
                {"sum_annuel", 0},
                {"total_salarie", 0},
                {"sum_calc", 0},
                {"total_calc", 0}});
       return QString();
     },
     false},
    // Another copy set the header's count to 0 after the lines were made.
    {"EnteteRemiseAZeroSalarie", Attendu::Refus,
     [](platform::Connection& c) {
       c.execute(QStringLiteral("update entete_das set total_salarie = 0"));
       return das::kTotauxDifferentsExport;
     },
     true, false},
    {"EnregistreeEnMajuscules", Attendu::Propre, [](platform::Connection&) { return QString(); }, true, true,
     "12345678_DAS_2010.TXT"},
    {"EnregistreeAvecDeuxExtensions", Attendu::Propre, [](platform::Connection&) { return QString(); }, true, true,
     "12345678_DAS_2010.txt.txt"},
    // Trailing dots and blanks of the typed name go before ".txt" is added.
    {"EnregistreeAvecUnPointFinal", Attendu::Propre, [](platform::Connection&) { return QString(); }, true, true,
     "12345678_DAS_2010.", "12345678_DAS_2010.txt"},
    {"EnregistreeAvecDesPointsEtBlancsFinaux", Attendu::Propre, [](platform::Connection&) { return QString(); }, true,
     true, "12345678_DAS_2010 . .", "12345678_DAS_2010.txt"},
    {"EnregistreeAvecUnBlancFinal", Attendu::Propre, [](platform::Connection&) { return QString(); }, true, true,
     "12345678_DAS_2010.txt ", "12345678_DAS_2010.txt"},

};

class DasDifficile : public ::testing::TestWithParam<std::tuple<CasDas, QChar>> {
 protected:
  DasDifficile() : sep_(std::get<1>(GetParam())) {}
  Separateur sep_;
  StartedApp app;
};

TEST_P(DasDifficile, RefusedNamingTheLineOrExportedClean) {
  const CasDas& cas = std::get<0>(GetParam());
  platform::Connection& cnx = app.cnx();
  inserer(cnx, QStringLiteral("employeur"),
          {{"num_emp", "12345678"}, {"rais_soc", "SARL BATIR"}, {"adresse", "ZONE INDUSTRIELLE ROUIBA"}});
  if (cas.base) {
    ligneDas(cnx, salarieDas(cnx, QStringLiteral("7512345678")));
    inserer(cnx, QStringLiteral("entete_das"),
            {{"num_emp", "12345678"},
             {"annee", 2010},
             {"Type", 1},
             {"sum_annuel", 120000.5},
             {"total_salarie", 1},
             {"sum_calc", 120000.5},
             {"total_calc", 1}});
  }
  const QString nomme = cas.preparer(cnx);
  if (cas.declarer)
    cnx.execute(QStringLiteral(
        "update entete_das set sum_annuel = (select total(sal_annuel) from ligne_das where annee = 2010), "
        "total_salarie = (select count(*) from ligne_das where annee = 2010) where annee = 2010"));
  const int lignes = cnx.scalar(QStringLiteral("select count(*) from ligne_das where annee = 2010")).toInt();
  platform::Recordset rs;
  rs.open(QStringLiteral("select * from entete_das where annee = 2010"), cnx);
  const std::optional<das::EnteteDas> entete = das::lireEntete(rs);
  ASSERT_TRUE(entete);
  app.ui().clear();
  const QString dossier = dossierEcrit(app, cas.enregistrerSous);
  const std::optional<QString> ecrit = das::exporterDeclaration(cnx, {*entete, !cas.enregistrerSous});
  validation::FormatDas format;
  // The file without the export's checks: its records as the export makes
  // them, under the header as stored.
  const SansControle sansControle = [&]() -> std::optional<std::pair<QString, QByteArray>> {
    try {
      const das::ExamenLignes x = das::examinerLignes(cnx, *entete);
      const auto nom = das::nomFichierDas(*entete);
      if (!x.fichier.erreur.isEmpty() || !nom || vb::isNull(entete->sum_annuel) || vb::isNull(entete->total_salarie))
        return std::nullopt;
      QStringList l = x.fichier.lignes;
      l[0] = das::kVersionDas;
      l[1] = QStringLiteral("%1;%2;%3;%4;%5;")
                 .arg(entete->num_emp)
                 .arg(entete->annee)
                 .arg(entete->Type)
                 .arg(vb::CStr(entete->sum_annuel), vb::CStr(entete->total_salarie));
      const QString sous = cas.enregistrerSous ? QFileInfo(QString::fromUtf8(cas.enregistrerSous)).fileName() : *nom;
      QString erreur;
      const auto octets = common::octetsExport(sous, l, &erreur);
      if (!octets) return std::nullopt;
      return std::make_pair(sous, *octets);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  juger(cas.attendu, dossier, nomme, app, format, lignes, sansControle);
  if (ecrit) {
    EXPECT_EQ(QFileInfo(*ecrit).absolutePath(), QFileInfo(dossier).absoluteFilePath());
  }
  if (cas.ecritSous) {
    EXPECT_EQ(fichiers(dossier), QStringList{QString::fromUtf8(cas.ecritSous)});
  }
}

// ---- CI: a site stopped four days, six weeks before today

QString salarieCi(platform::Connection& cnx, const QString& dix, const Colonnes& changes = {}) {
  const QString num = numeroSS(dix);
  cnx.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction, "
                             "etranger) values (?, 1, 'BENALI', 'AHMED', '1985-06-15', 'MACON', '0712', 'N')"),
              {num});
  appliquer(cnx, QStringLiteral("salarie"), QStringLiteral("Num_Salarie"), num, changes);
  return num;
}

void ligneCi(platform::Connection& cnx, const QString& num, const QDate& today, int reprise = -38) {
  ci_fixture::Ligne l;
  l.reference = QStringLiteral("123456780000000017");
  l.numero = num;
  l.cpt = 1;
  l.embauche = QDate(2005, 3, 1);
  l.arret = today.addDays(-42);
  l.reprise = today.addDays(reprise);
  l.heures = 32;
  l.salaire = 187.5;
  l.indemnite = 4500;
  ci_fixture::ligne(cnx, l);
}

struct CasCi {
  const char* nom;
  friend void PrintTo(const CasCi& c, std::ostream* os) { *os << c.nom; }
  Attendu attendu;
  std::function<QString(platform::Connection&, const QDate& today)> preparer;
  const char* enregistrerSous = nullptr;  // as for the DAS
  bool declarer = true;                   // the clerk then types the lines' totals and charges into the header
};

const QString kNomCi = QStringLiteral("123456780000000017_CI.txt");

const CasCi kCasCi[] = {
    // Older data the fund's check of the header refuses: refused naming the field.
    // An account whose remainder is 0 but which begins "007" (a postal account).
    {"CompteDuChantier007", Attendu::Refus,
     [](platform::Connection& c, const QDate&) {
       c.execute(QStringLiteral("update Entete_CI set NCompteBnq = '00717611456600904168'"));
       return QStringLiteral("NCompteBnq");
     }},
    {"CompteDuChantierDe21Chiffres", Attendu::Refus,
     [](platform::Connection& c, const QDate&) {
       c.execute(QStringLiteral("update Entete_CI set NCompteBnq = ?"),
                 {rib(QStringLiteral("001"), QStringLiteral("002300000123456")) + QStringLiteral("7")});
       return QStringLiteral("NCompteBnq");
     }},
    {"RepriseDuChantierAvantSonArret", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       c.execute(QStringLiteral("update Entete_CI set Date_reprise = ?"), {t.addDays(-44).toString(Qt::ISODate)});
       return QStringLiteral("Date_reprise");
     }},
    {"ReferenceAvecUneLettre", Attendu::Refus,
     [](platform::Connection& c, const QDate&) {
       c.execute(QStringLiteral("update Entete_CI set N_Identifiant = '12345678000000001A'"));
       c.execute(QStringLiteral("update Detail_CI set N_Identif = '12345678000000001A'"));
       return QStringLiteral("N_Identifiant");
     }},
    // Written without profession, which the fund requires: refused naming the employee.
    {"SalarieSansProfession", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix, {{"profes", QVariant()}});
       ligneCi(c, n, t);
       return n;
     }},
    // Written "BEN,ALI": the CI checks want a name, whatever it holds.
    {"NomAvecPointVirgule", Attendu::Propre,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix, {{"nom", "BEN;ALI"}});
       ligneCi(c, n, t);
       return n;
     }},
    {"ProfessionAvecPointVirguleEtRetourLigne", Attendu::Propre,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix, {{"profes", "MACON;\r\nCOFFREUR"}});
       ligneCi(c, n, t);
       return n;
     }},
    {"NomHorsWindows1252", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix, {{"nom", QStringLiteral("\u0141ODZ")}});
       ligneCi(c, n, t);
       return n;
     }},
    {"SalarieSupprimeAvecSaLigne", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t);
       c.execute(QStringLiteral("delete from salarie where Num_Salarie = ?"), {n});
       return n;
     }},
    {"SalarieDeMoinsDe15Ans", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix, {{"date_naiss", QDate(t.year() - 12, 5, 1).toString(Qt::ISODate)}});
       ligneCi(c, n, t);
       return n;
     }},
    {"TotauxStockesSansValeur", Attendu::Propre,
     [](platform::Connection& c, const QDate&) {
       c.execute(QStringLiteral("update Entete_CI set sum_calc = null, total_calc = null"));
       return QString();
     }},
    {"TotauxStockesPerimes", Attendu::Propre,
     [](platform::Connection& c, const QDate& t) {
       ligneCi(c, salarieCi(c, kDix), t);
       c.execute(QStringLiteral("update Entete_CI set sum_calc = 1, total_calc = 7"));
       return QString();
     }},
    // A line resuming after the site (older data): the fund returns the file.
    {"RepriseDeLaLigneApresLeChantier", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t, -30);
       return n;
     }},
    {"EnregistreeSousUnAutreNom", Attendu::Refus, [](platform::Connection&, const QDate&) { return kNomCi; },
     "declaration.txt"},
    {"EnregistreeSansExtension", Attendu::Refus, [](platform::Connection&, const QDate&) { return kNomCi; },
     "essai_sans_ext"},
    {"NomProposeSansExtension", Attendu::Propre, [](platform::Connection&, const QDate&) { return QString(); },
     "123456780000000017_CI"},
    {"NomsEnMinusculesAccentuesAvecApostropheEtTiret", Attendu::Propre,
     [](platform::Connection& c, const QDate& t) {
       const QString n =
           salarieCi(c, kDix, {{"nom", QStringLiteral("  d'ALEMBERT-chérif ")}, {"prenom", QStringLiteral("élodie ")}});
       ligneCi(c, n, t);
       return n;
     }},
    {"NomFaitDeBlancs", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix, {{"nom", "     "}});
       ligneCi(c, n, t);
       return n;
     }},
    {"ProfessionFaiteDeBlancs", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix, {{"profes", "   "}});
       ligneCi(c, n, t);
       return n;
     }},
    // Hired after the stop (the lines window refuses it; the fund has no rule on it).
    {"EmbaucheApresLArret", Attendu::Propre,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t);
       c.execute(QStringLiteral("update Detail_CI set Date_embauche = ? where N_SecSoc = ?"),
                 {t.addDays(-10).toString(Qt::ISODate), n});
       return n;
     }},
    {"IndemniteNulle", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t);
       c.execute(QStringLiteral("update Detail_CI set Salaire_Horaire = 0, Mt_Indemnise = 0 where N_SecSoc = ?"), {n});
       return n;
     }},
    {"IndemniteNegative", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t);
       c.execute(QStringLiteral("update Detail_CI set Mt_Indemnise = -4500 where N_SecSoc = ?"), {n});
       return n;
     }},
    {"IndemniteDUnDemiCentime", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t);
       c.execute(QStringLiteral("update Detail_CI set Mt_Indemnise = 4500.005 where N_SecSoc = ?"), {n});
       return enLocale("4500.005");
     }},
    // The same employee twice in the declaration.
    // The same person kept twice (counters 1 and 2), a line for each: the
    // fund has no rule against it.
    {"DeuxLignesPourLeMemeSalarie", Attendu::Propre,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t);
       c.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction, "
                                "etranger) select Num_Salarie, 2, nom, prenom, date_naiss, profes, IdFonction, "
                                "etranger from salarie where Num_Salarie = ?"),
                 {n});
       c.execute(QStringLiteral("insert into Detail_CI select N_Identif, N_SecSoc, 2, Date_embauche, date_arret, "
                                "Date_reprise, Nb_Heure, Salaire_Horaire, Mt_Indemnise from Detail_CI where "
                                "N_SecSoc = ?"),
                 {n});
       return n;
     }},
    // Another copy added a line after the header's totals were typed.
    {"LigneAjouteeApresLEntete", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       ligneCi(c, salarieCi(c, kDix), t);
       return QString();
     },
     nullptr, false},
    // A stop across the new year: from 29 December to 2 January.
    {"ArretAChevalSurDeuxAnnees", Attendu::Propre,
     [](platform::Connection& c, const QDate& t) {
       const QString arret = QDate(t.year() - 2, 12, 29).toString(Qt::ISODate);
       const QString reprise = QDate(t.year() - 1, 1, 2).toString(Qt::ISODate);
       c.execute(QStringLiteral("update Entete_CI set date_arret = ?, Date_reprise = ?"), {arret, reprise});
       c.execute(QStringLiteral("update Detail_CI set date_arret = ?, Date_reprise = ?"), {arret, reprise});
       return QString();
     }},
    // A line whose resume comes before its stop (older data).
    {"RepriseAvantLArretDeLaLigne", Attendu::Refus,
     [](platform::Connection& c, const QDate& t) {
       const QString n = salarieCi(c, kDix);
       ligneCi(c, n, t, -45);
       return n;
     }},
    // The charges typed for another amount: the header's total and count agree with the lines.
    {"ChargesDeLEnteteNonRecalculees", Attendu::Refus,
     [](platform::Connection&, const QDate&) { return QStringLiteral("le montant des charges SS 26% est incorrecte"); },
     nullptr, false},
    {"DeclarationSansLigne", Attendu::Propre,
     [](platform::Connection& c, const QDate&) {
       c.execute(QStringLiteral("delete from Detail_CI"));
       return QString();
     }},
    {"EnregistreeEnMajuscules", Attendu::Propre, [](platform::Connection&, const QDate&) { return QString(); },
     "123456780000000017_CI.TXT"},
    {"EnregistreeAvecDeuxExtensions", Attendu::Propre, [](platform::Connection&, const QDate&) { return QString(); },
     "123456780000000017_CI.txt.txt"},
    // The trailing blank goes: written under the proposed name.
    {"EnregistreeAvecUnBlancFinal", Attendu::Propre, [](platform::Connection&, const QDate&) { return QString(); },
     "123456780000000017_CI.txt "},
};

class CiDifficile : public ::testing::TestWithParam<std::tuple<CasCi, QChar>> {
 protected:
  CiDifficile() : sep_(std::get<1>(GetParam())) {}
  Separateur sep_;
  StartedApp app;
};

TEST_P(CiDifficile, RefusedNamingTheLineOrExportedClean) {
  const CasCi& cas = std::get<0>(GetParam());
  platform::Connection& cnx = app.cnx();
  const QDate today = app.ui().today();
  const QString reference = QStringLiteral("123456780000000017");
  ci_fixture::employeur(cnx);
  ligneCi(cnx, salarieCi(cnx, QStringLiteral("8501235678")), today);
  ci_fixture::Entete e;
  e.reference = reference;
  e.arret = today.addDays(-42);
  e.reprise = today.addDays(-38);
  e.montant = 4500;
  e.effectif = 1;
  e.sommeCalculee = 4500;
  e.nombreCalcule = 1;
  e.heures = 40;
  e.compte = rib(QStringLiteral("001"), QStringLiteral("002300000123456"));
  e.libelleAgence = QStringLiteral("AGENCE BLIDA CENTRE");
  e.telephone = QStringLiteral("025000000");
  ci_fixture::entete(cnx, e);
  const QString nomme = cas.preparer(cnx, today);
  // The clerk declares what the lines add up to, and the charges on it.
  if (cas.declarer) {
    const double total = cnx.scalar(QStringLiteral("select total(Mt_Indemnise) from Detail_CI")).toDouble();
    const int lignes = cnx.scalar(QStringLiteral("select count(*) from Detail_CI")).toInt();
    auto charge = [&](double taux) { return vb::CDbl(ci::ChargeAttendue(vb::CStr(total), taux).trimmed()); };
    cnx.execute(QStringLiteral("update Entete_CI set Montant_Indemnise = ?, Effect_Mis_arret = ?, ChargePat = ?, "
                               "ChargeCp = ?, ChargeCi = ?"),
                {total, lignes, charge(ci::kTauxChargePat), charge(ci::kTauxChargeCp), charge(ci::kTauxChargeCi)});
  }
  const int lignes = cnx.scalar(QStringLiteral("select count(*) from Detail_CI")).toInt();
  app.main().rs_EntCi.requery();

  app.main().item(QStringLiteral("wTraitCi"))->trigger();
  auto* f = qobject_cast<FrmEntCi*>(app.main().fenetre(QStringLiteral("FrmEntCi")));
  ASSERT_TRUE(f);
  f->chkChemin->setChecked(!cas.enregistrerSous);
  f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(0, 2));
  app.ui().clear();
  const QString dossier = dossierEcrit(app, cas.enregistrerSous);
  f->cmdexpor->click();
  validation::ci::FormatCi format(today.year());
  const SansControle sansControle = [&]() -> std::optional<std::pair<QString, QByteArray>> {
    try {
      platform::Recordset rs;
      rs.open(QStringLiteral("select * from Entete_CI"), cnx);
      const ci::EnteteExport entete = ci::LireEnteteExport(rs);
      const ci::ContenuExport contenu = ci::ContenuFichier(cnx, entete);
      if (!contenu.erreur.isEmpty()) return std::nullopt;
      const QString ref = vb::textOr(entete.reference);
      const QString sous =
          cas.enregistrerSous ? QFileInfo(QString::fromUtf8(cas.enregistrerSous)).fileName() : ci::NomFichierFixe(ref);
      QString erreur;
      const auto octets = common::octetsExport(sous, contenu.lignes, &erreur);
      if (!octets) return std::nullopt;
      return std::make_pair(sous, *octets);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  juger(cas.attendu, dossier, nomme, app, format, lignes, sansControle);
}

// ---- DAC: the first quarter of 2024

struct CasDac {
  const char* nom;
  friend void PrintTo(const CasDac& c, std::ostream* os) { *os << c.nom; }
  Attendu attendu;
  std::function<QString(StartedApp&)> preparer;
  const char* enregistrerSous = nullptr;  // as for the DAS
};

const QString kNomDac = QStringLiteral("12345678_DAC_NOMINATIVE_2024T1_1.txt");

// Born in 1985 as the number says, the birth certificate's digits in it.
dac_rows::Salarie salarieDac(const QString& dix, const QString& compte = QStringLiteral("002300000123456")) {
  dac_rows::Salarie s;
  s.num = numeroSS(dix);
  s.banque = rib(QStringLiteral("001"), compte);
  return s;
}

void ligneDac(platform::Connection& cnx, const QString& num, const QString& periode = QStringLiteral("2024T1"),
              const QDate& date = QDate(2019, 9, 1), const QString& type = QStringLiteral("E")) {
  dac_rows::Ligne r;
  r.num = num;
  r.periode = periode;
  r.assiette = 58320.75;
  r.nbjt = 63;
  r.typeNbjt = QStringLiteral("J");
  r.dateES = date;
  r.typeES = type;
  dac_rows::ajouterLigne(cnx, r);
}

const QString kDixDac = QStringLiteral("8512340002");

// One more employee, `changer` applied, with a line in the quarter.
QString autreSalarieDac(StartedApp& app, const std::function<void(dac_rows::Salarie&)>& changer,
                        const QString& dix = kDixDac) {
  dac_rows::Salarie s = salarieDac(dix, QStringLiteral("002300000654321"));
  changer(s);
  dac_rows::ajouterSalarie(app.cnx(), s);
  ligneDac(app.cnx(), s.num);
  return s.num;
}

const CasDac kCasDac[] = {
    // Written without profession, which the fund requires: refused naming the employee.
    {"SalarieSansProfession", Attendu::Refus,
     [](StartedApp& a) { return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.profes = QVariant(); }); }},
    // Written "BEN,ALI", which the DAC checks accept in a name.
    {"NomAvecPointVirgule", Attendu::Propre,
     [](StartedApp& a) { return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.nom = QStringLiteral("BEN;ALI"); }); }},
    {"AdresseAvecPointVirguleEtRetourLigne", Attendu::Propre,
     [](StartedApp& a) {
       return autreSalarieDac(a,
                              [](dac_rows::Salarie& s) { s.adresse = QStringLiteral("12 RUE DES FLEURS;\r\nBLIDA"); });
     }},
    {"NomHorsWindows1252", Attendu::Refus,
     [](StartedApp& a) {
       return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.nom = QStringLiteral("\u0141ODZ"); });
     }},
    {"SalarieSupprimeAvecSaLigne", Attendu::Refus,
     [](StartedApp& a) {
       const QString n = autreSalarieDac(a, [](dac_rows::Salarie&) {});
       a.cnx().execute(QStringLiteral("delete from salarie where Num_Salarie = ?"), {n});
       return n;
     }},
    {"EtrangerDeNationaliteInconnue", Attendu::Refus,
     [](StartedApp& a) {
       return autreSalarieDac(a, [](dac_rows::Salarie& s) {
         s.etranger = QStringLiteral("O");
         s.idNat = QStringLiteral("999");
         s.nin = QVariant();
       });
     }},
    // Written as typed: the fund rejects a NIN that is not digits.
    {"NinSaisiEnPartie", Attendu::Refus,
     [](StartedApp& a) {
       return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.nin = QStringLiteral("10085000101000____"); });
     }},
    {"SalarieDeMoinsDe15Ans", Attendu::Refus,
     [](StartedApp& a) {
       return autreSalarieDac(
           a, [](dac_rows::Salarie& s) { s.dateNaiss = QDate(2012, 5, 1); }, QStringLiteral("1212340002"));
     }},
    // An exit whose date was never typed.
    {"SortieSansDate", Attendu::Refus,
     [](StartedApp& a) {
       const dac_rows::Salarie s = salarieDac(kDixDac, QStringLiteral("002300000654321"));
       dac_rows::ajouterSalarie(a.cnx(), s);
       ligneDac(a.cnx(), s.num, QStringLiteral("2024T1"), QDate(), QStringLiteral("S"));
       a.cnx().execute(QStringLiteral("update Ligne_Dac set Date_ES = null where NumSalarie = ?"), {s.num});
       return s.num;
     }},
    {"TotauxStockesSansValeur", Attendu::Propre,
     [](StartedApp& a) {
       a.cnx().execute(QStringLiteral("update Entete_Dac set Assiette_Calc = null, Effectif_Calc = null"));
       return QString();
     }},
    // The lines of the last quarter of 2023 transferred into 2024T1, one of
    // them an exit of that quarter.
    {"SortieTransfereeDeLaPeriodePrecedente", Attendu::Refus,
     [](StartedApp& a) {
       platform::Connection& c = a.cnx();
       dac_rows::ajouterPeriode(c, QStringLiteral("2023T4"));
       c.execute(QStringLiteral("update Ligne_Dac set Periode = '2023T4'"));
       dac_rows::Salarie s = salarieDac(kDixDac, QStringLiteral("002300000654321"));
       dac_rows::ajouterSalarie(c, s);
       ligneDac(c, s.num, QStringLiteral("2023T4"), QDate(2023, 11, 15), QStringLiteral("S"));
       platform::Recordset source, cible;
       source.openWhole(dac::requeteSource(), c, {QStringLiteral("2023T4"), QStringLiteral("12345678")});
       cible.open(dac::requeteSource(), c, {QStringLiteral("2024T1"), QStringLiteral("12345678")});
       dac::copierLignes(c, source, cible, QStringLiteral("2024T1"), {});
       return s.num;
     }},
    {"EnregistreeSousUnAutreNom", Attendu::Refus, [](StartedApp&) { return kNomDac; }, "declaration.txt"},
    {"NomProposeSansExtension", Attendu::Propre, [](StartedApp&) { return QString(); },
     "12345678_DAC_NOMINATIVE_2024T1_1"},
    {"NomsEnMinusculesAccentuesAvecApostropheEtTiret", Attendu::Propre,
     [](StartedApp& a) {
       return autreSalarieDac(a, [](dac_rows::Salarie& s) {
         s.nom = QStringLiteral("  d'ALEMBERT-chérif ");
         s.prenom = QStringLiteral("élodie ");
       });
     }},
    {"NomFaitDeBlancs", Attendu::Refus,
     [](StartedApp& a) { return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.nom = QStringLiteral("     "); }); }},
    {"NomPlusLongQueSonChamp", Attendu::Propre,
     [](StartedApp& a) { return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.nom = QString(120, u'A'); }); }},
    // Tolerated by the fund: a national without NIN, empty or blank.
    {"NinVide", Attendu::Propre,
     [](StartedApp& a) { return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.nin = QStringLiteral(""); }); }},
    // Written with its blanks, which the fund rejects as not numeric.
    {"NinFaitDeBlancs", Attendu::Refus,
     [](StartedApp& a) { return autreSalarieDac(a, [](dac_rows::Salarie& s) { s.nin = QString(18, u' '); }); }},
    // The 29 February of the quarter, and the days just outside it.
    {"EntreeLe29Fevrier", Attendu::Propre,
     [](StartedApp& a) {
       const dac_rows::Salarie s = salarieDac(kDixDac, QStringLiteral("002300000654321"));
       dac_rows::ajouterSalarie(a.cnx(), s);
       ligneDac(a.cnx(), s.num, QStringLiteral("2024T1"), QDate(2024, 2, 29));
       a.cnx().execute(QStringLiteral("update Ligne_Dac set NBJT = 22 where NumSalarie = ?"), {s.num});
       return s.num;
     }},
    {"EntreeApresLaPeriode", Attendu::Refus,
     [](StartedApp& a) {
       const dac_rows::Salarie s = salarieDac(kDixDac, QStringLiteral("002300000654321"));
       dac_rows::ajouterSalarie(a.cnx(), s);
       ligneDac(a.cnx(), s.num, QStringLiteral("2024T1"), QDate(2024, 4, 1));
       return s.num;
     }},
    {"SortieAvantLaPeriode", Attendu::Refus,
     [](StartedApp& a) {
       const dac_rows::Salarie s = salarieDac(kDixDac, QStringLiteral("002300000654321"));
       dac_rows::ajouterSalarie(a.cnx(), s);
       ligneDac(a.cnx(), s.num, QStringLiteral("2024T1"), QDate(2023, 12, 31), QStringLiteral("S"));
       return s.num;
     }},
    // No base for a worked duration: the fund rejects the line.
    {"AssietteNulle", Attendu::Refus,
     [](StartedApp& a) {
       const QString n = autreSalarieDac(a, [](dac_rows::Salarie&) {});
       a.cnx().execute(QStringLiteral("update Ligne_Dac set Assiette = 0 where NumSalarie = ?"), {n});
       return n;
     }},
    {"AssietteNegative", Attendu::Refus,
     [](StartedApp& a) {
       const QString n = autreSalarieDac(a, [](dac_rows::Salarie&) {});
       a.cnx().execute(QStringLiteral("update Ligne_Dac set Assiette = -1500 where NumSalarie = ?"), {n});
       return n;
     }},
    {"AssietteDUnDemiCentime", Attendu::Refus,
     [](StartedApp& a) {
       const QString n = autreSalarieDac(a, [](dac_rows::Salarie&) {});
       a.cnx().execute(QStringLiteral("update Ligne_Dac set Assiette = 0.005 where NumSalarie = ?"), {n});
       return enLocale("0.005");
     }},
    // The same person kept twice (counters 1 and 2), a line for each: the
    // fund has no rule against it.
    {"DeuxLignesPourLeMemeSalarie", Attendu::Propre,
     [](StartedApp& a) {
       const QString n = autreSalarieDac(a, [](dac_rows::Salarie&) {});
       dac_rows::Salarie deuxieme = salarieDac(kDixDac, QStringLiteral("002300000654321"));
       deuxieme.cpt = 2;
       dac_rows::ajouterSalarie(a.cnx(), deuxieme);
       dac_rows::Ligne r;
       r.num = n;
       r.cpt = 2;
       r.assiette = 58320.75;
       r.nbjt = 63;
       r.dateES = QDate(2019, 9, 1);
       dac_rows::ajouterLigne(a.cnx(), r);
       return n;
     }},
    // Kept from an older version: a movement in lower case.
    {"MouvementEnMinuscule", Attendu::Propre,
     [](StartedApp& a) {
       const QString n = autreSalarieDac(a, [](dac_rows::Salarie&) {});
       a.cnx().execute(QStringLiteral("update Ligne_Dac set Type_ES = 'e' where NumSalarie = ?"), {n});
       return n;
     }},
    {"DeclarationSansLigne", Attendu::Refus,
     [](StartedApp& a) {
       a.cnx().execute(QStringLiteral("delete from Ligne_Dac"));
       return QStringLiteral("Pas de DAC nominative a exporté");
     }},
    {"EnregistreeEnMajuscules", Attendu::Propre, [](StartedApp&) { return QString(); },
     "12345678_DAC_NOMINATIVE_2024T1_1.TXT"},
    {"EnregistreeAvecDeuxExtensions", Attendu::Propre, [](StartedApp&) { return QString(); },
     "12345678_DAC_NOMINATIVE_2024T1_1.txt.txt"},
    // The trailing blank goes: written under the proposed name.
    {"EnregistreeAvecUnBlancFinal", Attendu::Propre, [](StartedApp&) { return QString(); },
     "12345678_DAC_NOMINATIVE_2024T1_1.txt "},
};

class DacDifficile : public ::testing::TestWithParam<std::tuple<CasDac, QChar>> {
 protected:
  DacDifficile() : sep_(std::get<1>(GetParam())) {}
  Separateur sep_;
  StartedApp app;
};

TEST_P(DacDifficile, RefusedNamingTheLineOrExportedClean) {
  const CasDac& cas = std::get<0>(GetParam());
  platform::Connection& cnx = app.cnx();
  dac_rows::ajouterEmployeur(cnx, QStringLiteral("12345678"));
  dac_rows::ajouterPeriode(cnx, QStringLiteral("2024T1"));
  const dac_rows::Salarie base = salarieDac(QStringLiteral("8512340001"));
  dac_rows::ajouterSalarie(cnx, base);
  ligneDac(cnx, base.num);
  dac_rows::Entete e;
  e.assietteCalc = 58320.75;
  e.effectifCalc = 1;
  dac_rows::ajouterEntete(cnx, e);
  const QString nomme = cas.preparer(app);
  const QString filtre = QStringLiteral(" from Ligne_Dac where Periode = '2024T1'");
  const double total = cnx.scalar(QStringLiteral("select total(Assiette)") + filtre).toDouble();
  const int lignes = cnx.scalar(QStringLiteral("select count(*)") + filtre).toInt();
  app.main().rs_EntDac.requery();

  dac::DemandeExport d;
  d.declaration = {QStringLiteral("12345678"), QStringLiteral("2024T1"), 1};
  d.assiette = total;
  d.effectifTotal = lignes;
  d.cheminFige = !cas.enregistrerSous;
  app.ui().clear();
  const QString dossier = dossierEcrit(app, cas.enregistrerSous);
  const bool ecrit = dac::exporterDac(d) == dac::IssueExport::Exportee;
  validation::dac::FormatDac format;
  juger(cas.attendu, dossier, nomme, app, format, lignes);
  EXPECT_EQ(ecrit, !fichiers(dossier).isEmpty());
  // The period is marked exported exactly when the file was written.
  EXPECT_EQ(cnx.scalar(QStringLiteral("select Etat from Periode where Code = '2024T1'")).toString(),
            ecrit ? QStringLiteral("O") : QStringLiteral("N"));
}

template <typename Cas>
std::string nomCas(const ::testing::TestParamInfo<std::tuple<Cas, QChar>>& i) {
  return std::string(std::get<0>(i.param).nom) + (std::get<1>(i.param) == u'.' ? "_Point" : "_Virgule");
}

INSTANTIATE_TEST_SUITE_P(Cas, DasDifficile,
                         ::testing::Combine(::testing::ValuesIn(kCasDas), ::testing::Values(QChar(u'.'), QChar(u','))),
                         nomCas<CasDas>);
INSTANTIATE_TEST_SUITE_P(Cas, CiDifficile,
                         ::testing::Combine(::testing::ValuesIn(kCasCi), ::testing::Values(QChar(u'.'), QChar(u','))),
                         nomCas<CasCi>);
INSTANTIATE_TEST_SUITE_P(Cas, DacDifficile,
                         ::testing::Combine(::testing::ValuesIn(kCasDac), ::testing::Values(QChar(u'.'), QChar(u','))),
                         nomCas<CasDac>);

}  // namespace

// ---- Generated declarations: many amounts of every size, their header
// holding the exact sum (counted here in whole cents), exported into the
// fixed folder; each written file passes the validation window as the clerk
// sees it, and one cent off in the header is refused by the export.

namespace {

class Generees : public ::testing::TestWithParam<QChar> {
 protected:
  Generees() : sep_(GetParam()) {}
  Separateur sep_;
  StartedApp app;
};

// Amounts in whole cents from 1 cent to 10^10 units, drawn from a fixed seed.
std::vector<qint64> montantsTires(std::mt19937_64& hasard, int n) {
  std::vector<qint64> m;
  for (int i = 0; i < n; ++i) {
    const int chiffres = int(hasard() % 13) + 1;  // 1 to 13 digits of cents
    qint64 plafond = 1;
    for (int k = 0; k < chiffres; ++k) plafond *= 10;
    m.push_back(qint64(hasard() % quint64(plafond)) + 1);
  }
  return m;
}

TEST_P(Generees, DasDeclarationsPassTheWindow) {
  platform::Connection& cnx = app.cnx();
  inserer(cnx, QStringLiteral("employeur"),
          {{"num_emp", "12345678"}, {"rais_soc", "SARL BATIR"}, {"adresse", "ZONE INDUSTRIELLE ROUIBA"}});
  const QString num = salarieDas(cnx, QStringLiteral("7512345678"));
  std::mt19937_64 hasard(20100630);
  const QString dossier = QDir(app.folder()).filePath(QStringLiteral("expor"));
  for (int d = 0; d < 8; ++d) {
    SCOPED_TRACE(d);
    cnx.execute(QStringLiteral("delete from ligne_das"));
    cnx.execute(QStringLiteral("delete from entete_das"));
    for (const QString& f : fichiers(dossier)) QFile::remove(QDir(dossier).filePath(f));
    const std::vector<qint64> montants = montantsTires(hasard, int(hasard() % 60) + 1);
    qint64 somme = 0;
    for (qint64 c : montants) {
      cnx.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                                 "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values (?, 1, "
                                 "'12345678', 2010, 1, ?, 10, 'M', '2009-09-01', 'E', 'N', '')"),
                  {num, double(c) / 100});
      somme += c;
    }
    for (int decalage : {1, 0}) {
      cnx.execute(QStringLiteral("delete from entete_das"));
      inserer(cnx, QStringLiteral("entete_das"),
              {{"num_emp", "12345678"},
               {"annee", 2010},
               {"Type", 1},
               {"sum_annuel", double(somme - decalage) / 100},
               {"total_salarie", int(montants.size())},
               {"sum_calc", 0},
               {"total_calc", 0}});
      platform::Recordset rs;
      rs.open(QStringLiteral("select * from entete_das"), cnx);
      const std::optional<das::EnteteDas> entete = das::lireEntete(rs);
      ASSERT_TRUE(entete);
      app.ui().clear();
      das::exporterDeclaration(cnx, {*entete, true});
      validation::FormatDas format;
      juger(decalage ? Attendu::Refus : Attendu::Propre, dossier, QString(), app, format, int(montants.size()));
    }
  }
}

TEST_P(Generees, CiDeclarationsPassTheWindow) {
  platform::Connection& cnx = app.cnx();
  const QDate today = app.ui().today();
  ci_fixture::employeur(cnx);
  std::mt19937_64 hasard(20240201);
  const QString dossier = QDir(app.folder()).filePath(QStringLiteral("expor"));
  for (int d = 0; d < 6; ++d) {
    SCOPED_TRACE(d);
    cnx.execute(QStringLiteral("delete from Detail_CI"));
    cnx.execute(QStringLiteral("delete from Entete_CI"));
    cnx.execute(QStringLiteral("delete from salarie"));
    for (const QString& f : fichiers(dossier)) QFile::remove(QDir(dossier).filePath(f));
    const int n = int(hasard() % 30) + 1;
    // Indemnities as hours x wage x 0.75 makes them: whole hours, a wage in cents.
    qint64 somme = 0;
    for (int i = 0; i < n; ++i) {
      const QString num = salarieCi(cnx, QStringLiteral("85%1").arg(10000000 + d * 1000 + i));
      ci_fixture::Ligne l;
      l.reference = QStringLiteral("123456780000000017");
      l.numero = num;
      l.cpt = 1;
      l.embauche = QDate(2005, 3, 1);
      l.arret = today.addDays(-42);
      l.reprise = today.addDays(-38);
      l.heures = 4 * (int(hasard() % 40) + 1);
      const qint64 salaire = qint64(hasard() % 500000) + 100;  // cents an hour
      l.salaire = double(salaire) / 100;
      const qint64 indemnite = l.heures * salaire * 3 / 4;  // whole cents: hours are a multiple of 4
      l.indemnite = double(indemnite) / 100;
      ci_fixture::ligne(cnx, l);
      somme += indemnite;
    }
    ci_fixture::Entete e;
    e.reference = QStringLiteral("123456780000000017");
    e.arret = today.addDays(-42);
    e.reprise = today.addDays(-38);
    e.montant = double(somme) / 100;
    e.effectif = n;
    e.sommeCalculee = e.montant;
    e.nombreCalcule = n;
    e.heures = 40;
    e.compte = rib(QStringLiteral("001"), QStringLiteral("002300000123456"));
    e.libelleAgence = QStringLiteral("AGENCE BLIDA CENTRE");
    e.telephone = QStringLiteral("025000000");
    ci_fixture::entete(cnx, e);
    auto charge = [&](double taux) {
      return vb::CDbl(ci::ChargeAttendue(vb::CStr(double(somme) / 100), taux).trimmed());
    };
    cnx.execute(QStringLiteral("update Entete_CI set ChargePat = ?, ChargeCp = ?, ChargeCi = ?"),
                {charge(ci::kTauxChargePat), charge(ci::kTauxChargeCp), charge(ci::kTauxChargeCi)});
    app.main().rs_EntCi.requery();
    app.main().item(QStringLiteral("wTraitCi"))->trigger();
    auto* f = qobject_cast<FrmEntCi*>(app.main().fenetre(QStringLiteral("FrmEntCi")));
    ASSERT_TRUE(f);
    f->chkChemin->setChecked(true);
    f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(0, 2));
    app.ui().clear();
    f->cmdexpor->click();
    validation::ci::FormatCi format(today.year());
    juger(Attendu::Propre, dossier, QString(), app, format, n);
    f->unload();
  }
}

INSTANTIATE_TEST_SUITE_P(Separateurs, Generees, ::testing::Values(QChar(u'.'), QChar(u',')),
                         [](const ::testing::TestParamInfo<QChar>& i) {
                           return std::string(i.param == u'.' ? "Point" : "Virgule");
                         });

}  // namespace
