/*
 * Builds the search and command controls that each lines window shares: every control is created
 * on the parent the caller passes, placed by `placer` under its object name at the twip rectangle
 * of its `Place`, given its tooltip, and handed back in a tuple in creation order. Callers supply
 * only the places, so captions, object names and tips stay the same across windows. The number box
 * is capped at 12 characters and tied to its "Chercher" button through `pressOnEnter`.
 */
#include "registers/lines_window_controls.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/form.h"
#include "registers/register_widgets.h"

namespace registres {

namespace {
// Spreads the four fields of `Place` into `placer`, sets the tooltip, and returns the same pointer
// with its own type `W`, so `creerRechercheLignes` keeps a `QLineEdit*` and can still call
// `setMaxLength` on it.
template <typename W>
W* poser(W* w, const QString& name, Place p, const QString& bulle) {
  placer(w, name, p.left, p.top, p.width, p.height);
  w->setToolTip(bulle);
  return w;
}

QPushButton* bouton(QWidget* parent, const QString& texte, const QString& name, Place p, const QString& bulle) {
  return poser(new QPushButton(texte, parent), name, p, bulle);
}
}  // namespace

std::tuple<QLineEdit*, QPushButton*, QPushButton*> creerRechercheLignes(QWidget* cadre, Place numero, Place chercher,
                                                                        Place rafraichir) {
  auto* boite = poser(new QLineEdit(cadre), QStringLiteral("num_salarieedit"), numero,
                      QStringLiteral("Tout ou une partie du numéro de salarié à rechercher"));
  boite->setMaxLength(12);
  auto* chercherBouton = bouton(cadre, QStringLiteral("Chercher"), QStringLiteral("Cmdchr"), chercher,
                                QStringLiteral("pour lancer la recherche"));
  // Runs only once both the box and the button exist, which is why the box is created first and
  // "Chercher" right after it.
  platform::pressOnEnter(boite, chercherBouton);
  auto* rafraichirBouton = bouton(cadre, QStringLiteral("Raffraichir"), QStringLiteral("cmdend"), rafraichir,
                                  QStringLiteral("Pour réafficher toutes les lignes DAS"));
  // The tuple order matches the order the controls were created in, so a caller's structured
  // binding reads box, "Chercher", "Raffraichir".
  return {boite, chercherBouton, rafraichirBouton};
}

std::tuple<QPushButton*, QPushButton*, QPushButton*, QPushButton*> creerCommandesLignes(QWidget* fenetre, Place ajouter,
                                                                                        Place modifier, Place supprimer,
                                                                                        Place fermer) {
  // One statement each: the order of creation is the tab order.
  auto* a = bouton(fenetre, QStringLiteral("Ajouter"), QStringLiteral("cmdajt"), ajouter,
                   QStringLiteral("pour ajouter une nouvelle ligne DAS"));
  auto* m = bouton(fenetre, QStringLiteral("Modifier"), QStringLiteral("cmdmod"), modifier,
                   QStringLiteral("Pour modifier la ligne DAS sélectionnée"));
  auto* s = bouton(fenetre, QStringLiteral("Supprimer"), QStringLiteral("cmdsup"), supprimer,
                   QStringLiteral("pour supprimer la ligne DAS séléctionnée"));
  auto* f = bouton(fenetre, QStringLiteral("Fermer"), QStringLiteral("cmdclose"), fermer,
                   QStringLiteral("pour fermer cette fenêtre"));
  return {a, m, s, f};
}

}  // namespace registres
