// The CI lines window with its entry and modification windows, driven by
// the names of their controls: opening, search and sort, adding a line
// (typed, picked or to be created), changing and deleting one, the totals,
// and the declaration the windows stay bound to.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "ci/frm_add_ln_ci.h"
#include "ci/frm_mod_entci.h"
#include "ci/frm_modif_ln_ci.h"
#include "platform/mask_ed_box.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_ins_num_sal.h"
#include "tests/ci/ci_windows_fixture.h"

namespace {

using namespace ci_windows;
using platform::Answer;

// These helpers drive the entry window of a lines window and read back the Detail_CI row it
// stored.
class FenetreLignes : public FenetresCi {
 protected:
  // "Ajouter" of the lines window; the entry window is left open.
  frm_add_LnCi* ajout(frmlnCi* l) {
    // Ajouter opens the entry window without blocking, so the window is looked up by its object
    // name among the main window's open windows.
    l->cmdajt->click();
    auto* a = qobject_cast<frm_add_LnCi*>(app.main().fenetre(QStringLiteral("frm_add_LnCi")));
    EXPECT_NE(a, nullptr);
    return a;
  }
  // An employee given by number and key, then the line's values.
  void saisir(frm_add_LnCi* a, const QString& numero, const QString& heures, const QString& salaire) {
    // Each box is left with quitter right after it is filled. The number and key are therefore
    // checked, and the employee looked up, before the hours and wage are typed. The wage box is
    // left last, so the indemnity label reflects both values.
    a->num_saledit->setText(numero);
    quitter(a->num_saledit);
    a->mskcle->setText(Cle_SS(numero));
    quitter(a->mskcle);
    a->MskDateEmbauche->setText(QStringLiteral("01/03/2005"));
    quitter(a->MskDateReprise);
    a->TxtNbHeure->setText(heures);
    quitter(a->TxtNbHeure);
    a->TxtMtHoraire->setText(salaire);
    quitter(a->TxtMtHoraire);
  }
  // The column name is pasted into the query text, while the reference and number are bound.
  // N_SecSoc holds the number followed by its Cle_SS key.
  QVariant detail(const QString& reference, const QString& numero, const char* colonne) {
    return app.cnx().scalar(
        QStringLiteral("select %1 from Detail_CI where N_Identif = ? and N_SecSoc = ?").arg(QLatin1String(colonne)),
        {reference, numero + Cle_SS(numero)});
  }
};

// lignes opens the lines window modally with a fixed size in twips. With no line in kRef1, the
// end-search, modify and delete buttons stay off.
TEST_F(FenetreLignes, OpeningShowsTheDeclarationWithItsEmployer) {
  FrmEntCi* f = entetes();
  frmlnCi* l = lignes(f, kRef1);
  EXPECT_EQ(l->windowTitle(), QStringLiteral("Modification et saisie des déclarations chômage intempérie"));
  EXPECT_EQ(l->widthTwips(), 9550);
  EXPECT_EQ(l->heightTwips(), 7400);
  EXPECT_FALSE(l->isMdiChild());
  EXPECT_TRUE(l->hasFixedBorder());
  EXPECT_EQ(app.ui().modalShown.value(0).data(), static_cast<QWidget*>(l));
  EXPECT_EQ(f->TmpIdentifiant, kRef1);
  EXPECT_EQ(l->LabCot->text(), QStringLiteral("SARL BATIR     ZONE INDUSTRIELLE ROUIBA"));
  EXPECT_FALSE(l->cmdend->isEnabled());
  EXPECT_FALSE(l->cmdmod->isEnabled());
  EXPECT_FALSE(l->cmdsup->isEnabled());
  EXPECT_EQ(l->num_salarieedit->maxLength(), 12);
  EXPECT_EQ(l->Cmdchr->toolTip(), QStringLiteral("pour lancer la recherche"));
  EXPECT_EQ(l->DataGrid1->columnField(0).toLower(), QStringLiteral("n_identif"));
  verifierDisposition(l);
  l->cmdclose->click();
  // Closing wrote the totals of a declaration without lines.
  EXPECT_EQ(entete(kRef1, "total_calc").toInt(), 0);
  EXPECT_EQ(entete(kRef1, "sum_calc").toDouble(), 0);
  EXPECT_FALSE(entete(kRef1, "sum_calc").isNull());

  // The double click opens it without waiting, its columns in another order.
  ligne(kRef2, kNum1);
  choisir(f, kRef2);
  app.ui().clear();
  emit f->DataGrid1->dblClick();
  l = qobject_cast<frmlnCi*>(app.main().fenetre(QStringLiteral("frmlnCi")));
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(app.ui().modalShown.isEmpty());
  EXPECT_TRUE(l->isVisible());
  EXPECT_EQ(l->DataGrid1->columnField(0).toLower(), QStringLiteral("n_secsoc"));
  EXPECT_TRUE(l->cmdmod->isEnabled());
}

// The second double click, on a list emptied by the requery, closes the window the first one
// opened instead of opening another.
TEST_F(FenetreLignes, ADoubleClickOnAnEmptyListClosesAnOpenLinesWindow) {
  app.cnx().execute(QStringLiteral("delete from Entete_CI"));
  FrmEntCi* f = entetes();
  app.cnx().execute(QStringLiteral("insert into Entete_CI (N_Identifiant, N_employeur) values (?, '12345678')"),
                    {kRef1});
  app.main().rs_EntCi.requery();
  emit f->DataGrid1->dblClick();
  auto* l = app.main().fenetre(QStringLiteral("frmlnCi"));
  ASSERT_NE(l, nullptr);
  app.cnx().execute(QStringLiteral("delete from Entete_CI"));
  app.main().rs_EntCi.requery();
  emit f->DataGrid1->dblClick();
  EXPECT_EQ(app.main().fenetre(QStringLiteral("frmlnCi")), nullptr);
}

TEST_F(FenetreLignes, SearchSortAndRefresh) {
  // There are two lines in kRef1 and one in kRef2. The searches and totals below must only ever
  // see kRef1's two.
  ligne(kRef1, kNum1, 2700);
  ligne(kRef1, kNum2, 300);
  ligne(kRef2, QStringLiteral("1600000002"));
  frmlnCi* l = lignes(entetes(), kRef1);
  platform::Recordset& rs = app.main().Rs_LnCi;
  // A search text that is not digits still lists the whole declaration, and any search turns on
  // the button that ends it.
  l->num_salarieedit->setText(QStringLiteral("abc"));
  l->Cmdchr->click();
  EXPECT_TRUE(l->cmdend->isEnabled());
  EXPECT_EQ(rs.recordCount(), 2);
  l->num_salarieedit->setText(QStringLiteral("16"));
  l->Cmdchr->click();
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.field(QStringLiteral("N_SecSoc")).toString(), kNum2 + Cle_SS(kNum2));
  l->cmdend->click();
  EXPECT_EQ(rs.recordCount(), 2);
  // The header click sorts ascending on Mt_indemnise, so the 300 line comes first and the 2700
  // line, BENALI's, is row 1.
  emit l->DataGrid1->headClick(QStringLiteral("Mt_indemnise"));
  rs.moveFirst();
  EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("Mt_indemnise")).toDouble(), 300);

  // A row change shows the employee and the position.
  l->DataGrid1->selectRow(1);
  EXPECT_EQ(l->LabNom->text(), QStringLiteral("Nom      :BENALI"));
  EXPECT_EQ(l->LabPrenom->text(), QStringLiteral("Prénom  : AHMED"));
  EXPECT_EQ(l->FrameLignes->title(), QStringLiteral("Détail Ligne Das   :   2   sur  2"));

  // "Fermer" after a search stores the totals of the whole declaration.
  l->num_salarieedit->setText(QStringLiteral("85"));
  l->Cmdchr->click();
  ASSERT_EQ(rs.recordCount(), 1);
  l->cmdclose->click();
  // The totals are 2700 + 300 = 3000 over 2 lines, even though the search shows only one of them.
  EXPECT_DOUBLE_EQ(entete(kRef1, "sum_calc").toDouble(), 3000);
  EXPECT_EQ(entete(kRef1, "total_calc").toInt(), 2);
}

