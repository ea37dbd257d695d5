// The declaration form and the lines list: their page models, the refusal
// and the question on differing totals, the preview and its failures, a PDF
// read back, and the two buttons of the header window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>

#include "common/impression.h"
#include "common/programme.h"
#include "das/das_menu.h"
#include "das/das_print.h"
#include "das/frmentdas.h"
#include "platform/text_file.h"
#include "platform/vb_values.h"
#include "support/started_app.h"
#include "test_das_export_fixture.h"

namespace {

using namespace das_fixture;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
namespace pp = platform::print;

// The preview windows open now, closed and forgotten at the end of the test.
QList<QPrintPreviewDialog*> apercus() {
  QList<QPrintPreviewDialog*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) out << d;
  return out;
}
void fermerApercus() {
  for (QPrintPreviewDialog* d : apercus()) d->close();
  QApplication::processEvents();
}

QString pdfEnTexte(const pp::Document& d) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("etat.pdf"));
  QString erreur;
  EXPECT_TRUE(pp::writePdf(d, pdf, 1, &erreur)) << erreur.toStdString();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Every item of every page lies inside the printable area.
void dansLaPage(const pp::Document& d) {
  for (const pp::Page& page : d.pages)
    for (const pp::Item& item : page.items) {
      if (const auto* t = std::get_if<pp::Text>(&item)) {
        EXPECT_GE(t->x, 0) << t->text.toStdString();
        EXPECT_LE(t->x + t->width, d.printableWidth()) << t->text.toStdString();
        EXPECT_LE(t->y + t->height, d.printableHeight()) << t->text.toStdString();
      } else if (const auto* l = std::get_if<pp::Line>(&item)) {
        EXPECT_LE(std::max(l->x1, l->x2), d.printableWidth());
        EXPECT_LE(std::max(l->y1, l->y2), d.printableHeight());
      }
    }
}

// The destructor closes any preview a test left open, so a failing test cannot leave a dialog that
// the next test's apercus() would count.
class DasPrint : public ::testing::Test {
 protected:
  ~DasPrint() override { fermerApercus(); }
  // The tests read the messages, answers, progress updates and print requests this object records.
  testing_support::ScopedUi s;
  Declaration decl;
  common::Commande cmd;
};

