/*
 * Binds the bank list to the shared recordset rs_Banque through the ListeRegistre settings and
 * supplies the three actions the base list calls. Adding opens an emptied add_bnq window.
 * Modifying fills mod_bnq from the current bank. A double click refills mod_bnq only when that
 * window is already open.
 */
#include "registers/frm_bnq.h"

#include "common/programme.h"
#include "platform/database.h"
#include "registers/add_bnq.h"
#include "registers/mod_bnq.h"

Frm_BNQ::Frm_BNQ(QWidget* parent)
    : registres::ListeRegistre(
          parent, {.nom = QStringLiteral("Frm_BNQ"),
                   .titre = QStringLiteral("BANQUES"),
                   .etiquette = QStringLiteral("Liste des banques"),
                   .recordset = &common::Programme::rs_Banque,
                   .requete = QStringLiteral("select * from banque"),
                   .colonnes = {QStringLiteral("Code"), QStringLiteral("Abreviation"), QStringLiteral("Designation")},
                   .menu = QStringLiteral("wbnq"),
                   .largeur = 7440,
                   .hauteur = 3400,
                   .largeurGrille = 7080,
                   .largeurBouton = 1575}) {}

void Frm_BNQ::ajouter() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<add_bnq>(QStringLiteral("add_bnq"));
  f->vider();
  m->afficherEnfant(f);
  f->activateWindow();
}

void Frm_BNQ::modifier() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<mod_bnq>(QStringLiteral("mod_bnq"));
  // The second argument of remplir is false here and true on a double click, so mod_bnq can tell a
  // fill from the Modifier button from one made by a double click.
  f->remplir(m->rs_Banque, false);
  m->afficherEnfant(f);
  f->activateWindow();
}

void Frm_BNQ::doubleClic() {
  common::Programme* m = common::Principal();
  auto* f = qobject_cast<mod_bnq*>(m->fenetre(QStringLiteral("mod_bnq")));
  // With no open mod_bnq, or no bank row, the double click does nothing, so it never opens the
  // window itself.
  if (!f || m->rs_Banque.empty()) return;
  f->remplir(m->rs_Banque, true);
}