TEST_F(FenetreLignes, AddALineTypedByNumberAndKey) {
  FrmEntCi* f = entetes();
  frmlnCi* l = lignes(f, kRef1);
  frm_add_LnCi* a = ajout(l);
  EXPECT_EQ(a->windowTitle(), QStringLiteral("Ajouter Ligne Chômage Intempérie"));
  EXPECT_EQ(a->widthTwips(), 4560);
  EXPECT_EQ(a->heightTwips(), 4560);
  // Stop and resume come from the declaration's header. The line's boxes and Créer stay off until
  // an employee is identified.
  EXPECT_EQ(a->MskDateArret->Text(), QStringLiteral("05/01/2009"));
  EXPECT_EQ(a->MskDateReprise->Text(), QStringLiteral("08/01/2009"));
  EXPECT_EQ(a->LblMontantIndemnise->text(), QStringLiteral("00000000.00"));
  EXPECT_EQ(a->TxtMtHoraire->text(), QStringLiteral("00000000.00"));
  EXPECT_EQ(a->MskDateEmbauche->Text(), QStringLiteral("__/__/____"));
  EXPECT_TRUE(a->cmdins->isEnabled());
  EXPECT_FALSE(a->FrameLigne->isEnabled());
  EXPECT_FALSE(a->cmdok->isEnabled());
  EXPECT_FALSE(a->ChkDA->isEnabled());
  EXPECT_EQ(a->num_saledit->mask(), QStringLiteral("##########"));
  EXPECT_EQ(a->mskcle->mask(), QStringLiteral("##"));
  verifierDisposition(a);

  saisir(a, kNum1, QStringLiteral("24"), QStringLiteral("150"));
  EXPECT_TRUE(a->FrameLigne->isEnabled());
  EXPECT_TRUE(a->cmdok->isEnabled());
  EXPECT_EQ(a->Lab_nom->text(), QStringLiteral("BENALI"));
  EXPECT_EQ(a->Lab_date_naiss->text(), QStringLiteral("15/06/1985"));
  EXPECT_EQ(a->TxtNbHeure->text(), QStringLiteral("24"));
  // 24 × 150 × 0.75 = 2700, formatted with a blank between digit groups.
  EXPECT_EQ(a->LblMontantIndemnise->text(), QStringLiteral("2 700.00"));
  ASSERT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  a->cmdok->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Ligne Ci ajoutée avec succès !")});
  EXPECT_EQ(detail(kRef1, kNum1, "Nb_Heure").toInt(), 24);
  EXPECT_DOUBLE_EQ(detail(kRef1, kNum1, "Salaire_Horaire").toDouble(), 150);
  EXPECT_DOUBLE_EQ(detail(kRef1, kNum1, "Mt_Indemnise").toDouble(), 2700);
  // Besides the typed values, the row stores Cpt_z 1 and the hire date as an ISO date. The
  // header's sum and count, and the header window's count box, are updated by the same click.
  EXPECT_EQ(detail(kRef1, kNum1, "Cpt_z").toInt(), 1);
  EXPECT_EQ(detail(kRef1, kNum1, "Date_embauche").toString(), QStringLiteral("2005-03-01"));
  EXPECT_DOUBLE_EQ(entete(kRef1, "sum_calc").toDouble(), 2700);
  EXPECT_EQ(entete(kRef1, "total_calc").toInt(), 1);
  EXPECT_EQ(f->calcsalEdit->text(), QStringLiteral("1"));
  EXPECT_TRUE(l->cmdmod->isEnabled());
  EXPECT_TRUE(l->cmdsup->isEnabled());
  EXPECT_EQ(app.main().Rs_LnCi.recordCount(), 1);
  // Ready for the next line.
  EXPECT_EQ(a->num_saledit->Text(), QStringLiteral("0000000000"));
  // After a save the boxes reset to "0", not to the "00000000.00" shown at opening, while the stop
  // date stays the header's.
  EXPECT_EQ(a->LblMontantIndemnise->text(), QStringLiteral("0"));
  EXPECT_EQ(a->TxtNbHeure->text(), QStringLiteral("0"));
  EXPECT_EQ(a->TxtMtHoraire->text(), QStringLiteral("0"));
  EXPECT_EQ(a->MskDateEmbauche->Text(), QStringLiteral("__/__/____"));
  EXPECT_EQ(a->MskDateArret->Text(), QStringLiteral("05/01/2009"));
  EXPECT_TRUE(a->Lab_nom->text().isEmpty());

  // The same employee again in this declaration.
  app.ui().clear();
  saisir(a, kNum1, QStringLiteral("10"), QStringLiteral("150"));
  a->cmdok->click();
  // A second line for the same employee in one declaration is refused, and the count stays 1.
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("une ligne Ci existe déja pour ce salarié!")});
  EXPECT_EQ(nombreLignes(kRef1), 1);

  // "Fermer" lists the declaration again.
  a->cmdanul->click();
  // Closing unloads the entry window, and the list is shown again with its one line.
  EXPECT_TRUE(a->isUnloaded());
  EXPECT_EQ(app.main().Rs_LnCi.recordCount(), 1);
}