// The third line is a second leaver for employer 12345678 in 2010, next to the fixture's lines, so
// the form's leaver count should read 2.
TEST_F(DasPrint, TheFormCarriesTheEmployerTheComputedTotalsAndTheLeavers) {
  // Two leavers and one entry.
  Colonnes troisieme = ligneNational();
  troisieme["type_das"] = 1;
  troisieme["annee"] = 2010;
  troisieme["num_salarie"] = "809876543215";
  troisieme["cpt_z"] = 2;
  troisieme["type_date_es"] = "S";
  inserer(decl.cnx, QStringLiteral("ligne_das"), troisieme);
  platform::vb::setDecimalSeparator(u',');
  const auto lignes = das::lireFormulaireEntete(cmd, decl.cnx, decl.lire());
  platform::vb::setDecimalSeparator(QChar());
  ASSERT_EQ(lignes.size(), 1u);
  const das::FormulaireEnteteDas& f = lignes[0];
  EXPECT_EQ(f.condition, QString());
  EXPECT_EQ(f.num_emp, QStringLiteral("12345678"));
  EXPECT_EQ(f.annee, QStringLiteral("2010"));
  EXPECT_EQ(f.total_calc, QStringLiteral("2"));
  EXPECT_EQ(f.sum_calc, QStringLiteral("156000,5"));
  EXPECT_EQ(f.debau, QStringLiteral("2"));
  EXPECT_EQ(f.rais_soc, QStringLiteral("SARL BATIR"));
  EXPECT_EQ(f.adresse, QStringLiteral("ZONE INDUSTRIELLE ROUIBA"));
  EXPECT_EQ(f.tel, QStringLiteral("021000000"));

  const pp::Document d = das::etatEnteteDas(lignes);
  EXPECT_EQ(d.title, QStringLiteral("Entête DAS"));
  EXPECT_EQ(d.orientation, QPageLayout::Landscape);
  ASSERT_EQ(d.pages.size(), 1u);
  // The landscape page must offer at least this printable width for the form's columns to fit, and
  // dansLaPage then checks each text against it.
  EXPECT_GE(d.printableWidth(), 15000);
  dansLaPage(d);
  // texts() gives the page's strings in drawing order, so a value's position right after its
  // caption shows it was drawn in that caption's row.
  const QStringList t = d.texts();
  for (const char* attendu :
       {"CAISSE NATIONALE VELMORANT",
        "VELMORANT",
        "DECLARATION ANNUELLE DES SALAIRES ET SALARIÉS (DAS)",
        "(A émettre à la caisse au plus tard le 31 Juillet de l'année de référence)",
        "Nom ou raison sociale de l'entreprise",
        "Numéro employeur",
        "Année de réference",
        "Adresse de l'employeur",
        "Numéro de téléphone",
        "Nombre de travailleurs employés pendant l'année de référence",
        "Nombre de travailleurs débauchés pendant l'année de réference",
        "Montant total des salaires",
        "Pièces à joindre:",
        "Date, signature et cachet de l'employeur:",
        "Attestation d'indemnisation \"VELMORANT\" pour maladie, maternité ou accident de travail; fiche familliale;",
        "Carte d'handicap des travailleurs concernés.",
        "SARL BATIR",
        "12345678",
        "2010",
        "156000,5"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu;
  // The values stand in the value column of their row, after their caption.
  EXPECT_EQ(t.indexOf(QStringLiteral("SARL BATIR")),
            t.indexOf(QStringLiteral("Nom ou raison sociale de l'entreprise")) + 1);
  // value() returns an empty string when the caption is missing, so a missing row fails the
  // comparison instead of reading out of range.
  EXPECT_EQ(t.value(t.indexOf(QStringLiteral("Nombre de travailleurs débauchés pendant l'année de réference")) + 1),
            QStringLiteral("2"));
  EXPECT_EQ(t.value(t.indexOf(QStringLiteral("Montant total des salaires")) + 1), QStringLiteral("156000,5"));
  // Exactly one logo.
  int images = 0;
  // Only the first page is scanned, which is the whole form since the document was asserted to
  // have one page.
  for (const pp::Item& i : d.pages[0].items) images += std::holds_alternative<pp::Picture>(i) ? 1 : 0;
  EXPECT_EQ(images, 1);
}

// Type 1 gives no condition and type 2 gives "(Complémentaire)". The header created below uses
// type 2 for 2010, and its text must follow the year.
TEST_F(DasPrint, AComplementaryDeclarationPrintsItsConditionAfterTheYear) {
  EXPECT_EQ(das::conditionDas(1), QString());
  EXPECT_EQ(das::conditionDas(2), QStringLiteral("(Complémentaire)"));
  // This header has no lines of its own, so the leaver count comes out as "0" rather than empty.
  entete(decl.cnx, QStringLiteral("12345678"), 2010, 2, 0.0, 0, 0.0, 0);
  const auto lignes = das::lireFormulaireEntete(cmd, decl.cnx, decl.lire(QStringLiteral("12345678"), 2010, 2));
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0].condition, QStringLiteral("(Complémentaire)"));
  EXPECT_EQ(lignes[0].debau, QStringLiteral("0"));
  const QStringList t = das::etatEnteteDas(lignes).texts();
  EXPECT_EQ(t.indexOf(QStringLiteral("(Complémentaire)")), t.indexOf(QStringLiteral("2010")) + 1);
}

