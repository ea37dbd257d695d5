// Numbers read as the user's locale writes them, under C, fr_FR.UTF-8 and
// en_US.UTF-8 as the C library defines them: the decimal separator and the
// group separator both come from it (fr_FR groups digits with a narrow
// no-break space, en_US with a comma, C with nothing); blanks between groups
// are read everywhere, as the boxes show them. A separator the locale does
// not use makes no number: under a comma locale "12.500" is refused, never
// read as twelve thousand five hundred. The program's default texts that are
// numbers are written with the locale's separator, so that each reads as 0.
#include <gtest/gtest.h>

#include <QPushButton>

#include "das/frm_add_lndas.h"
#include "das_fixture.h"
#include "platform/mask_ed_box.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "support/environment_locale.h"

namespace {

namespace vb = platform::vb;
using das_fixture::DasApp;
using das_fixture::numeroSalarie;
using testing_support::EnvironmentLocale;

constexpr const char* kC = "C";
constexpr const char* kFr = "fr_FR.UTF-8";
constexpr const char* kEn = "en_US.UTF-8";

// The program under the locale as a user's session gives it (LC_ALL), read
// afresh as the start-up reads it; nothing pinned.
class SousLocale {
 public:
  explicit SousLocale(const char* locale) : environnement_(locale, nullptr, nullptr) {
    vb::setDecimalSeparator(QChar());
    vb::readSystemDecimalSeparator();
  }