TEST_F(FenetreLignes, TheDuplicateRuleLooksUpEvenWhenASearchShowsNoLine) {
  ligne(kRef1, kNum1);
  frmlnCi* l = lignes(entetes(), kRef1);
  l->num_salarieedit->setText(QStringLiteral("99"));
  l->Cmdchr->click();
  // The search for "99" empties the list, yet the duplicate check still finds kNum1's stored line.
  ASSERT_TRUE(app.main().Rs_LnCi.empty());
  frm_add_LnCi* a = ajout(l);
  saisir(a, kNum1, QStringLiteral("10"), QStringLiteral("150"));
  a->cmdok->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("une ligne Ci existe déja pour ce salarié!")});
  EXPECT_EQ(nombreLignes(kRef1), 1);
}

TEST_F(FenetreLignes, TickedBoxesKeepTheirValuesForTheNextLine) {
  frm_add_LnCi* a = ajout(lignes(entetes(), kRef1));
  // ChkMth keeps the wage and ChkDE the hire date for the next line. The hours are reset either
  // way.
  a->ChkMth->setChecked(true);
  a->ChkDE->setChecked(true);
  saisir(a, kNum1, QStringLiteral("24"), QStringLiteral("150"));
  a->cmdok->click();
  EXPECT_EQ(a->TxtMtHoraire->text(), QStringLiteral("150"));
  EXPECT_EQ(a->MskDateEmbauche->Text(), QStringLiteral("01/03/2005"));
  EXPECT_EQ(a->TxtNbHeure->text(), QStringLiteral("0"));
}