TEST_F(DasPrint, TheListHasItsCaptionsOnEveryPageAndOneRowPerLine) {
  // A dot separator makes the salary read "120000.5" in the row compared below.
  platform::vb::setDecimalSeparator(u'.');
  std::vector<das::LigneImprimee> lignes = das::lireLignesImprimees(cmd, decl.cnx, decl.lire());
  platform::vb::setDecimalSeparator(QChar());
  ASSERT_EQ(lignes.size(), 2u);
  const das::LigneImprimee& n = lignes[0];
  EXPECT_EQ(QStringList({n.num_salarie, n.nom, n.prenom, n.date_naiss, n.nbj_travail, n.type_dure, n.sal_annuel,
                         n.profes, n.adresse, n.num_cpt_ccp, n.num_cpt_banc}),
            QStringList({"751234567828", "BENALI", QStringLiteral("Hélène"), "12/03/1975", "10", "M", "120000.5",
                         "MACON", "12 RUE DES FRERES; BAB EL OUED", "123456768", ""}));
  EXPECT_EQ(lignes[1].num_salarie, QStringLiteral("809876543215"));

  const QStringList legendes = {
      " N° SS",          " Nom",      " Prénom",  "Date de naissance", " Durée de travail", "U",
      " Salaire annuel", " Fonction", " Adresse", " Compte CCP",       " Compte bancaire"};
  // Enough lines for three pages.
  std::vector<das::LigneImprimee> beaucoup;
  // Alternating the two real lines with unique names NOM0 to NOM54 lets each row be counted
  // exactly once across the pages.
  for (int i = 0; i < 55; ++i) {
    das::LigneImprimee l = lignes[i % 2];
    l.nom = QStringLiteral("NOM%1").arg(i);
    beaucoup.push_back(l);
  }
  const pp::Document d = das::etatLignesDas(beaucoup);
  EXPECT_EQ(d.title, QStringLiteral("Lignes DAS"));
  EXPECT_EQ(d.orientation, QPageLayout::Landscape);
  EXPECT_GE(d.printableWidth(), 15630);
  ASSERT_GE(d.pages.size(), 3u);
  dansLaPage(d);
  int rangees = 0;
  for (size_t p = 0; p < d.pages.size(); ++p) {
    const QStringList t = d.pages[p].texts();
    // The first page begins with the title "DAS VELMORANT", so its eleven captions start at index
    // 1; the following pages start with the captions at index 0.
    EXPECT_EQ(t.mid(p == 0 ? 1 : 0, 11), legendes) << p;
    EXPECT_EQ(t.count(QStringLiteral("DAS VELMORANT")), p == 0 ? 1 : 0) << p;
    // Each row draws eleven texts, so a page's row count is its texts less the heading ones,
    // divided by 11. For example, a first page with 12 + 11×20 texts holds 20 rows.
    rangees += int(t.size() - (p == 0 ? 12 : 11)) / 11;
  }
  EXPECT_EQ(rangees, 55);
  const QStringList tout = d.texts();
  for (int i = 0; i < 55; ++i) EXPECT_EQ(tout.count(QStringLiteral("NOM%1").arg(i)), 1) << i;

  // A line whose employee is gone does not appear; no line prints the captions alone.
  decl.cnx.execute(QStringLiteral("delete from salarie where Num_Salarie = '809876543215'"));
  EXPECT_EQ(das::lireLignesImprimees(cmd, decl.cnx, decl.lire()).size(), 1u);
  // The 2011 header has no lines, yet the list still makes one page with only the title and
  // captions.
  entete(decl.cnx, QStringLiteral("12345678"), 2011, 1, 0.0, 0, 0.0, 0);
  const pp::Document vide =
      das::etatLignesDas(das::lireLignesImprimees(cmd, decl.cnx, decl.lire(QStringLiteral("12345678"), 2011)));
  ASSERT_EQ(vide.pages.size(), 1u);
  EXPECT_EQ(vide.texts(), QStringList{QStringLiteral("DAS VELMORANT")} + legendes);
}