 private:
  EnvironmentLocale environnement_;
};

void exigerLocale(const char* locale) {
  ASSERT_TRUE(testing_support::localeAvailable(locale)) << locale << " is not generated: tools/setup-deps does it";
}

// ---- One typed text under one locale

struct Lecture {
  const char* nom;
  const char* locale;
  const char* texte;
  bool nombre;
  double valeur;          // when a number
  const char* affichage;  // what an amount box shows once left ("#,##0.00;(#,##0.00)")
};

void PrintTo(const Lecture& l, std::ostream* os) { *os << l.nom; }

class Separateurs : public ::testing::TestWithParam<Lecture> {};

TEST_P(Separateurs, ReadAsTheLocaleWritesNumbers) {
  const Lecture& l = GetParam();
  exigerLocale(l.locale);
  SousLocale sous(l.locale);
  const QString texte = QString::fromUtf8(l.texte);
  EXPECT_EQ(vb::IsNumeric(texte), l.nombre);
  if (l.nombre) {
    EXPECT_DOUBLE_EQ(vb::CDbl(texte), l.valeur);
  } else {
    EXPECT_THROW(vb::CDbl(texte), platform::VbError);
  }
  // An amount box: a number is shown with the picture once the box is left,
  // anything else stays as typed.
  platform::AmountBox boite;
  boite.setDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
  boite.setText(texte);
  boite.applyFormat();
  EXPECT_EQ(boite.text(), QString::fromUtf8(l.affichage));
}

// clang-format off
const Lecture kLectures[] = {
    // C: "." decimal, no group separator.
    {"c_point", kC, "12.5", true, 12.5, "12.50"},
    {"c_point_three_decimals", kC, "12.500", true, 12.5, "12.50"},
    {"c_comma_is_no_separator", kC, "12,5", false, 0, "12,5"},
    {"c_comma_groups_refused", kC, "1,234.5", false, 0, "1,234.5"},
    {"c_blank_groups", kC, "1 234.5", true, 1234.5, "1 234.50"},
    {"c_blank_groups_comma_decimal", kC, "1 234,5", false, 0, "1 234,5"},
    {"c_point_alone", kC, ".", false, 0, "."},
    {"c_comma_alone", kC, ",", false, 0, ","},
    // fr_FR: "," decimal, a narrow no-break space between groups.
    {"fr_comma", kFr, "12,5", true, 12.5, "12,50"},
    {"fr_point_refused", kFr, "12.500", false, 0, "12.500"},
    {"fr_point_decimal_refused", kFr, "12.5", false, 0, "12.5"},
    {"fr_point_groups_refused", kFr, "1.234,5", false, 0, "1.234,5"},
    {"fr_blank_groups", kFr, "1 234,5", true, 1234.5, "1 234,50"},
    {"fr_narrow_blank_groups", kFr, "1\u202f234,5", true, 1234.5, "1 234,50"},
    {"fr_no_break_blank_groups", kFr, "1\u00a0234,5", true, 1234.5, "1 234,50"},
    {"fr_point_alone", kFr, ".", false, 0, "."},
    {"fr_comma_alone", kFr, ",", false, 0, ","},
    // en_US: "." decimal, "," between groups.
    {"en_point", kEn, "12.500", true, 12.5, "12.50"},
    {"en_comma_groups", kEn, "1,234.5", true, 1234.5, "1,234.50"},
    {"en_comma_group_of_three", kEn, "12,500", true, 12500, "12,500.00"},
    {"en_comma_not_a_group", kEn, "12,5", false, 0, "12,5"},
    {"en_blank_groups_comma_decimal", kEn, "1 234,5", false, 0, "1 234,5"},
    {"en_blank_groups", kEn, "1 234.5", true, 1234.5, "1,234.50"},
    {"en_point_alone", kEn, ".", false, 0, "."},
    {"en_comma_alone", kEn, ",", false, 0, ","},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, Separateurs, ::testing::ValuesIn(kLectures),
                         [](const ::testing::TestParamInfo<Lecture>& i) { return std::string(i.param.nom); });

// ---- The separators of each locale, and the default texts

struct Locale {
  const char* nom;
  const char* locale;
  char16_t decimal;
  char16_t groupe;  // 0: none
  const char* salaireParDefaut;
  bool pointRefuse;  // "12.500" refused with the amount message
};

void PrintTo(const Locale& l, std::ostream* os) { *os << l.nom; }

class SeparateursDuSysteme : public DasApp, public ::testing::WithParamInterface<Locale> {};

TEST_P(SeparateursDuSysteme, FromTheCLibraryWithDefaultTextsThatReadAsZero) {
  const Locale& c = GetParam();
  exigerLocale(c.locale);
  SousLocale sous(c.locale);
  EXPECT_EQ(vb::decimalSeparator(), QChar(c.decimal));
  EXPECT_EQ(vb::groupSeparator(), c.groupe ? QChar(c.groupe) : QChar());

  const QString emp = QStringLiteral("12345678");
  const QString num = numeroSalarie(QStringLiteral("1601234567"));
  employeur(emp);
  annee(2010);
  salarie(num);
  entete(emp, 2010, 1);
  frmentdas* f = ouvrirEntetes();
  ASSERT_TRUE(f);
  selectionner(f, emp, 2010, 1);
  f->DataGrid1_DblClick();
  frmlndas* l = fenetreLignes();
  ASSERT_TRUE(l);
  l->cmdajt->click();
  auto* a = fenetre<frm_add_lndas>("frm_add_lndas");
  ASSERT_TRUE(a);

  // The default salary, written as the locale writes it, reads as 0.
  const QString defaut = a->sal_annueledit->text();
  EXPECT_EQ(defaut, QString::fromUtf8(c.salaireParDefaut));
  EXPECT_TRUE(vb::IsNumeric(defaut));
  EXPECT_EQ(vb::CDbl(defaut), 0.0);

  // A line with the default salary and no duration: never the amount message.
  const QString montant = QStringLiteral("Veuillez saisir un montant monètaire SVP");
  a->num_saledit->setText(num.left(10));
  a->num_saledit_LostFocus();
  a->mskcle->setText(num.mid(10));
  a->mskcle_LostFocus();
  a->setduree(0, QStringLiteral("J"));
  a->choisirMouvement(das::Mouvement::Entree);
  a->dateBox->setText(QStringLiteral("01/07/2009"));
  ui().clear();
  a->cmdok->click();
  EXPECT_FALSE(ui().texts().contains(montant)) << ui().texts().join(QStringLiteral(" | ")).toStdString();

  // "12.500" with a point: refused under a comma locale, nothing written;
  // twelve and a half under a point locale, never twelve thousand five hundred.
  cnx().execute(QStringLiteral("delete from ligne_das"));
  const int avant = lignes(emp, 2010, 1);
  a->num_saledit->setText(num.left(10));
  a->num_saledit_LostFocus();
  a->mskcle->setText(num.mid(10));
  a->mskcle_LostFocus();
  a->sal_annueledit->setText(QStringLiteral("12.500"));
  a->setduree(12, QStringLiteral("M"));
  a->choisirMouvement(das::Mouvement::Entree);
  a->dateBox->setText(QStringLiteral("01/07/2009"));
  ui().clear();
  a->cmdok->click();
  if (c.pointRefuse) {
    EXPECT_EQ(ui().texts(), QStringList{montant});
    EXPECT_EQ(lignes(emp, 2010, 1), avant);
  } else {
    EXPECT_FALSE(ui().texts().contains(montant)) << ui().texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(lignes(emp, 2010, 1), 1);
    EXPECT_DOUBLE_EQ(cnx().scalar(QStringLiteral("select sal_annuel from ligne_das")).toDouble(), 12.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SeparateursDuSysteme,
                         ::testing::Values(Locale{"c", kC, u'.', 0, "00000000.00", false},
                                           Locale{"fr_FR", kFr, u',', u'\u202f', "00000000,00", true},
                                           Locale{"en_US", kEn, u'.', u',', "00000000.00", false}),
                         [](const ::testing::TestParamInfo<Locale>& i) { return std::string(i.param.nom); });

}  // namespace
