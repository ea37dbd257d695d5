// The CI header window and the header modification window, driven by the
// names of their controls: opening from the menu, the lists, the charge
// proposals, adding and deleting a header, and the modification that moves
// the lines.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "ci/frm_mod_entci.h"
#include "platform/mask_ed_box.h"
#include "support/environment_locale.h"
#include "tests/ci/ci_windows_fixture.h"
#include "validation/ci_fichier.h"

namespace {

using namespace ci_windows;
using platform::Answer;
using platform::MaskEdBox;

using FenetreEntetes = FenetresCi;

TEST_F(FenetreEntetes, OpensFromTheMenuAsAChildWithItsListsAndGivesTheItemBackWhenClosed) {
  // The menu action is taken before the window opens, so the same pointer can be seen disabled
  // while the window is open and enabled again once Command1 has closed it.
  QAction* item = app.main().item(QStringLiteral("wTraitCi"));
  FrmEntCi* f = entetes();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Déclaration arrêt de chantier(s)"));
  EXPECT_TRUE(f->isMdiChild());
  EXPECT_TRUE(f->hasFixedBorder());
  EXPECT_EQ(f->widthTwips(), 9190);
  EXPECT_EQ(f->heightTwips(), 6800);
  EXPECT_FALSE(item->isEnabled());
  EXPECT_FALSE(f->FrameCommandes->isEnabled());
  // isEnabledTo against the frame proves the detail button is itself enabled, so only the disabled
  // FrameCommandes keeps it unusable at opening.
  EXPECT_TRUE(f->cmddetail->isEnabledTo(f->FrameCommandes));
  // The employer list holds one entry and the bank list has "001" loaded, yet neither has a
  // current choice when the window opens.
  EXPECT_EQ(f->cmbemp->count(), 1);
  EXPECT_EQ(f->cmbemp->currentIndex(), -1);
  EXPECT_EQ(f->CmbBnq->itemText(0), QStringLiteral("001"));
  EXPECT_EQ(f->CmbBnq->currentIndex(), -1);
  EXPECT_EQ(app.main().rs_Banque.absolutePosition(), 1);
  EXPECT_EQ(f->LibBnq->text(), QStringLiteral("---"));
  // An empty date box shows its mask with '_' prompts, the same mask and prompt checked in the
  // next test.
  EXPECT_EQ(f->MskDateArret->Text(), QStringLiteral("__/__/____"));
  EXPECT_EQ(f->CmbHS->currentIndex(), -1);
  EXPECT_FALSE(f->chkChemin->isChecked());
  EXPECT_TRUE(f->calcsumEdit->isReadOnly());
  EXPECT_TRUE(app.ui().messages.isEmpty());
  verifierDisposition(f);

  // The grid's designed columns, in order.
  const char* const legendes[] = {"Identifiant",    "N° SS",          "D.Arrêt",   "D.Reprise",       "Effectif",
                                  "Montant",        "Charge 26 %",    "Charge 12.21 %", "Charge 0.375 %", "total_calc",
                                  "sum_calc",       "N° Compte",      "Agence bancaire", "N° Télephone",   "Heures trv / semaine"};
  // The loop goes by visual position and maps each one to a logical column through the header, so
  // it checks the order the user sees rather than the model's order; the count of 15 must match
  // legendes.
  QHeaderView* entete = f->DataGrid1->horizontalHeader();
  for (int v = 0; v < 15; ++v)
    EXPECT_EQ(f->DataGrid1->model()->headerData(entete->logicalIndex(v), Qt::Horizontal).toString(),
              QString::fromUtf8(legendes[v]))
        << v;

  // A cell click makes the commands usable.
  choisir(f, kRef1);
  // Choosing a row is what enables FrameCommandes; Command1 then closes the window and gives the
  // menu item back.
  EXPECT_TRUE(f->FrameCommandes->isEnabled());
  f->Command1->click();
  EXPECT_TRUE(item->isEnabled());
}

TEST_F(FenetreEntetes, EntryBoxesKeepTheirMasksAndLimits) {
  FrmEntCi* f = entetes();
  const struct {
    const char* nom;
    const char* masque;
    char prompt;
  } masques[] = {{"MskDateArret", "##/##/####", '_'}, {"MskDateReprise", "##/##/####", '_'},
                 {"total_salEdit", "99999", ' '},     {"MskReference", "", ' '},
                 {"MskAgbnq", "#####", '_'},          {"MskNCompteBnq", "####################", '_'}};
  for (const auto& m : masques) {
    // Each box is found by its object name, so the table lists controls by name and every failure
    // is tagged with that name.
    auto* b = ctl<MaskEdBox>(f, m.nom);
    EXPECT_EQ(b->mask(), QString::fromLatin1(m.masque)) << m.nom;
    EXPECT_EQ(b->promptChar(), QLatin1Char(m.prompt)) << m.nom;
  }
  // MskReference has no mask, so its length limit of 18 is what bounds a reference.
  EXPECT_EQ(f->MskReference->maxLength(), 18);
  EXPECT_FALSE(f->TxtTelephone->isEnabled());
  EXPECT_EQ(f->CmbHS->count(), 3);
  // An amount shows grouped once left, and is never cut by its picture.
  f->sumEdit->setText(QStringLiteral("123456789012.50"));
  quitter(f->sumEdit);
  f->sumEdit->applyFormat();
  EXPECT_EQ(vb::CDbl(f->sumEdit->text()), 123456789012.50);
}

TEST_F(FenetreEntetes, EmployerAndBankChoicesShowTheirTelephoneAndAbbreviation) {
  FrmEntCi* f = entetes();
  f->cmbemp->setCurrentIndex(0);
  EXPECT_EQ(f->TxtTelephone->text(), QStringLiteral("021000000"));
  f->cmbemp->setCurrentIndex(-1);
  EXPECT_TRUE(f->TxtTelephone->text().isEmpty());
  f->CmbBnq->setCurrentIndex(0);
  EXPECT_EQ(f->LibBnq->text(), QStringLiteral("BNA"));
  // Choosing a bank leaves the bank recordset on its last record (position equal to the record
  // count), not on the first as at opening.
  EXPECT_EQ(app.main().rs_Banque.absolutePosition(), app.main().rs_Banque.recordCount());
  f->CmbBnq->setCurrentIndex(-1);
  EXPECT_TRUE(f->LibBnq->text().isEmpty());
}

TEST_F(FenetreEntetes, ChargeBoxesProposeOnEntryAndWarnOnLeaving) {
  FrmEntCi* f = entetes();
  // With no amount typed, entering a charge box proposes 0.
  entrer(f->SS26);
  EXPECT_EQ(f->SS26->text(), QStringLiteral("0"));
  f->sumEdit->setText(QStringLiteral("1000.50"));
  // The 999 typed in SS26 is replaced on entry by the proposal: 1000.50 × 26 % = 260.13.
  f->SS26->setText(QStringLiteral("999"));
  entrer(f->SS26);
  EXPECT_EQ(f->SS26->text(), QStringLiteral("260.13"));
  // 1000.50 × 0.375 % = 3.751875, which becomes 3.75 after both roundings.
  entrer(f->SS0375);
  // The fund's charge: to four decimals (3.7519), then to the cent.
  EXPECT_EQ(f->SS0375->text(), QStringLiteral("3.75"));
  // No number where "." is the decimal separator: nothing to propose.
  f->sumEdit->setText(QStringLiteral("1000,50"));
  entrer(f->SS1221);
  EXPECT_EQ(f->SS1221->text(), QStringLiteral("0"));

  // Two boxes are left with bad values and texts() returns every message shown so far, so the
  // exact match also proves that nothing earlier in the test raised a message.
  f->SS1221->setText(QStringLiteral("abc"));
  quitter(f->SS1221);
  f->sumEdit->setText(QStringLiteral("0"));
  quitter(f->sumEdit);
  EXPECT_EQ(app.ui().texts(),
            (QStringList{QStringLiteral("Veuillez saisir un nombre, comme montant total des charges VELMORANT 12.21% SVP !"),
                         QStringLiteral("Erreur, le montant du brut à payer ne peut être nul ou négatif!")}));
  // An agency code of two digits is refused on leaving; saisir types "00123" to fill the five
  // positions.
  f->MskAgbnq->setText(QStringLiteral("12"));
  quitter(f->MskAgbnq);
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Le code agence bancaire doit être sur 5 positions, compléter par des 0 à gauche SVP"));
}

// Types a whole header into the entry frame.
void saisir(FrmEntCi* f, const QString& reference) {
  f->cmbemp->setCurrentIndex(0);
  f->MskReference->setText(reference);
  f->MskDateArret->setText(QStringLiteral("15/02/2009"));
  f->MskDateReprise->setText(QStringLiteral("20/02/2009"));
  f->total_salEdit->setText(QStringLiteral("2"));
  f->CmbHS->setCurrentIndex(1);
  f->sumEdit->setText(QStringLiteral("3000.5"));
  f->SS26->setText(QStringLiteral("780.13"));
  f->SS1221->setText(QStringLiteral("366.36"));
  f->SS0375->setText(QStringLiteral("11.25"));
  f->CmbBnq->setCurrentIndex(0);
  f->MskAgbnq->setText(QStringLiteral("00123"));
  f->txtAgBnq->setText(QStringLiteral("  AGENCE DU CENTRE VILLE D'ALGER EST  "));
  f->MskNCompteBnq->setText(QStringLiteral("00100123000001234577"));
}

// Under fr_FR.UTF-8 as a user's session gives it: "1003,99" typed, the box
// left (it shows the amount grouped), then each charge box entered: the
// fund's charges of 1003.99, which "Ajouter" stores without a question.
TEST_F(FenetreEntetes, UnderACommaLocaleTheProposalsAreThoseOfTheAmountWithItsCents) {
  // The test fails outright, rather than passing without checking anything, when the comma locale
  // is not installed.
  ASSERT_TRUE(testing_support::localeAvailable(testing_support::kLocaleVirgule));
  testing_support::EnvironmentLocale environnement(testing_support::kLocaleVirgule, nullptr, nullptr);
  // The separator held by vb is cleared and then read again from the system, so the amounts below
  // are parsed with the comma the locale gives.
  vb::setDecimalSeparator(QChar());
  vb::readSystemDecimalSeparator();
  FrmEntCi* f = entetes();
  saisir(f, QStringLiteral("123456780000000003"));
  f->sumEdit->setText(QStringLiteral("1003,99"));
  quitter(f->sumEdit);
  // Grouping under this locale uses a space and keeps the comma.
  EXPECT_EQ(f->sumEdit->text(), QStringLiteral("1 003,99"));
  const double taux[] = {ci::kTauxChargePat, ci::kTauxChargeCp, ci::kTauxChargeCi};
  platform::AmountBox* boites[] = {f->SS26, f->SS1221, f->SS0375};
  const char* proposees[] = {"261,04", "122,59", "3,77"};
  // Each proposal is checked both as text and against ChargeDuFonds for the same amount and rate.
  // For SS0375, 1003.99 × 0.375 % = 3.7649625, which becomes 3.7650 and then 3.77; rounding
  // straight to the cent would give 3.76. The others are 261.0374 → 261.04 and 122.587179 →
  // 122.59.
  for (int i = 0; i < 3; ++i) {
    entrer(boites[i]);
    EXPECT_EQ(boites[i]->text(), QString::fromLatin1(proposees[i]));
    EXPECT_EQ(vb::CDbl(boites[i]->text()), validation::ci::ChargeDuFonds(1003.99, taux[i]));
    quitter(boites[i]);
  }
  // An empty message list afterwards means the header was stored with no error and no question.
  f->cmdajt->click();
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  const QString ref = QStringLiteral("123456780000000003");
  EXPECT_DOUBLE_EQ(entete(ref, "Montant_Indemnise").toDouble(), 1003.99);
  EXPECT_DOUBLE_EQ(entete(ref, "ChargePat").toDouble(), 261.04);
  EXPECT_DOUBLE_EQ(entete(ref, "ChargeCp").toDouble(), 122.59);
  EXPECT_DOUBLE_EQ(entete(ref, "ChargeCi").toDouble(), 3.77);
}

TEST_F(FenetreEntetes, AddStoresTheHeaderAsTypedAndClearsTheFrame) {
  FrmEntCi* f = entetes();
  saisir(f, QStringLiteral("123456780000000003"));
  f->cmdajt->click();
  // This is an ASSERT so the field checks are skipped when the add failed, and the joined texts
  // show why it failed.
  ASSERT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  const QString ref = QStringLiteral("123456780000000003");
  EXPECT_EQ(entete(ref, "N_employeur").toString(), QStringLiteral("12345678"));
  // The date typed as dd/mm/yyyy is stored as year-month-day.
  EXPECT_EQ(entete(ref, "date_arret").toString(), QStringLiteral("2009-02-15"));
  EXPECT_EQ(entete(ref, "Effect_Mis_arret").toInt(), 2);
  EXPECT_DOUBLE_EQ(entete(ref, "Montant_Indemnise").toDouble(), 3000.5);
  EXPECT_DOUBLE_EQ(entete(ref, "ChargeCp").toDouble(), 366.36);
  EXPECT_EQ(entete(ref, "HTS").toInt(), 44);
  EXPECT_EQ(entete(ref, "LibAgBnq").toString(), QStringLiteral("AGENCE DU CENTRE VILLE D'ALGER"));
  EXPECT_EQ(entete(ref, "Telephone").toString(), QStringLiteral("021000000"));
  // The two computed columns are left null by an add.
  EXPECT_TRUE(entete(ref, "sum_calc").isNull());
  EXPECT_TRUE(entete(ref, "total_calc").isNull());
  EXPECT_TRUE(f->FrameCommandes->isEnabled());
  EXPECT_EQ(app.main().rs_EntCi.absolutePosition(), 3);
  EXPECT_EQ(f->cmbemp->currentIndex(), -1);
  // The frame is cleared: masked boxes return to their empty pictures, for example "00000" for the
  // "99999" mask. LibBnq shows "--" here, not the "---" it shows at opening.
  EXPECT_EQ(f->total_salEdit->Text(), QStringLiteral("00000"));
  EXPECT_EQ(f->MskNCompteBnq->Text(), QString(20, QLatin1Char('_')));
  EXPECT_EQ(f->LibBnq->text(), QStringLiteral("--"));
  EXPECT_TRUE(f->sumEdit->text().isEmpty());
}

TEST_F(FenetreEntetes, AReferenceAlreadyUsedIsReportedOnceAndNothingWaits) {
  FrmEntCi* f = entetes();
  saisir(f, kRef1);
  f->cmdajt->click();
  // Exactly one message is raised, and no question comes before it.
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);  // the common error box
  // A failed add leaves the recordset out of edit mode, so no half-filled record is waiting for a
  // later action to save it.
  EXPECT_FALSE(app.main().rs_EntCi.editing());
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Entete_CI")), 2);
  EXPECT_EQ(f->MskReference->Text(), kRef1);  // nothing cleared
  // The next add is a fresh one.
  f->MskReference->setText(QStringLiteral("123456780000000004"));
  f->cmdajt->click();
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Entete_CI")), 3);
}