TEST_F(DasPrint, DifferingTotalsRefuseTheFormAndAskForTheList) {
  // Each case starts from matching totals and changes one thing. Uncomputed totals count as equal
  // only when the declared ones are zero.
  const struct {
    const char* cas;
    const char* sql;
    bool different;
  } cas[] = {{"égaux", "update entete_das set sum_annuel = 900, sum_calc = 900", false},
             {"montant à 900.5", "update entete_das set sum_annuel = 900, sum_calc = 900.5", true},
             {"3 déclarés, 2 calculés", "update entete_das set total_salarie = 3", true},
             {"jamais calculés, déclarés nuls",
              "update entete_das set sum_annuel = 0, total_salarie = 0, sum_calc = null, total_calc = null", false},
             {"jamais calculés, déclarés non nuls", "update entete_das set sum_calc = null, total_calc = null", true}};
  for (const auto& c : cas) {
    // The totals are reset before each case so that one case's update does not carry into the
    // next.
    decl.cnx.execute(
        QStringLiteral("update entete_das set sum_annuel = 156000.5, total_salarie = 2, sum_calc = "
                       "156000.5, total_calc = 2"));
    decl.cnx.execute(QString::fromUtf8(c.sql));
    const das::EnteteDas e = decl.lire();
    EXPECT_EQ(das::totauxDifferentsImpression(e), c.different) << c.cas;

    s.ui.clear();
    // The form is refused with a warning when the totals differ; otherwise it opens one preview
    // titled "Entête DAS".
    const auto formulaire = das::imprimerEnteteDeclaration(cmd, decl.cnx, e, nullptr);
    EXPECT_EQ(formulaire.has_value(), !c.different) << c.cas;
    if (c.different) {
      ASSERT_EQ(s.ui.messages.size(), 1) << c.cas;
      EXPECT_EQ(s.ui.messages[0].text,
                QStringLiteral("La somme des salaires annuels ou le nombre de salaries saisis dans l'entête ne "
                               "correspondent pas aux sommes calculées sur les lignes de cette DAS.\r\nVerifiez vos "
                               "lignes DAS SVP"));
      EXPECT_EQ(s.ui.messages[0].icon, Icon::Warning);
      EXPECT_EQ(s.ui.messages[0].buttons, Buttons::Ok);
      EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
      EXPECT_TRUE(apercus().isEmpty()) << c.cas;
    } else {
      EXPECT_TRUE(s.ui.messages.isEmpty()) << c.cas;
      ASSERT_EQ(apercus().size(), 1) << c.cas;
      EXPECT_EQ(apercus()[0]->windowTitle(), QStringLiteral("Entête DAS"));
    }
    fermerApercus();

    // The list: asked when the totals differ; No prints nothing, Yes prints.
    for (Answer reponse : {Answer::No, Answer::Yes}) {
      s.ui.clear();
      s.ui.answer(reponse);
      const bool liste = das::imprimerLignesDeclaration(cmd, decl.cnx, e, nullptr);
      const bool imprime = !c.different || reponse == Answer::Yes;
      EXPECT_EQ(liste, imprime) << c.cas;
      if (c.different) {
        ASSERT_EQ(s.ui.messages.size(), 1) << c.cas;
        EXPECT_EQ(s.ui.messages[0].text,
                  QStringLiteral("La somme des salaires annuels ou le nombre de salaries saisis dans l'en-tête ne "
                                 "correspondent pas aux sommes calculées sur les lignes de cette DAS.\r\nVoulez vous "
                                 "imprimer malgrès tout?"));
        EXPECT_EQ(s.ui.messages[0].icon, Icon::None);
        EXPECT_EQ(s.ui.messages[0].buttons, Buttons::YesNo);
      } else {
        EXPECT_TRUE(s.ui.messages.isEmpty()) << c.cas;
      }
      EXPECT_EQ(apercus().size(), imprime ? 1 : 0) << c.cas;
      if (imprime) {
        EXPECT_EQ(apercus()[0]->windowTitle(), QStringLiteral("Lignes DAS"));
      }
      fermerApercus();
      if (!c.different) break;
    }
  }
}

