// The user's decimal separator comes from the environment when the program
// starts (LC_ALL, then LC_NUMERIC, then LANG, as the C library resolves
// them): the program's start-up runs under each environment of the table,
// then an export line, an amount box and a validator's amount label are
// written with that separator. Texts, day and month names and dates stay
// French whatever the locale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <string_view>

#include "app/mdi_princ.h"
#include "common/install_folder.h"
#include "common/main1.h"
#include "das/das_export.h"
#include "platform/mask_ed_box.h"
#include "platform/vb_values.h"
#include "support/environment_locale.h"
#include "support/scripted_ui.h"
#include "support/started_app.h"
#include "support/temp_install.h"
#include "validation/das_format.h"
#include "validation/validation_frame.h"

namespace {

namespace vb = platform::vb;
using testing_support::EnvironmentLocale;
using testing_support::localeAvailable;

struct Environnement {
  const char* nom;
  const char* lcAll;  // nullptr: the variable is not set
  const char* lcNumeric;
  const char* lang;
  char16_t epingle;     // a separator a test pins over the environment (0: none)
  char16_t separateur;  // the program's separator afterwards
};

void PrintTo(const Environnement& e, std::ostream* os) { *os << e.nom; }

// What the program shows and writes once started.
struct Vu {
  bool demarre = false;
  QString sepDecimal, sepAutre;
  QChar separateur;
  QString enteteDas;      // the header record of a DAS export
  QString boite;          // an amount typed with the separator, once the box is left
  QString boiteAutreSep;  // the same typed with the other one: not a number, left as typed
  QString libelleTotal;   // "LabTotSalaires" of the DAS validator
  QString date, bouton;   // a date with its names, a standard button of Qt
};

QByteArray fixture(const char* nom) {
  QFile f(QStringLiteral(DAS_TEST_DATA "/") + QString::fromLatin1(nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

Vu lireApresDemarrage() {
  Vu vu;
  const QChar sep = vb::decimalSeparator();
  const QChar autre = sep == u',' ? QChar(u'.') : QChar(u',');
  vu.sepDecimal = SepDecimal;
  vu.sepAutre = SepAutre;
  vu.separateur = sep;

  das::EnteteDas entete{QStringLiteral("12345678"), 2010, 1, 3300.6, 2, 3300.6, 2};
  vu.enteteDas = das::enregistrementEnteteDas(entete);

  platform::AmountBox boite;
  boite.setDisplayFormat(QStringLiteral("## ### ### ###.00"));
  boite.setText(QStringLiteral("240000") + sep + QStringLiteral("5"));
  boite.applyFormat();
  vu.boite = boite.text();
  boite.setText(QStringLiteral("240000") + autre + QStringLiteral("5"));
  boite.applyFormat();
  vu.boiteAutreSep = boite.text();

  validation::FormatDas format;
  const QByteArray octets = fixture("das_v5_clean.txt");
  const auto e = validation::executerValidation(format, QStringLiteral("12345678_DAS_2010.txt"),
                                                [octets](QString*) { return std::optional<QByteArray>(octets); });
  vu.libelleTotal = e.libelles.value(QStringLiteral("LabTotSalaires"));

  vu.date = vb::FormatDate(QDate(2024, 3, 5), QStringLiteral("dddd dd mmmm yyyy")) + QLatin1Char(' ') +
            vb::CStr(QVariant(QDate(2024, 3, 5)));
  QDialogButtonBox boutons(QDialogButtonBox::Yes);
  vu.bouton = boutons.button(QDialogButtonBox::Yes)->text();
  return vu;
}

// Starts the program as its entry point does, on a fresh installation, reads
// what it shows and closes it.
Vu demarrerLeProgramme() {
  testing_support::ScopedUi s;
  testing_support::TempInstall install;
  common::setInstallFolder(install.path());
  testing_support::createAllTables(install.dbPath());
  Vu vu;
  QObject garde;  // no reading once this function has returned
  QTimer::singleShot(0, &garde, [&vu] {
    vu = lireApresDemarrage();
    vu.demarre = app::Principal() != nullptr;
    if (app::Principal()) app::Principal()->close();
    QCoreApplication::exit(0);
  });
  app::Main();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  common::setInstallFolder(QString());
  return vu;
}

// A locale no machine has: the C library leaves the program in the C locale.
constexpr const char* kInconnue = "xx_YY.UTF-8";

class SeparateurDuSysteme : public ::testing::TestWithParam<Environnement> {};

TEST_P(SeparateurDuSysteme, StartUpExportAmountBoxAndValidatorLabel) {
  const Environnement& c = GetParam();
  for (const char* locale : {c.lcAll, c.lcNumeric, c.lang})
    if (locale && std::string_view(locale) != kInconnue && !localeAvailable(locale))
      GTEST_SKIP() << "the locale " << locale
                   << " is not generated on this machine: tools/setup-deps generates fr_FR.UTF-8 and en_US.UTF-8";
  EnvironmentLocale environnement(c.lcAll, c.lcNumeric, c.lang);
  vb::setDecimalSeparator(c.epingle ? QChar(c.epingle) : QChar());
  const Vu vu = demarrerLeProgramme();
  vb::setDecimalSeparator(QChar());

  ASSERT_TRUE(vu.demarre);
  const bool virgule = c.separateur == u',';
  EXPECT_EQ(vu.separateur, QChar(c.separateur));
  EXPECT_EQ(vu.sepDecimal, virgule ? "," : ".");
  EXPECT_EQ(vu.sepAutre, virgule ? "." : ",");
  EXPECT_EQ(vu.enteteDas, virgule ? "12345678;2010;1;3300,6;2;" : "12345678;2010;1;3300.6;2;");
  EXPECT_EQ(vu.boite, virgule ? "240 000,50" : "240 000.50");
  EXPECT_EQ(vu.boiteAutreSep, virgule ? "240000.5" : "240000,5");
  EXPECT_EQ(vu.libelleTotal, virgule ? "480 000,50" : "480 000.50");
  // French whatever the numbers.
  EXPECT_EQ(vu.date, "mardi 05 mars 2024 05/03/2024");
  EXPECT_EQ(vu.bouton, "&Oui");
}

constexpr const char* kVirgule = testing_support::kLocaleVirgule;

INSTANTIATE_TEST_SUITE_P(
    Table, SeparateurDuSysteme,
    ::testing::Values(Environnement{"lc_numeric_c", nullptr, "C", nullptr, 0, u'.'},
                      Environnement{"lc_numeric_comma", nullptr, kVirgule, nullptr, 0, u','},
                      Environnement{"lang_comma", nullptr, nullptr, kVirgule, 0, u','},
                      Environnement{"lang_en_us", nullptr, nullptr, "en_US.UTF-8", 0, u'.'},
                      Environnement{"lang_unknown_locale", nullptr, nullptr, kInconnue, 0, u'.'},
                      Environnement{"lc_numeric_before_lang", nullptr, "C", kVirgule, 0, u'.'},
                      Environnement{"lc_all_before_all", "C.UTF-8", kVirgule, kVirgule, 0, u'.'},
                      Environnement{"lc_all_comma", kVirgule, "C", nullptr, 0, u','},
                      Environnement{"nothing_set", nullptr, nullptr, nullptr, 0, u'.'},
                      Environnement{"pinned_comma_over_c", nullptr, "C", nullptr, u',', u','},
                      Environnement{"pinned_point_over_comma", nullptr, kVirgule, nullptr, u'.', u'.'}),
    [](const ::testing::TestParamInfo<Environnement>& info) { return std::string(info.param.nom); });

}  // namespace