TEST_F(FenetreEntetes, ARefusedHeaderWarnsAndMovesTheFocus) {
  // The main window is shown and made active because hasFocus is only true for a widget inside the
  // active window.
  app.main().show();
  FrmEntCi* f = entetes();
  QApplication::setActiveWindow(&app.main());
  saisir(f, QStringLiteral("87654321"));
  f->cmdajt->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("le numéro de référence ne correspond pas à cet employeur")});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_TRUE(f->MskReference->hasFocus());
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Entete_CI")), 2);
}

TEST_F(FenetreEntetes, DeleteAsksAndKeepsAHeaderThatHasLines) {
  // A detail line under kRef1 is what blocks its deletion below.
  ligne(kRef1, kNum1);
  FrmEntCi* f = entetes();
  choisir(f, kRef1);
  // The first delete is answered Cancel and keeps the header; the second click reaches the check
  // on its lines.
  app.ui().answer(Answer::Cancel);
  f->cmdDelete->click();
  EXPECT_EQ(app.ui().messages[0].text, QStringLiteral("Confirmez la suppression ? "));
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(app.ui().messages[0].buttons, platform::Buttons::OkCancel);
  f->cmdDelete->click();
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Impossible de supprimer l'entête, supprimez ses lignes CI d'abord!"));
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Entete_CI")), 2);

  // kRef2 has no lines, so it is deleted after confirmation.
  choisir(f, kRef2);
  f->cmdDelete->click();
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Entete_CI")), 1);
  EXPECT_EQ(app.main().rs_EntCi.absolutePosition(), 1);  // the remaining header is current
  // Once the lines are removed straight from the database, the last header can go. With an empty
  // recordset the frame is disabled again, and cmddetail with it.
  app.cnx().execute(QStringLiteral("delete from Detail_CI"));
  f->cmdDelete->click();
  EXPECT_TRUE(app.main().rs_EntCi.empty());
  EXPECT_FALSE(f->FrameCommandes->isEnabled());
  EXPECT_FALSE(f->cmddetail->isEnabled());
}