// Every item of a page with its place, its size, its text and its font.
QStringList decrire(const pp::Page& page) {
  QStringList out;
  for (const pp::Item& item : page.items) {
    if (const auto* t = std::get_if<pp::Text>(&item))
      out << QStringLiteral("T %1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(t->x)
                 .arg(t->y)
                 .arg(t->width)
                 .arg(t->height)
                 .arg(int(t->align))
                 .arg(t->font.family)
                 .arg(t->font.pointSize)
                 .arg(t->font.bold)
                 .arg(t->text);
    else if (const auto* l = std::get_if<pp::Line>(&item))
      out << QStringLiteral("L %1 %2 %3 %4 %5").arg(l->x1).arg(l->y1).arg(l->x2).arg(l->y2).arg(l->thickness);
    else if (const auto* r = std::get_if<pp::Rect>(&item))
      out << QStringLiteral("R %1 %2 %3 %4").arg(r->x).arg(r->y).arg(r->width).arg(r->height);
    else
      out << QStringLiteral("P");
  }
  return out;
}

// `nombre` lines of the declaration of 2011, each with its own amount
// (100000 + its number), between lines of another year and lines whose
// employee is gone, which the list leaves out.
void lignesNumerotees(platform::Connection& cnx, int nombre) {
  entete(cnx, QStringLiteral("12345678"), 2011, 1, 0.0, 0, 0.0, 0);
  cnx.beginTrans();
  for (int i = 0; i < nombre; ++i) {
    Colonnes l = ligneNational();
    l["annee"] = 2011;
    l["sal_annuel"] = 100000 + i;
    inserer(cnx, QStringLiteral("ligne_das"), l);
    if (i % 7 == 3) {
      Colonnes autre = ligneNational();
      autre["annee"] = 2012;
      inserer(cnx, QStringLiteral("ligne_das"), autre);
      Colonnes orpheline = ligneNational();
      orpheline["annee"] = 2011;
      orpheline["num_salarie"] = "999999999999";
      inserer(cnx, QStringLiteral("ligne_das"), orpheline);
    }
  }
  cnx.commitTrans();
}

TEST_F(DasPrint, TheListMadeOnePageAtATimeHasTheWholeListsPages) {
  const das::EnteteDas vide = decl.lire();
  // A list over the empty header is built only to learn how many rows the first page and the later
  // pages hold.
  das::PagesLignesDas mesure(cmd, decl.cnx, vide);
  const int p = mesure.rangeesPremierePage(), n = mesure.rangeesParPage();
  ASSERT_GT(p, 1);
  // The first page holds fewer rows than the others, so its page break falls at a different count.
  ASSERT_GT(n, p);
  // Around every place where a page ends.
  for (const int nombre : {0, 1, p - 1, p, p + 1, p + n - 1, p + n, p + n + 1, p + 2 * n + 5}) {
    // This removes the 2011 and 2012 lines left by the previous count, so each count starts from
    // the fixture's 2010 lines only.
    decl.cnx.execute(QStringLiteral("delete from ligne_das where annee <> 2010"));
    decl.cnx.execute(QStringLiteral("delete from entete_das where annee = 2011"));
    lignesNumerotees(decl.cnx, nombre);
    const das::EnteteDas e = decl.lire(QStringLiteral("12345678"), 2011);
    const pp::Document entier = das::etatLignesDas(das::lireLignesImprimees(cmd, decl.cnx, e));
    das::PagesLignesDas pages(cmd, decl.cnx, e);
    ASSERT_EQ(pages.pageCount(), qint64(entier.pages.size())) << nombre;
    EXPECT_EQ(pages.setup().title, entier.title);
    EXPECT_EQ(pages.setup().orientation, entier.orientation);
    EXPECT_EQ(pages.setup().marginLeft, entier.marginLeft);
    EXPECT_EQ(pages.setup().marginTop, entier.marginTop);
    // Each page made alone, last first.
    pp::Page page;
    // The pages are built from last to first, reusing one Page object, so each page must come out
    // the same whatever came before and must replace what the object held.
    for (qint64 i = pages.pageCount() - 1; i >= 0; --i) {
      pages.makePage(i, page);
      EXPECT_EQ(decrire(page), decrire(entier.pages[size_t(i)])) << nombre << " lignes, page " << i;
    }
    // Each row's amount appears once among the texts, so the number of texts beginning with "1000"
    // is compared with the number of rows inserted.
    int montants = 0;
    for (const QString& t : entier.texts()) montants += t.startsWith(QStringLiteral("1000")) ? 1 : 0;
    EXPECT_EQ(montants, nombre);
  }
}

TEST_F(DasPrint, AListLongerThanThePreviewHoldsGoesToThePrintDialogAndItsPageRange) {
  const das::EnteteDas vide = decl.lire();
  das::PagesLignesDas mesure(cmd, decl.cnx, vide);
  const int p = mesure.rangeesPremierePage(), n = mesure.rangeesParPage();
  // One page more than the preview shows.
  const qint64 pagesVoulues = pp::kPreviewPageLimit + 1;
  // The first page takes p rows and each later page n, so p + (pages − 1) × n rows fill exactly
  // pagesVoulues pages with no partial last page.
  const int nombre = p + int(pagesVoulues - 1) * n;
  entete(decl.cnx, QStringLiteral("12345678"), 2011, 1, 0.0, 0, 0.0, 0);
  // The recursive query generates i from 0 to nombre − 1 and inserts one line per value, each with
  // the amount 100000 + i.
  decl.cnx.execute(
      QStringLiteral("with recursive k(i) as (select 0 union all select i + 1 from k where i + 1 < ?) "
                     "insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, nbj_travail, "
                     "type_dure) select '751234567828', 1, '12345678', 2011, 1, 100000 + i, 10, 'M' from k"),
      {nombre});
  const das::EnteteDas e = decl.lire(QStringLiteral("12345678"), 2011);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("lignes.pdf"));
  // The print choice names a PDF file and asks for pages 2 to 3 and page 2001 only.
  s.ui.printWith(platform::PrintChoice{{}, pdf, 1, QPageRanges::fromString(QStringLiteral("2-3,2001"))});
  EXPECT_TRUE(das::imprimerLignesDeclaration(cmd, decl.cnx, e, nullptr));
  // A list longer than the preview limit goes straight to the print dialog without a preview, and
  // the request reports the full page count.
  EXPECT_TRUE(apercus().isEmpty());
  EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(s.ui.printRequests.size(), 1);
  EXPECT_EQ(s.ui.printRequests[0].pageCount, pagesVoulues);
  EXPECT_EQ(s.ui.printRequests[0].documentName, QStringLiteral("Lignes DAS"));

  // The file holds those three pages and the amounts of their rows alone.
  QProcess lecture;
  lecture.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  lecture.waitForFinished(30000);
  const QString texte = QString::fromUtf8(lecture.readAllStandardOutput());
  // pdftotext separates pages with form feeds, so three non-empty pieces mean three printed pages.
  const QStringList feuilles = texte.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  EXPECT_EQ(feuilles.size(), 3);
  QSet<int> montants;
  for (const QString& mot : texte.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    if (mot.size() == 6 && mot.startsWith(QLatin1Char('1'))) montants.insert(mot.toInt());
  QSet<int> attendus;
  // Page k, for k ≥ 2, holds rows p + (k − 2)n through p + (k − 1)n − 1. Pages 2 and 3 therefore
  // cover rows p to p + 2n − 1, and page 2001 covers rows from p + 1999n to the last.
  for (int i = p; i < p + 2 * n; ++i) attendus.insert(100000 + i);
  for (int i = p + 1999 * n; i < nombre; ++i) attendus.insert(100000 + i);
  EXPECT_EQ(montants, attendus);
  // The title is drawn only on page 1, which is outside the requested range.
  EXPECT_FALSE(texte.contains(QStringLiteral("DAS VELMORANT")));
}

// The lines list shows its progress window from its first step, before any
// dialog: the page count of a list too long for the preview, then the
// preview's pages as they are made and drawn. "Annuler" there says so once,
// prints nothing and leaves no preview.
TEST_F(DasPrint, TheListsLayoutShowsItsProgressBeforeAnyDialogAndStops) {
  const das::EnteteDas vide = decl.lire();
  das::PagesLignesDas mesure(cmd, decl.cnx, vide);
  const int p = mesure.rangeesPremierePage(), n = mesure.rangeesParPage();
  struct Cas {
    const char* nom;
    qint64 pages;
    QString arret;  // the update "Annuler" is pressed at
    QString boite;
  };
  // Each case pairs the progress text at which "Annuler" is pressed with the one message expected
  // after stopping.
  const Cas cas[] = {
      {"list beyond the preview, stopped while counted", pp::kPreviewPageLimit + 1, "^Mise en pages : \\d+ pages$",
       common::kImpressionArretee},
      {"preview, stopped while drawn", 4, "^Impression de la page 2 sur 4$", common::kApercuArrete},
  };
  for (const Cas& c : cas) {
    decl.cnx.execute(QStringLiteral("delete from ligne_das where annee = 2011"));
    decl.cnx.execute(QStringLiteral("delete from entete_das where annee = 2011"));
    entete(decl.cnx, QStringLiteral("12345678"), 2011, 1, 0.0, 0, 0.0, 0);
    decl.cnx.execute(
        QStringLiteral("with recursive k(i) as (select 0 union all select i + 1 from k where i + 1 < ?) "
                       "insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, nbj_travail, "
                       "type_dure) select '751234567828', 1, '12345678', 2011, 1, 100000 + i, 10, 'M' from k"),
        {p + int(c.pages - 1) * n});
    const das::EnteteDas e = decl.lire(QStringLiteral("12345678"), 2011);
    // Run to its end first: its progress comes before any dialog.
    s.ui.clear();
    // With no print choice, the first run prints nothing but records every progress text.
    s.ui.printWith(std::nullopt);
    das::imprimerLignesDeclaration(cmd, decl.cnx, e, nullptr);
    fermerApercus();
    ASSERT_FALSE(s.ui.progressRequests.isEmpty()) << c.nom;
    EXPECT_EQ(s.ui.progressRequests[0].title, QStringLiteral("Impression des lignes DAS")) << c.nom;
    EXPECT_TRUE(s.ui.progressTexts.value(0).startsWith(QStringLiteral("Mise en pages"))) << c.nom;
    // The search starts at index 1, skipping the first "Mise en pages" text, to find the update
    // that matches the case's pattern.
    const int arret = int(s.ui.progressTexts.indexOf(QRegularExpression(c.arret), 1));
    ASSERT_GT(arret, 0) << c.nom << ": " << s.ui.progressTexts.join(QLatin1Char('|')).toStdString();
    // Stopped there.
    s.ui.clear();
    // The second run stops at the update found in the full run.
    s.ui.stopProgressAt(arret + 1);
    EXPECT_FALSE(das::imprimerLignesDeclaration(cmd, decl.cnx, e, nullptr)) << c.nom;
    QApplication::processEvents();
    // Deferred deletes are delivered so that a preview scheduled for deletion is gone before
    // apercus() counts.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.ui.progressStopped) << c.nom;
    EXPECT_EQ(s.ui.texts(), QStringList{c.boite}) << c.nom;
    EXPECT_EQ(s.ui.printDialogs, 0) << c.nom;
    EXPECT_TRUE(apercus().isEmpty()) << c.nom;
  }
}

TEST_F(DasPrint, TheQueriesRunThroughTheSharedCommandAndAGoneEmployerIsRefused) {
  das::lireLignesImprimees(cmd, decl.cnx, decl.lire());
  // The shared command keeps the connection and SQL of its last query, which shows the query ran
  // through it.
  EXPECT_EQ(cmd.ActiveConnection, &decl.cnx);
  EXPECT_TRUE(cmd.CommandText.contains(QStringLiteral("from ligne_das l inner join salarie s")));
  das::lireFormulaireEntete(cmd, decl.cnx, decl.lire());
  EXPECT_TRUE(cmd.CommandText.contains(QStringLiteral("from entete_das e inner join employeur m")));

  // With no employer, the header joined to it finds no row, and the form is refused with a warning
  // instead of printing an empty page.
  decl.cnx.execute(QStringLiteral("delete from employeur"));
  EXPECT_FALSE(das::imprimerEnteteDeclaration(cmd, decl.cnx, decl.lire(), nullptr));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text,
            QStringLiteral("L'employeur de cette DAS est introuvable : l'entête ne peut pas être imprimée."));
  EXPECT_EQ(s.ui.messages[0].icon, Icon::Warning);
  EXPECT_TRUE(apercus().isEmpty());
}

