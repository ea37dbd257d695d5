#include "registers/lines_window_controls.h"

#include <QLineEdit>
#include <QPushButton>

#include "registers/register_widgets.h"

namespace registres {

namespace {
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

RechercheLignes creerRechercheLignes(QWidget* cadre, Place numero, Place chercher, Place rafraichir) {
  RechercheLignes r;
  r.numero = poser(new QLineEdit(cadre), QStringLiteral("num_salarieedit"), numero,
                   QStringLiteral("Tout ou une partie du numéro de salarié à rechercher"));
  r.numero->setMaxLength(12);
  r.chercher = bouton(cadre, QStringLiteral("Chercher"), QStringLiteral("Cmdchr"), chercher,
                      QStringLiteral("pour lancer la recherche"));
  r.rafraichir = bouton(cadre, QStringLiteral("Raffraichir"), QStringLiteral("cmdend"), rafraichir,
                        QStringLiteral("Pour réafficher toutes les lignes DAS"));
  return r;
}

CommandesLignes creerCommandesLignes(QWidget* fenetre, Place ajouter, Place modifier, Place supprimer, Place fermer) {
  CommandesLignes c;
  c.ajouter = bouton(fenetre, QStringLiteral("Ajouter"), QStringLiteral("cmdajt"), ajouter,
                     QStringLiteral("pour ajouter une nouvelle ligne DAS"));
  c.modifier = bouton(fenetre, QStringLiteral("Modifier"), QStringLiteral("cmdmod"), modifier,
                      QStringLiteral("Pour modifier la ligne DAS sélectionnée"));
  c.supprimer = bouton(fenetre, QStringLiteral("Supprimer"), QStringLiteral("cmdsup"), supprimer,
                       QStringLiteral("pour supprimer la ligne DAS séléctionnée"));
  c.fermer = bouton(fenetre, QStringLiteral("Fermer"), QStringLiteral("cmdclose"), fermer,
                    QStringLiteral("pour fermer cette fenêtre"));
  return c;
}

}  // namespace registres
