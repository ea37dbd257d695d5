/*
 * Binds the employer list to the shared recordset rs_emp and supplies the actions the base list
 * calls. Adding opens add_emp emptied. Modifying and a double click fill mod_emp from the current
 * employer. A delete is guarded so that an employer a DAS header names stays. The DAS menu item is
 * turned off once the list holds no row.
 */
#include "registers/frm_imp.h"

#include <QAction>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/database.h"
#include "platform/vb_values.h"
#include "registers/add_emp.h"
#include "registers/employer_rules.h"
#include "registers/mod_emp.h"
#include "registers/register_widgets.h"

Frm_imp::Frm_imp(QWidget* parent)
    : registres::ListeRegistre(
          parent, {.nom = QStringLiteral("Frm_imp"),
                   .titre = QStringLiteral("Employeur"),
                   .etiquette = QStringLiteral("Liste des employeurs"),
                   .recordset = &common::Programme::rs_emp,
                   .requete = QStringLiteral("select * from employeur"),
                   .colonnes = {QStringLiteral("N° SS"), QStringLiteral("Raison Sociale"), QStringLiteral("Adresse"),
                                QStringLiteral("N° Tél"), QStringLiteral("E-mail")},
                   .menu = QStringLiteral("wImp"),
                   .largeur = 7900,
                   .hauteur = 3400,
                   .largeurGrille = 7500,
                   .largeurBouton = 1695,
                   .bulleAjouter = QStringLiteral("pour ajouter un nouvel employeur"),
                   .bulleModifier = QStringLiteral("pour modifier l'employeur sélectionné"),
                   .bulleSupprimer = QStringLiteral("pour supprimer l'employeur sélectionné")}) {}

void Frm_imp::ajouter() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<add_emp>(QStringLiteral("add_emp"));
  f->vider();
  m->afficherEnfant(f);
  f->activateWindow();
}

void Frm_imp::modifier() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<mod_emp>(QStringLiteral("mod_emp"));
  f->remplir(m->rs_emp);
  m->afficherEnfant(f);
  f->activateWindow();
}

void Frm_imp::doubleClic() {
  // An empty list has no current employer to fill mod_emp from, so the double click is dropped.
  if (common::Principal()->rs_emp.empty()) return;
  modifier();
}

QList<platform::WriteRule> Frm_imp::reglesSuppression() {
  // The guard is built from the current row's number at the moment of the delete, read as text
  // through vb::textOr.
  const QString numero = platform::vb::textOr(common::Principal()->rs_emp.field(QStringLiteral("num_emp")));
  return {employeur::RegleSansEntetesDas(numero)};
}

// With no employer left, the DAS menu item wdas is turned off; the employee import turns it back
// on when it adds an employer and a year exists.
void Frm_imp::plusAucuneLigne() { common::Principal()->item(QStringLiteral("wdas"))->setEnabled(false); }