// The preview's printer icon is the print command: a file that cannot be
// written is named with its cause in the common error box, once; a print
// that works says nothing and closes the preview.
TEST_F(DasPrint, APrintFailureFromThePreviewsPrinterIconIsReported) {
  ASSERT_TRUE(das::imprimerEnteteDeclaration(cmd, decl.cnx, decl.lire(), nullptr));
  ASSERT_EQ(apercus().size(), 1);
  // The preview's print action is found by its object name; triggering it shows the print dialog,
  // which is answered by the choice recorded in s.ui.
  QAction* imprimer = apercus()[0]->findChild<QAction*>(QStringLiteral("ApercuImprimer"));
  ASSERT_NE(imprimer, nullptr);
  s.ui.clear();
  QTemporaryDir dir;
  // The directory "absent" does not exist, so writing the file fails with ENOENT. The message must
  // append that cause, and the preview stays open.
  const QString absent = dir.filePath(QStringLiteral("absent/etat.pdf"));
  s.ui.printWith(platform::PrintChoice{{}, absent, 1});
  imprimer->trigger();
  EXPECT_EQ(s.ui.printDialogs, 1);
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text,
            QStringLiteral("L'impression n'a pas pu se faire : ") + platform::fileWriteError(absent, ENOENT));
  EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
  EXPECT_EQ(apercus().size(), 1);
  // A file that can be written: nothing said, the preview's work done.
  s.ui.clear();
  const QString pdf = dir.filePath(QStringLiteral("etat.pdf"));
  s.ui.printWith(platform::PrintChoice{{}, pdf, 1});
  imprimer->trigger();
  // Events are processed so the preview can close after the successful print before it is counted.
  QApplication::processEvents();
  EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  QProcess lecture;
  lecture.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  lecture.waitForFinished(30000);
  EXPECT_TRUE(QString::fromUtf8(lecture.readAllStandardOutput()).contains(QStringLiteral("Numéro employeur")));
  EXPECT_TRUE(apercus().isEmpty());
}