TEST_F(FenetreLignes, CreerStoresTheIndemnityOfTheHoursAsTheyAreNow) {
  frm_add_LnCi* a = ajout(lignes(entetes(), kRef1));
  saisir(a, kNum1, QStringLiteral("24"), QStringLiteral("150"));
  a->TxtNbHeure->setText(QStringLiteral("10"));  // the wage box is not left again
  a->cmdok->click();
  // Créer recomputes from the hours now typed, 10 × 150 × 0.75 = 1125, not from the 2700 the label
  // still shows.
  EXPECT_DOUBLE_EQ(detail(kRef1, kNum1, "Mt_Indemnise").toDouble(), 1125);
  EXPECT_EQ(detail(kRef1, kNum1, "Nb_Heure").toInt(), 10);
}

TEST_F(FenetreLignes, LineChecksRefuseAndKeepTheBoxes) {
  frm_add_LnCi* a = ajout(lignes(entetes(), kRef1));
  saisir(a, kNum1, QStringLiteral("24"), QStringLiteral("12,5"));  // swapped to 12.5
  EXPECT_EQ(a->TxtMtHoraire->text(), QStringLiteral("12.5"));
  // 24 × 12.5 × 0.75 = 225.
  EXPECT_EQ(a->LblMontantIndemnise->text(), QStringLiteral("225.00"));
  a->MskDateReprise->setText(QStringLiteral("09/01/2009"));
  a->cmdok->click();
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("la date de reprise ne peut être ultérieur à la date de reprise du chantier !"));
  a->MskDateReprise->setText(QStringLiteral("08/01/2009"));
  a->TxtNbHeure->setText(QStringLiteral("201"));
  // With 201 hours the save asks, and the scripted No refuses it.
  app.ui().answer(Answer::No);
  a->cmdok->click();
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("le nombre d'heures à indemniser est supérieur à 200, voulez vous valider cette information ?"));
  a->TxtNbHeure->setText(QStringLiteral("abc"));
  // Leaving the hours box with non-digits warns at once, before any save. The wage box does the
  // same for "12 DA".
  quitter(a->TxtNbHeure);
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Veuillez saisir une valeur numérique SVP"));
  a->TxtMtHoraire->setText(QStringLiteral("12 DA"));
  quitter(a->TxtMtHoraire);
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("le montant saisi est incorrecte !"));
  a->TxtNbHeure->setText(QStringLiteral("0"));
  a->TxtMtHoraire->setText(QStringLiteral("150"));
  a->cmdok->click();
  // 0 hours give a 0 indemnity, which Créer refuses. None of the attempts in this test stored a
  // line.
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Erreur, montant à indemniser incorrecte"));
  EXPECT_EQ(nombreLignes(kRef1), 0);
}

TEST_F(FenetreLignes, KeyRulesOfTheNumberBox) {
  frm_add_LnCi* a = ajout(lignes(entetes(), kRef1));
  // An all-zero number counts as blank, and the message points to INSERER.
  a->num_saledit->setText(QStringLiteral("0000000000"));
  a->mskcle->setText(QStringLiteral("99"));
  quitter(a->mskcle);
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Le numéro de sécurité sociale est à blanc, sélectionnez le salarié à partir de la commande "
                           "INSERER "));
  a->num_saledit->setText(kNum1);
  a->mskcle->setText(QStringLiteral("00"));
  quitter(a->mskcle);
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Le numéro de sécurité sociale est incorrecte "));
  EXPECT_EQ(app.ui().messages.last().icon, platform::Icon::None);
  // A wrong key leaves the line's frame disabled.
  EXPECT_FALSE(a->FrameLigne->isEnabled());
  a->num_saledit->setText(QStringLiteral("          "));
  quitter(a->num_saledit);
  // A blanked number turns Créer off again.
  EXPECT_FALSE(a->cmdok->isEnabled());
}

