#pragma once
// A started program with one employer, two CI headers and two employees,
// and the helpers that drive the CI windows by the names of their controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ci/frm_ent_ci.h"
#include "ci/frm_ln_ci.h"
#include "common/keys.h"
#include "platform/data_grid.h"
#include "platform/vb_values.h"
#include "support/layout_check.h"
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"
#include "tests/registers/employee_rows.h"

namespace ci_windows {

namespace fx = ci_fixture;
namespace vb = platform::vb;

const QString kRef1 = QStringLiteral("123456780000000001");  // stopped 05/01/2009, resumed 08/01/2009
const QString kRef2 = QStringLiteral("123456780000000002");  // stopped 01/02/2009, resumed 10/02/2009

// Two employees with valid keys.
const QString kNum1 = QStringLiteral("8501235678");
const QString kNum2 = QStringLiteral("1600000001");

class FenetresCi : public ::testing::Test {
 protected:
  FenetresCi() {
    vb::setDecimalSeparator(QLatin1Char('.'));
    app.ui().setToday(QDate(2009, 3, 1));
    platform::Connection& c = app.cnx();
    fx::employeur(c);
    fx::Entete e1;
    e1.montant = 0;
    e1.effectif = 0;
    e1.sommeCalculee = QVariant();
    e1.nombreCalcule = QVariant();
    fx::entete(c, e1);
    fx::Entete e2 = e1;
    e2.reference = kRef2;
    e2.arret = QDate(2009, 2, 1);
    e2.reprise = QDate(2009, 2, 10);
    fx::entete(c, e2);
    for (const auto& [numero, nom] : {std::pair{kNum1, "BENALI"}, std::pair{kNum2, "SAIDI"}}) {
      employee_rows::Ligne l;
      l.num = numero + Cle_SS(numero);
      l.nom = QString::fromLatin1(nom);
      employee_rows::ajouter(c, l);
    }
    employee_rows::ajouterNationalites(c);
    for (platform::Recordset* rs : {&app.main().rs_EntCi, &app.main().rs_emp, &app.main().rs_sal,
                                    &app.main().rs_nat})
      rs->requery();
  }
  ~FenetresCi() override { vb::setDecimalSeparator(QChar()); }

  template <typename T = QWidget>
  static T* ctl(QWidget* w, const char* name) {
    auto* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // The user leaves a box for another control of its window.
  static void quitter(QWidget* w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  }
  static void entrer(QWidget* w) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  }
  // "Traitement CI".
  FrmEntCi* entetes() {
    app.main().item(QStringLiteral("wTraitCi"))->trigger();
    auto* f = qobject_cast<FrmEntCi*>(app.main().fenetre(QStringLiteral("FrmEntCi")));
    EXPECT_NE(f, nullptr);
    return f;
  }
  // A click on a cell of the header of that reference.
  static void choisir(FrmEntCi* f, const QString& reference) {
    platform::Recordset* rs = f->DataGrid1->dataSource();
    for (int i = 0; i < rs->recordCount(); ++i)
      if (rs->valueAt(i, 0).toString() == reference) {
        f->DataGrid1->selectRow(i);
        f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(i, 2));
        return;
      }
    ADD_FAILURE() << reference.toStdString();
  }
  // "Saisie et Modification Lignes" on that header; the lines window is
  // left open for the test.
  frmlnCi* lignes(FrmEntCi* f, const QString& reference) {
    choisir(f, reference);
    f->cmddetail->click();
    auto* l = qobject_cast<frmlnCi*>(app.main().fenetre(QStringLiteral("frmlnCi")));
    EXPECT_NE(l, nullptr);
    return l;
  }
  QVariant entete(const QString& reference, const char* colonne) {
    return app.cnx().scalar(QStringLiteral("select %1 from Entete_CI where N_Identifiant = ?").arg(QLatin1String(colonne)),
                            {reference});
  }
  int nombreLignes(const QString& reference) {
    return fx::compter(app.cnx(), QStringLiteral("select count(*) from Detail_CI where N_Identif = ?"), {reference});
  }
  // A line of the first employee in a declaration.
  void ligne(const QString& reference, const QString& numero, double indemnite = 2700) {
    fx::Ligne l;
    l.reference = reference;
    l.numero = numero + Cle_SS(numero);
    l.indemnite = indemnite;
    fx::ligne(app.cnx(), l);
  }

  testing_support::StartedApp app;
};

// What a clerk sees of the window's layout is sound.
inline void verifierDisposition(QWidget* fenetre) {
  const QStringList fautes = testing_support::layoutFaults(fenetre);
  EXPECT_TRUE(fautes.isEmpty()) << fenetre->objectName().toStdString() << ":\n"
                                << fautes.join(QLatin1Char('\n')).toStdString();
}

}  // namespace ci_windows