// Reading the PDF back through pdftotext shows that the texts, accented ones included, were
// actually drawn and can be extracted, beyond being present in the page model.
TEST_F(DasPrint, BothPrintOutsReadBackFromAPdf) {
  const QString formulaire = pdfEnTexte(das::etatEnteteDas(das::lireFormulaireEntete(cmd, decl.cnx, decl.lire())));
  for (const char* attendu :
       {"CAISSE NATIONALE VELMORANT", "DECLARATION ANNUELLE DES SALAIRES ET SALARIÉS (DAS)", "Numéro employeur",
        "12345678", "SARL BATIR", "Montant total des salaires", "Date, signature et cachet de l'employeur:"})
    EXPECT_TRUE(formulaire.contains(QString::fromUtf8(attendu))) << attendu << "\n" << formulaire.toStdString();
  const QString liste = pdfEnTexte(das::etatLignesDas(das::lireLignesImprimees(cmd, decl.cnx, decl.lire())));
  for (const char* attendu :
       {"DAS VELMORANT", "751234567828", "BENALI", "Hélène", "12/03/1975", "809876543215", "SMITH"})
    EXPECT_TRUE(liste.contains(QString::fromUtf8(attendu))) << attendu << "\n" << liste.toStdString();
}

// The two buttons of the header window, on a started program.
class DasPrintFenetre : public ::testing::Test {
 protected:
  // The 2010 header matches its single line. The 2009 header has differing totals, which the
  // window's buttons must refuse or ask about.
  DasPrintFenetre() {
    common::Programme& m = *common::Principal();
    inserer(m.cnx, QStringLiteral("employeur"), {{"num_emp", "12345678"}, {"rais_soc", "SARL BATIR"}});
    inserer(m.cnx, QStringLiteral("annee"), {{"annee", 2010}});
    inserer(m.cnx, QStringLiteral("salarie"), national());
    inserer(m.cnx, QStringLiteral("ligne_das"), ligneNational());
    entete(m.cnx, QStringLiteral("12345678"), 2010, 1, 120000.5, 1, 120000.5, 1);
    entete(m.cnx, QStringLiteral("12345678"), 2009, 1, 5.0, 1, 0.0, 0);
    // The recordsets are requeried so the window opened next sees the rows just inserted.
    m.rs_EntDas.requery();
    m.rs_emp.requery();
    m.rs_annee.requery();
    das::ouvrirEntetes();
    f = qobject_cast<frmentdas*>(m.fenetre(QStringLiteral("frmentdas")));
  }
  ~DasPrintFenetre() override { fermerApercus(); }
  // Selects the header of that year in the grid.
  void selectionner(int annee) {
    common::Programme& m = *common::Principal();
    for (int i = 1; i <= m.rs_EntDas.recordCount(); ++i) {
      m.rs_EntDas.setAbsolutePosition(i);
      if (m.rs_EntDas.field(QStringLiteral("annee")).toInt() == annee) break;
    }
    f->DataGrid1_RowColChange();
  }
  QPushButton* bouton(const char* nom) { return f->findChild<QPushButton*>(QString::fromLatin1(nom)); }