TEST_F(FenetreLignes, AnEmployeePickedFromTheRegister) {
  frm_add_LnCi* a = ajout(lignes(entetes(), kRef1));
  // The register picker opens modally. The script picks its second row and confirms before
  // cmdins's click returns.
  app.ui().onModal([](QWidget* w) {
    auto* p = qobject_cast<frm_ins_num_sal*>(w);
    ASSERT_NE(p, nullptr);
    p->DataGrid1->selectRow(1);  // SAIDI
    p->cmdok->click();
  });
  a->cmdins->click();
  EXPECT_EQ(a->num_saledit->Text(), kNum2);
  EXPECT_EQ(a->mskcle->Text(), Cle_SS(kNum2));
  // The picked number and key are filled in, and clicins records that the employee came from the
  // register. The hours default to 24: the header's 3 stopped days times 8.
  EXPECT_TRUE(a->clicins);
  EXPECT_EQ(a->Lab_nom->text(), QStringLiteral("SAIDI"));
  EXPECT_TRUE(a->cmdok->isEnabled());
  EXPECT_TRUE(a->FrameLigne->isEnabled());
  EXPECT_EQ(a->TxtNbHeure->text(), QStringLiteral("24"));
  a->MskDateEmbauche->setText(QStringLiteral("01/01/2000"));
  a->TxtMtHoraire->setText(QStringLiteral("100"));
  a->cmdok->click();
  // 24 × 100 × 0.75 = 1800.
  EXPECT_DOUBLE_EQ(detail(kRef1, kNum2, "Mt_Indemnise").toDouble(), 1800);
}

TEST_F(FenetreLignes, AMissingEmployeeIsOfferedToTheEntryWindow) {
  frm_add_LnCi* a = ajout(lignes(entetes(), kRef1));
  const QString numero = QStringLiteral("1234567890");
  saisir(a, numero, QStringLiteral("24"), QStringLiteral("150"));
  bool montree = false;
  app.ui().onModal([&](QWidget* w) {
    auto* s = qobject_cast<frm_add_sal*>(w);
    ASSERT_NE(s, nullptr);
    montree = true;
    EXPECT_EQ(s->num_salmask->Text(), numero);
    EXPECT_EQ(s->clemask->Text(), Cle_SS(numero));
    EXPECT_FALSE(s->num_salmask->isEnabled());
    EXPECT_FALSE(s->clemask->isEnabled());
    // The employee window opens with the number, the key and the nationality combo at index 3, all
    // filled in and locked.
    EXPECT_EQ(s->CmbNationalite->currentIndex(), 3);
    EXPECT_FALSE(s->CmbNationalite->isEnabled());
  });
  a->cmdok->click();
  EXPECT_TRUE(montree);
  // The information message comes first, then the Warning question. No line is stored.
  EXPECT_EQ(app.ui().texts(), (QStringList{QStringLiteral("ce salarié n'existe pas! Nous vous invitons à le créer"),
                                           QStringLiteral("Ce salarié n'existe pas, voulez vous le créer?")}));
  EXPECT_EQ(app.ui().messages[1].icon, platform::Icon::Warning);
  EXPECT_EQ(nombreLignes(kRef1), 0);

  // Without any employee at all, only the question, and the number unlocked.
  app.cnx().execute(QStringLiteral("delete from salarie"));
  app.main().rs_sal.requery();
  app.ui().clear();
  app.ui().onModal([&](QWidget* w) {
    auto* s = qobject_cast<frm_add_sal*>(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->num_salmask->Text(), numero);
    EXPECT_TRUE(s->num_salmask->isEnabled());
  });
  a->cmdok->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Ce salarié n'existe pas, voulez vous le créer?")});
}

