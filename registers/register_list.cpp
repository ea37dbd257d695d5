/*
 * Runs one register list window from a `ReglagesListe`: the settings supply the names, captions,
 * widths, columns, the query used for sorting, the menu item, and a member pointer that picks the
 * shared recordset in the main `Programme`. The constructor lays out the grid and its four
 * buttons, binds the grid, and disables the menu item, which `onUnload` enables again. Button and
 * double-click handlers run through `piege`, so a `std::exception` is shown by `Affiche_Erreur`
 * and does not leave the slot. `supprimer` checks every rule from `reglesSuppression` before it
 * deletes the current row.
 */
#include "registers/register_list.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/data_grid.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "registers/register_widgets.h"

namespace registres {

// Catches only `std::exception`; once the message box is shown the window stays as it was.
template <typename F>
void ListeRegistre::piege(F action) {
  try {
    action();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

ListeRegistre::ListeRegistre(QWidget* parent, const ReglagesListe& reglages) : platform::Form(parent), r_(reglages) {
  setObjectName(r_.nom);
  setWindowTitle(r_.titre);
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  common::Programme* m = common::Principal();

  placer(new QLabel(r_.etiquette, this), QStringLiteral("LabDataGrid1"), 120, 60, 4000, 255);
  DataGrid1 = placer(new platform::DataGrid(this), QStringLiteral("DataGrid1"), 120, 330, r_.largeurGrille, 2010);
  // Four buttons in a row under the grid, 240 twips apart.
  int gauche = 120;
  // `gauche` is captured by reference, so each call moves the next button right. With
  // `largeurBouton` 1215 the buttons start at 120, 1575, 3030 and 4485.
  auto bouton = [&](const QString& texte, const QString& name, const QString& bulle) {
    auto* b = placer(new QPushButton(texte, this), name, gauche, 2460, r_.largeurBouton, 375);
    // An empty tip from the settings leaves the button without a tooltip.
    if (!bulle.isEmpty()) b->setToolTip(bulle);
    gauche += r_.largeurBouton + 240;
    return b;
  };
  ajouterBtn = bouton(QStringLiteral("Ajouter"), QStringLiteral("ajouterBtn"), r_.bulleAjouter);
  Command1 = bouton(QStringLiteral("Modifier"), QStringLiteral("Command1"), r_.bulleModifier);
  suppBtn = bouton(QStringLiteral("Supprimer"), QStringLiteral("suppBtn"), r_.bulleSupprimer);
  cmdclose = bouton(QStringLiteral("Fermer"), QStringLiteral("cmdclose"), QStringLiteral("pour fermer cette fenêtre"));

  connect(ajouterBtn, &QPushButton::clicked, this, [this] { piege([this] { ajouter(); }); });
  connect(Command1, &QPushButton::clicked, this, [this] { piege([this] { modifier(); }); });
  connect(suppBtn, &QPushButton::clicked, this, [this] { piege([this] { supprimer(); }); });
  connect(cmdclose, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(DataGrid1, &platform::DataGrid::dblClick, this, [this] { piege([this] { doubleClic(); }); });
  connect(DataGrid1, &platform::DataGrid::headClick, this, &ListeRegistre::trier);

  // Load step. A list that cannot be read keeps the window from opening,
  // with one box (the grid reads its rows through loadStep too).
  rafraichir();
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(r_.largeur, r_.hauteur);
  Centrer_Feuille(this);
  // "Modifier" and "Supprimer" start disabled when the list has no row, and only when the main
  // program exists.
  loadStep([&] {
    if (m && liste().empty()) activerCommandes(false);
  });
  // `trier` re-sorts from this query.
  SQL_ = r_.requete;
  if (m) m->item(r_.menu)->setEnabled(false);
}

// Looked up on every call through the settings' member pointer, so each method acts on the
// `Programme`'s own recordset by reference.
platform::Recordset& ListeRegistre::liste() const { return common::Principal()->*(r_.recordset); }

void ListeRegistre::onUnload() {
  if (common::Programme* m = common::Principal()) m->item(r_.menu)->setEnabled(true);
}

void ListeRegistre::rafraichir() {
  // Without a main program there is no recordset to bind.
  if (!common::Principal()) return;
  lierGrille(DataGrid1, liste(), r_.colonnes);
}

// "Ajouter" and "Fermer" stay enabled, so the list can always be added to or closed.
void ListeRegistre::activerCommandes(bool actives) {
  Command1->setEnabled(actives);
  suppBtn->setEnabled(actives);
}

void ListeRegistre::trier(const QString& champ) { trierGrille(DataGrid1, liste(), SQL_, champ, r_.colonnes); }

void ListeRegistre::supprimer() {
  if (platform::MsgBox(QStringLiteral("confirmer la suppression?"), platform::Buttons::YesNo, platform::Icon::None,
                       QStringLiteral("confirmation")) != platform::Answer::Yes)
    return;
  // The rules are fetched once and serve twice: for the checks below and for `SupprimerCourante`.
  const QList<platform::WriteRule> regles = reglesSuppression();
  common::Programme& m = *common::Principal();
  // The first rule that returns a refusal stops the deletion before any row is touched, and only
  // its message is shown.
  for (const platform::WriteRule& regle : regles)
    if (const QString refus = regle(m.cnx); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
  platform::Recordset& rs = liste();
  SupprimerCourante(m.cnx, rs, regles);
  if (rs.empty()) {
    activerCommandes(false);
    plusAucuneLigne();
  } else {
    // The list goes on the row that followed the deleted one (the last when it was the last).
    rs.moveNext();
    if (rs.eof()) rs.moveLast();
  }
}

}  // namespace registres