  testing_support::StartedApp app;
  frmentdas* f = nullptr;
};

TEST_F(DasPrintFenetre, TheButtonsPrintTheSelectedHeader) {
  ASSERT_TRUE(f);
  selectionner(2010);
  ASSERT_TRUE(bouton("Cmdprint")->isEnabled());
  bouton("Cmdprint")->click();
  ASSERT_EQ(apercus().size(), 1) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(apercus()[0]->windowTitle(), QStringLiteral("Entête DAS"));
  fermerApercus();
  bouton("CmdPrintLn")->click();
  ASSERT_EQ(apercus().size(), 1);
  EXPECT_EQ(apercus()[0]->windowTitle(), QStringLiteral("Lignes DAS"));
  fermerApercus();
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();

  // The header of 2009 has differing totals: refused, then asked.
  selectionner(2009);
  bouton("Cmdprint")->click();
  // The answer is set only for the list button's Yes/No question; the form's refusal is a warning
  // with Ok alone.
  app.ui().answer(Answer::No);
  bouton("CmdPrintLn")->click();
  // The first message is the form's warning and the second the list's question. Answering No
  // leaves no preview.
  ASSERT_EQ(app.ui().messages.size(), 2);
  EXPECT_EQ(app.ui().messages[0].icon, Icon::Warning);
  EXPECT_EQ(app.ui().messages[1].buttons, Buttons::YesNo);
  EXPECT_TRUE(apercus().isEmpty());
}

}  // namespace