TEST_F(FenetreLignes, LinesAndTotalsStayWithTheDeclarationOpened) {
  FrmEntCi* f = entetes();
  // The lines window stays bound to the declaration it was opened on, kRef1, even after the header
  // list moves to kRef2.
  choisir(f, kRef1);
  emit f->DataGrid1->dblClick();
  auto* l = qobject_cast<frmlnCi*>(app.main().fenetre(QStringLiteral("frmlnCi")));
  ASSERT_NE(l, nullptr);
  // Meanwhile the user selects the other header.
  choisir(f, kRef2);
  frm_add_LnCi* a = ajout(l);
  // The entry window's stop date is kRef1's, not the selected header's.
  EXPECT_EQ(a->MskDateArret->Text(), QStringLiteral("05/01/2009"));
  saisir(a, kNum1, QStringLiteral("24"), QStringLiteral("150"));
  a->cmdok->click();
  EXPECT_EQ(nombreLignes(kRef1), 1);
  EXPECT_EQ(nombreLignes(kRef2), 0);
  EXPECT_DOUBLE_EQ(entete(kRef1, "sum_calc").toDouble(), 2700);
  // Nothing was computed for kRef2, so its sum stays null.
  EXPECT_TRUE(entete(kRef2, "sum_calc").isNull());
  EXPECT_EQ(vb::textOr(app.main().rs_EntCi.field(QStringLiteral("N_Identifiant"))), kRef2);  // still selected
  a->cmdanul->click();

  // Its modification checks against its own header's dates.
  l->DataGrid1->selectRow(0);
  app.ui().onModal([this](QWidget* w) {
    auto* m = qobject_cast<frm_modif_lnCi*>(w);
    ASSERT_NE(m, nullptr);
    m->MskDateArret->setText(QStringLiteral("06/01/2009"));  // before kRef2's stop, after kRef1's
    m->cmdok->click();
    EXPECT_TRUE(m->isUnloaded()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  });
  l->cmdmod->click();
  EXPECT_EQ(detail(kRef1, kNum1, "date_arret").toString(), QStringLiteral("2009-01-06"));
  // The modified line keeps its kRef1 reference.
  EXPECT_EQ(detail(kRef1, kNum1, "N_Identif").toString(), kRef1);
}

TEST_F(FenetreLignes, DeletingTheHeaderOfAnOpenLinesWindowClosesIt) {
  FrmEntCi* f = entetes();
  choisir(f, kRef2);
  emit f->DataGrid1->dblClick();
  ASSERT_NE(app.main().fenetre(QStringLiteral("frmlnCi")), nullptr);
  choisir(f, kRef1);
  // Only deleting the header that the open lines window shows closes that window.
  f->cmdDelete->click();  // another declaration: the window stays
  ASSERT_NE(app.main().fenetre(QStringLiteral("frmlnCi")), nullptr);
  choisir(f, kRef2);
  f->cmdDelete->click();
  EXPECT_EQ(app.main().fenetre(QStringLiteral("frmlnCi")), nullptr);
  // Both deletes went through, leaving no header.
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Entete_CI")), 0);
}

TEST_F(FenetreLignes, ModifyALine) {
  ligne(kRef1, kNum1);
  frmlnCi* l = lignes(entetes(), kRef1);
  l->DataGrid1->selectRow(0);
  app.ui().onModal([this](QWidget* w) {
    auto* m = qobject_cast<frm_modif_lnCi*>(w);
    ASSERT_NE(m, nullptr);
    // The modification window opens modally on the selected row with the stored values. Its
    // indemnity label shows "2700" unformatted until a recompute.
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Modifier Ligne CI"));
    EXPECT_EQ(m->widthTwips(), 3800);
    EXPECT_EQ(m->heightTwips(), 4090);
    EXPECT_EQ(m->MskDateEmbauche->Text(), QStringLiteral("01/03/2005"));
    EXPECT_EQ(m->MskDateArret->Text(), QStringLiteral("05/01/2009"));
    EXPECT_EQ(m->TxtNbHeure->text(), QStringLiteral("24"));
    EXPECT_EQ(m->TxtMtHoraire->text(), QStringLiteral("150"));
    EXPECT_EQ(m->LblMontantIndemnise->text(), QStringLiteral("2700"));
    EXPECT_EQ(m->Lab_nom->text(), QStringLiteral("BENALI"));
    verifierDisposition(m);
    // A stop before the site's is refused.
    m->MskDateArret->setText(QStringLiteral("04/01/2009"));
    m->cmdok->click();
    EXPECT_EQ(app.ui().texts().last(),
              QStringLiteral("la date d'arret ne peut être antérieure à la date d'arrêt du chantier !"));
    EXPECT_FALSE(m->isUnloaded());
    // Leaving a date puts the default hours and recomputes the indemnity.
    m->MskDateArret->setText(QStringLiteral("06/01/2009"));
    quitter(m->MskDateArret);
    EXPECT_EQ(m->TxtNbHeure->text(), QStringLiteral("16"));
    // 06/01 to 08/01/2009 is 2 days, so 16 hours, and 16 × 150 × 0.75 = 1800.
    EXPECT_EQ(m->LblMontantIndemnise->text(), QStringLiteral("1 800.00"));
    // Negative hours become 0, and nothing can then be saved.
    m->TxtNbHeure->setText(QStringLiteral("-3"));
    quitter(m->TxtNbHeure);
    EXPECT_EQ(m->TxtNbHeure->text(), QStringLiteral("0"));
    m->cmdok->click();
    EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Erreur, montant à indemniser incorrecte"));
    m->TxtNbHeure->setText(QStringLiteral("10"));
    quitter(m->TxtNbHeure);
    // 10 × 150 × 0.75 = 1125.
    EXPECT_EQ(m->LblMontantIndemnise->text(), QStringLiteral("1 125.00"));
    m->cmdok->click();
  });
  l->cmdmod->click();
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Ligne CI modifiée avec succès!"));
  EXPECT_EQ(detail(kRef1, kNum1, "Nb_Heure").toInt(), 10);
  EXPECT_DOUBLE_EQ(detail(kRef1, kNum1, "Mt_Indemnise").toDouble(), 1125);
  // The header's sum follows its only line.
  EXPECT_DOUBLE_EQ(entete(kRef1, "sum_calc").toDouble(), 1125);
}

TEST_F(FenetreLignes, ALineWhoseEmployeeIsGoneCannotBeOpened) {
  ligne(kRef1, QStringLiteral("1111111111"));
  frmlnCi* l = lignes(entetes(), kRef1);
  l->DataGrid1->selectRow(0);
  // The line's number matches no employee, so Modifier shows one plain message and opens no
  // window.
  l->cmdmod->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_EQ(app.main().fenetre(QStringLiteral("frm_modif_lnCi")), nullptr);
}

TEST_F(FenetreLignes, DeleteALineAsksAndRecomputes) {
  ligne(kRef1, kNum1, 1200.5);
  ligne(kRef1, kNum2, 300);
  FrmEntCi* f = entetes();
  frmlnCi* l = lignes(f, kRef1);
  l->DataGrid1->selectRow(0);
  app.ui().answer(Answer::Cancel);
  l->cmdsup->click();
  EXPECT_EQ(app.ui().messages[0].text, QStringLiteral("Confirmez la suppression de cette déclaration ?"));
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("Suppression"));
  EXPECT_EQ(nombreLignes(kRef1), 2);
  // Cancel kept both lines. This click, with no answer scripted, deletes the selected 1200.5 line,
  // leaving the 300 one.
  l->cmdsup->click();
  EXPECT_EQ(nombreLignes(kRef1), 1);
  EXPECT_DOUBLE_EQ(entete(kRef1, "sum_calc").toDouble(), 300);
  // With one line left, the recordset stands on it at position 1.
  EXPECT_EQ(app.main().Rs_LnCi.absolutePosition(), 1);
  l->cmdsup->click();
  EXPECT_EQ(nombreLignes(kRef1), 0);
  EXPECT_EQ(entete(kRef1, "sum_calc").toDouble(), 0);
  EXPECT_EQ(entete(kRef1, "total_calc").toInt(), 0);
  // With no line left, Modifier and Supprimer are turned off again.
  EXPECT_FALSE(l->cmdmod->isEnabled());
  EXPECT_FALSE(l->cmdsup->isEnabled());
}

