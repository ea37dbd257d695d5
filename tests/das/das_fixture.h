/*
 * Gives each DAS test a started program whose database is filled by plain SQL inserts, after which
 * the program's shared recordsets (employers, years, employees, headers) are re-read so open
 * windows see the new rows. The decimal separator is pinned to a comma for the fixture's whole
 * life. The DAS menu item is enabled only once both an employer and a year exist, whichever is
 * inserted first. Tests open the header window through that menu, find other windows by their
 * object names, and select a header by clicking its grid row.
 */
#pragma once
// A started application with employers, campaign years, employees, DAS
// headers and lines written straight into its database, and the ways the
// tests reach the DAS windows (by the menu, by their names).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QDate>

#include "common/keys.h"
#include "das/frmentdas.h"
#include "das/frmlndas.h"
#include "impression_qt.h"
#include "platform/data_grid.h"
#include "platform/vb_values.h"
#include "registers/employee_rows.h"
#include "support/started_app.h"

namespace das_fixture {

// A 12-character employee number whose last two digits are the key of the
// first ten.
inline QString numeroSalarie(const QString& dix) { return dix + Cle_SS(dix); }

struct DasApp : ::testing::Test {
  testing_support::StartedApp app;

  // The separator is pinned while the fixture lives, so amounts typed or shown in the windows use
  // a comma. The destructor sets it back with QChar() so no later test inherits the pin.
  DasApp() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~DasApp() override { platform::vb::setDecimalSeparator(QChar()); }

  MDI_princ& m() { return app.main(); }
  platform::Connection& cnx() { return app.cnx(); }
  testing_support::ScriptedUi& ui() { return app.ui(); }

  // Adds an employer and re-reads rs_emp. The "wdas" menu item is then enabled only if a campaign
  // year is already read, so the DAS menu opens once both kinds of row exist, in either order of
  // insertion.
  void employeur(const QString& num, const QString& rs = QStringLiteral("SARL DU SUD"),
                 const QString& adresse = QStringLiteral("12 RUE DES PINS ALGER")) {
    cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?,?,?,?,?)"),
                  {num, rs, adresse, QStringLiteral("0661000000"), QString()});
    m().rs_emp.requery();
    m().item(QStringLiteral("wdas"))->setEnabled(!m().rs_annee.empty());
  }
  // Mirror of employeur: the year's campaign label is "campagne" followed by the year, e.g.
  // "campagne 2010", and the menu item's state depends on the employers already read.
  void annee(int a) {
    cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (?, ?)"),
                  {a, QStringLiteral("campagne %1").arg(a)});
    m().rs_annee.requery();
    m().item(QStringLiteral("wdas"))->setEnabled(!m().rs_emp.empty());
  }
  // Every employee gets the same bank field. rs_sal is re-read so windows listing employees see
  // the new row.
  void salarie(const QString& num12, int cpt = 1, const QString& nom = QStringLiteral("BENALI"),
               const QString& prenom = QStringLiteral("AHMED")) {
    employee_rows::Ligne l;
    l.num = num12;
    l.cpt = cpt;
    l.nom = nom;
    l.prenom = prenom;
    l.banque = QStringLiteral("12345678000000001234");
    employee_rows::ajouter(cnx(), l);
    m().rs_sal.requery();
  }
  // A header written straight into the table (the shared list is read again).
  void entete(const QString& emp, int an, int type, QVariant somme = 1000.0, QVariant nombre = 1,
              QVariant sumCalc = QVariant(), QVariant totalCalc = QVariant()) {
    // The computed totals default to Null, unlike the declared ones (1000.0 and one employee).
    cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie, sum_calc, "
                                 "total_calc) values (?,?,?,?,?,?,?)"),
                  {emp, an, type, somme, nombre, sumCalc, totalCalc});
    m().rs_EntDas.requery();
  }
  void ligne(const QString& num, const QString& emp, int an, int type, double sal, int nbj = 12,
             const QString& unite = QStringLiteral("M"), const QVariant& date = QVariant(),
             const QString& mouvement = QStringLiteral("E"), const QString& motif = QString(), int cpt = 1) {
    // A valid date is stored as ISO text, e.g. QDate(2010, 1, 5) gives "2010-01-05", and a missing
    // one as Null. Confirme is always "N". Unlike the other inserts, no shared recordset is
    // re-read here.
    cnx().execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                                 "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values "
                                 "(?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {num, cpt, emp, an, type, sal, nbj, unite,
                   date.isValid() ? QVariant(date.toDate().toString(Qt::ISODate)) : QVariant(), mouvement,
                   QStringLiteral("N"), motif});
  }
  // Counts the lines straight in the table, whatever the windows have read.
  int lignes(const QString& emp, int an, int type) {
    return cnx()
        .scalar(QStringLiteral("select count(*) from ligne_das where num_emp = ? and annee = ? and type_das = ?"),
                {emp, an, type})
        .toInt();
  }
  // The column name goes into the SQL text, not bound, so it must name a column of entete_das. The
  // key values are bound, and the engine's value is returned as is, Null included.
  QVariant colonneEntete(const QString& emp, int an, int type, const QString& col) {
    return cnx().scalar(
        QStringLiteral("select %1 from entete_das where num_emp = ? and annee = ? and Type = ?").arg(col),
        {emp, an, type});
  }

  // Opens the header window the way the menu does. As qobject_cast gives, the result is nullptr
  // when no window of that name is open or it is of another class.
  frmentdas* ouvrirEntetes() {
    m().item(QStringLiteral("wdas"))->trigger();
    return qobject_cast<frmentdas*>(m().fenetre(QStringLiteral("frmentdas")));
  }
  frmlndas* fenetreLignes() { return qobject_cast<frmlndas*>(m().fenetre(QStringLiteral("frmlndas"))); }
  template <class F>
  F* fenetre(const char* nom) {
    return qobject_cast<F*>(m().fenetre(QString::fromLatin1(nom)));
  }
  // Selects the header in the header window's grid, as a click would.
  void selectionner(frmentdas* f, const QString& emp, int an, int type) {
    // Rows are compared on columns 0, 1 and 2 (employer, year, type). Positions are 1-based: the
    // row at index i - 1 is position i.
    platform::Recordset& rs = m().rs_EntDas;
    for (int i = 1; i <= rs.recordCount(); ++i) {
      if (rs.valueAt(i - 1, 0).toString() == emp && rs.valueAt(i - 1, 1).toInt() == an &&
          rs.valueAt(i - 1, 2).toInt() == type) {
        const QModelIndex cellule = f->DataGrid1->model()->index(i - 1, 0);
        // Scrolling first makes the cell visible, so visualRect gives a point inside the viewport
        // for the click.
        f->DataGrid1->scrollTo(cellule);
        QTest::mouseClick(f->DataGrid1->viewport(), Qt::LeftButton, {}, f->DataGrid1->visualRect(cellule).center());
        // Lets the grid's handlers run and move rs_EntDas before the position is checked.
        // ASSERT_EQ here returns only from this helper, so a caller that must stop has to check
        // HasFatalFailure.
        QApplication::processEvents();
        ASSERT_EQ(rs.absolutePosition(), i);
        return;
      }
    }
    // Reached only when no row matches. The test is marked failed and goes on.
    FAIL() << "no header " << emp.toStdString() << " " << an << " " << type;
  }
};

}  // namespace das_fixture