TEST_F(FenetreEntetes, ModificationWindowIsFilledFromTheCurrentHeader) {
  // The header gets a 12-character reference, HTS 44 and null ChargeCp and account, so the
  // modification window's handling of a short reference and of nulls is checked; the requery makes
  // the recordset see the update.
  app.cnx().execute(QStringLiteral("update Entete_CI set N_Identifiant = '123456781234', HTS = 44, ChargeCp = null, "
                                   "Montant_Indemnise = 3000.5, NCompteBnq = null where N_Identifiant = ?"),
                    {kRef1});
  app.main().rs_EntCi.requery();
  FrmEntCi* f = entetes();
  choisir(f, QStringLiteral("123456781234"));
  app.ui().onModal([](QWidget* w) {
    auto* m = qobject_cast<frm_mod_entci*>(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Modifier en-tête déclaration CI"));
    EXPECT_EQ(m->widthTwips(), 5460);  // wider than first drawn: see the window
    EXPECT_EQ(m->heightTwips(), 5100);
    EXPECT_FALSE(m->isMdiChild());
    // The 12-digit reference is padded with '_' prompts up to the 18 positions.
    EXPECT_EQ(m->Mskreference->Text(), QStringLiteral("123456781234______"));
    EXPECT_EQ(m->sumedit->text(), QStringLiteral("3 000.50"));
    // A null ChargeCp shows as 0 and a null account as an empty mask.
    EXPECT_EQ(m->SS1221->text(), QStringLiteral("0"));
    EXPECT_EQ(m->SS26->text(), QStringLiteral("780.13"));
    EXPECT_EQ(m->MskDateArret->Text(), QStringLiteral("05/01/2009"));
    EXPECT_EQ(m->MskNCompteBnq->Text(), QString(20, QLatin1Char('_')));
    EXPECT_EQ(m->CmbHS->currentText(), QStringLiteral("44"));
    verifierDisposition(m);
  });
  f->cmdmod->click();
  // Exactly one modal was shown, so the checks in the callback really ran.
  ASSERT_EQ(app.ui().modalShown.size(), 1);

  // 39 is not among the CmbHS items, so the box is left with no current item.
  app.cnx().execute(QStringLiteral("update Entete_CI set HTS = 39"));
  app.main().rs_EntCi.requery();
  choisir(f, QStringLiteral("123456781234"));
  app.ui().onModal([](QWidget* w) { EXPECT_EQ(qobject_cast<frm_mod_entci*>(w)->CmbHS->currentIndex(), -1); });
  f->cmdmod->click();
}

TEST_F(FenetreEntetes, SaveMovesTheLinesAndCancelKeepsACorrectedCharge) {
  ligne(kRef1, kNum1);
  ligne(kRef1, kNum2);
  FrmEntCi* f = entetes();
  choisir(f, kRef1);
  const QString nouvelle = QStringLiteral("123456789876");
  // The three answers are queued in the order the charge questions come when OK is pressed.
  auto remplir = [&](frm_mod_entci* m) {
    m->sumedit->setText(QStringLiteral("5 400.00"));  // as the window shows an amount
    m->totaledit->setText(QStringLiteral("2"));
    m->Mskreference->setText(nouvelle);
    app.ui().answer(Answer::Yes);  // 26 %: corrected
    app.ui().answer(Answer::No);   // 12.21 %: kept
    app.ui().answer(Answer::No);   // 0.375 %: kept
  };
  // A correction, a later refusal, then "Annuler": nothing stored.
  app.ui().onModal([&](QWidget* w) {
    auto* m = qobject_cast<frm_mod_entci*>(w);
    remplir(m);
    // Two spaces count as an empty agency label, so OK is refused.
    m->txtAgBnq->setText(QStringLiteral("  "));
    m->cmdok->click();
    EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Veuillez saisir le libellé de votre agence bancaire SVP !"));
    // The 26 % correction (5400 × 26 % = 1404.00) stays in the box even though OK was refused;
    // Annuler then stores nothing.
    EXPECT_EQ(m->SS26->text(), QStringLiteral("1 404.00"));
    m->cmdcancel->click();
  });
  f->cmdmod->click();
  // After Annuler, the lines and the stored charge are unchanged.
  EXPECT_EQ(nombreLignes(kRef1), 2);
  EXPECT_DOUBLE_EQ(entete(kRef1, "ChargePat").toDouble(), 780.13);

  app.ui().onModal([&](QWidget* w) {
    auto* m = qobject_cast<frm_mod_entci*>(w);
    remplir(m);
    m->cmdok->click();
    EXPECT_TRUE(m->isUnloaded());
  });
  f->cmdmod->click();
  // Saving moves both lines to the new reference and leaves none under the old one.
  EXPECT_EQ(nombreLignes(nouvelle), 2);
  EXPECT_EQ(nombreLignes(kRef1), 0);
  EXPECT_DOUBLE_EQ(entete(nouvelle, "Montant_Indemnise").toDouble(), 5400);
  EXPECT_DOUBLE_EQ(entete(nouvelle, "ChargePat").toDouble(), 1404);
  // The 12.21 % question was answered No, so ChargeCp keeps 366.36 instead of 5400 × 12.21 % =
  // 659.34.
  EXPECT_DOUBLE_EQ(entete(nouvelle, "ChargeCp").toDouble(), 366.36);
  EXPECT_EQ(entete(nouvelle, "N_employeur").toString(), QStringLiteral("12345678"));
}

TEST_F(FenetreEntetes, ARefusedModificationStaysOpenWithEverythingAsTyped) {
  FrmEntCi* f = entetes();
  choisir(f, kRef1);
  // This callback captures this to reach the fixture's app.
  app.ui().onModal([this](QWidget* w) {
    auto* m = qobject_cast<frm_mod_entci*>(w);
    m->sumedit->setText(QStringLiteral("abc"));
    quitter(m->sumedit);
    // A non-numeric amount is reported on leaving, but the text stays in the box.
    EXPECT_EQ(app.ui().texts().last(), QStringLiteral("le montant saisi est incorrecte !"));
    // An 8-digit reference is refused on OK; the window stays loaded with everything as typed.
    m->Mskreference->setText(QStringLiteral("12345678"));
    m->cmdok->click();
    EXPECT_EQ(app.ui().texts().last(), QStringLiteral("le numéro de référence est incorrecte"));
    EXPECT_FALSE(m->isUnloaded());
    EXPECT_EQ(m->sumedit->text(), QStringLiteral("abc"));
  });
  f->cmdmod->click();
  // After the refused modification, the stored header still has its original reference.
  EXPECT_EQ(entete(kRef1, "N_Identifiant").toString(), kRef1);
}

}  // namespace