TEST_F(FenetreLignes, AnOpenLinesWindowFollowsItsHeaderToANewReference) {
  ligne(kRef1, kNum1);
  FrmEntCi* f = entetes();
  choisir(f, kRef1);
  emit f->DataGrid1->dblClick();
  auto* l = qobject_cast<frmlnCi*>(app.main().fenetre(QStringLiteral("frmlnCi")));
  ASSERT_NE(l, nullptr);
  const QString nouvelle = QStringLiteral("123456785555");
  app.ui().onModal([&](QWidget* w) {
    auto* m = qobject_cast<frm_mod_entci*>(w);
    m->sumedit->setText(QStringLiteral("2 700.00"));
    m->totaledit->setText(QStringLiteral("1"));
    m->Mskreference->setText(nouvelle);
    m->cmdok->click();
  });
  // Three No answers are queued for the questions that the header save asks.
  app.ui().answer(Answer::No);
  app.ui().answer(Answer::No);
  app.ui().answer(Answer::No);
  f->cmdmod->click();
  ASSERT_EQ(nombreLignes(nouvelle), 1);
  // The lines move to the new reference, and the open window's declaration follows them. The next
  // line goes there too: 2700 + 24 × 100 × 0.75 = 4500.
  EXPECT_EQ(l->declaration().reference, nouvelle);
  EXPECT_EQ(app.main().Rs_LnCi.recordCount(), 1);
  frm_add_LnCi* a = ajout(l);
  saisir(a, kNum2, QStringLiteral("24"), QStringLiteral("100"));
  a->cmdok->click();
  EXPECT_EQ(nombreLignes(nouvelle), 2);
  EXPECT_DOUBLE_EQ(entete(nouvelle, "sum_calc").toDouble(), 4500);
}

// The header modification refuses site dates that a line contradicts, naming
// it, and an unchosen weekly hours; once saved, the open lines window checks
// the lines it adds against the new dates.
TEST_F(FenetreLignes, TheHeaderModificationKeepsToItsLinesAndTheOpenLinesWindowFollowsItsDates) {
  ligne(kRef1, kNum1);  // stopped 05/01/2009, resumed 08/01/2009, as the site
  FrmEntCi* f = entetes();
  frmlnCi* l = lignes(f, kRef1);
  choisir(f, kRef1);
  const QString benali = kNum1 + Cle_SS(kNum1);
  app.ui().onModal([&](QWidget* w) {
    auto* m = qobject_cast<frm_mod_entci*>(w);
    ASSERT_NE(m, nullptr);
    m->sumedit->setText(QStringLiteral("1 000.00"));
    m->totaledit->setText(QStringLiteral("1"));
    m->SS26->setText(QStringLiteral("260"));
    m->SS1221->setText(QStringLiteral("122.1"));
    m->SS0375->setText(QStringLiteral("3.75"));
    m->MskDateArret->setText(QStringLiteral("06/01/2009"));
    m->cmdok->click();
    // The message names the line's employee by number with key, name and first name, and the
    // modification window stays open.
    EXPECT_EQ(app.ui().texts().last(),
              QStringLiteral("La ligne du salarié %1 (BENALI %2) est arrêtée le 05/01/2009, avant la date d'arrêt du "
                             "chantier (06/01/2009) : corrigez cette ligne ou la date d'arrêt SVP !")
                  .arg(benali, ci::LireSalarie(app.cnx(), benali, 1)->prenom));
    EXPECT_FALSE(m->isUnloaded());
    m->MskDateArret->setText(QStringLiteral("05/01/2009"));
    m->MskDateReprise->setText(QStringLiteral("07/01/2009"));
    m->cmdok->click();
    EXPECT_TRUE(
        app.ui().texts().last().contains(QStringLiteral("reprend le 08/01/2009, après la date de reprise du "
                                                        "chantier (07/01/2009)")));
    EXPECT_FALSE(m->isUnloaded());
    // No weekly hours chosen: refused, not stored without them.
    m->MskDateReprise->setText(QStringLiteral("12/01/2009"));
    // Index -1 leaves no weekly hours chosen.
    m->CmbHS->setCurrentIndex(-1);
    m->cmdok->click();
    EXPECT_EQ(app.ui().texts().last(),
              QStringLiteral("Veuillez indiquer le nombre d'heures travaillées par semaine SVP"));
    EXPECT_FALSE(m->isUnloaded());
    m->CmbHS->setCurrentIndex(m->CmbHS->findText(QStringLiteral("44")));
    m->cmdok->click();
    EXPECT_TRUE(m->isUnloaded());
  });
  f->cmdmod->click();
  // The chosen 44 is stored in HTS, and the open lines window takes the new resume date.
  EXPECT_EQ(entete(kRef1, "HTS").toInt(), 44);
  EXPECT_EQ(l->declaration().reprise, QDate(2009, 1, 12));
  // A line resuming after the former site's resume date, within the new one.
  frm_add_LnCi* a = ajout(l);
  EXPECT_EQ(a->MskDateReprise->Text(), QStringLiteral("12/01/2009"));
  saisir(a, kNum2, QStringLiteral("24"), QStringLiteral("100"));
  a->MskDateReprise->setText(QStringLiteral("10/01/2009"));
  // 10/01 is after the old resume date 08/01 but within 12/01, so the line is accepted.
  a->cmdok->click();
  EXPECT_EQ(nombreLignes(kRef1), 2) << app.ui().texts().join(QLatin1Char('|')).toStdString();
}

// An indemnity below 1 shows as ",75" under a comma separator: "Créer" and
// "Modifier" read it back with that separator and store it.
TEST_F(FenetreLignes, AnIndemnityBelowOneIsStoredUnderACommaSeparator) {
  vb::setDecimalSeparator(QLatin1Char(','));
  frmlnCi* l = lignes(entetes(), kRef1);
  frm_add_LnCi* a = ajout(l);
  saisir(a, kNum1, QStringLiteral("1"), QStringLiteral("1"));
  EXPECT_EQ(a->LblMontantIndemnise->text(), QStringLiteral(",75"));
  a->cmdok->click();
  EXPECT_EQ(nombreLignes(kRef1), 1) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_DOUBLE_EQ(detail(kRef1, kNum1, "Mt_Indemnise").toDouble(), 0.75);
  a->cmdanul->click();

  l->DataGrid1->selectRow(0);
  app.ui().onModal([this](QWidget* w) {
    auto* m = qobject_cast<frm_modif_lnCi*>(w);
    ASSERT_NE(m, nullptr);
    m->TxtNbHeure->setText(QStringLiteral("1"));
    m->TxtMtHoraire->setText(QStringLiteral("0,4"));
    quitter(m->TxtMtHoraire);
    // 1 × 0.4 × 0.75 = 0.3, shown as ",30".
    EXPECT_EQ(m->LblMontantIndemnise->text(), QStringLiteral(",30"));
    m->cmdok->click();
    EXPECT_TRUE(m->isUnloaded()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  });
  l->cmdmod->click();
  EXPECT_DOUBLE_EQ(detail(kRef1, kNum1, "Mt_Indemnise").toDouble(), 0.3);
}

}  // namespace
