#include "validation/findings.h"

#include <QStringBuilder>

namespace validation {

QString prefixe(const LigneConstat& l) {
  if (!l.p.isNull()) return l.p;
  return QStringLiteral("Ligne N°:") % QString::number(l.numero) % QStringLiteral("  -  N° SS: ") % l.numSS;
}

QString prefixeNom(const LigneConstat& l) {
  if (!l.pn.isNull()) return l.pn;
  return prefixe(l) % QStringLiteral("  -  Nom : ") % l.nom % u' ' % l.prenom;
}

QString colonneNom(const LigneConstat& l) {
  if (!l.nc.isNull()) return l.nc;
  return l.nom % u' ' % l.prenom;
}

void LigneConstat::preparer() {
  p = QString();
  pn = QString();
  nc = QString();
  p = prefixe(*this);
  pn = prefixeNom(*this);
  nc = colonneNom(*this);
}

Constat constat(Classe classe, bool bloquant, const LigneConstat& l, QString texteLong, QString court) {
  Constat c;
  c.classe = classe;
  c.bloquant = bloquant;
  c.ligne = l.numero;
  c.numSS = l.numSS;
  c.nom = colonneNom(l);
  c.court = std::move(court);
  c.texte = std::move(texteLong);
  return c;
}

Constat standard(Classe classe, bool bloquant, const LigneConstat& l, const QString& label, const QString& valeur,
                 const QString& raison, const QString& raisonCourte) {
  return constat(classe, bloquant, l,
                 prefixeNom(l) % QStringLiteral("  -  ") % label % QStringLiteral(" = ") % valeur % raison,
                 label % QStringLiteral(" = ") % valeur % raisonCourte);
}

Constat vide(Classe classe, bool bloquant, const LigneConstat& l, const QString& label) {
  return constat(classe, bloquant, l, prefixeNom(l) % QStringLiteral("  -  ") % label % QStringLiteral(" est Vide"),
                 label % QStringLiteral(" est Vide"));
}

std::vector<const Constat*> ListeConstats::colonnes() const {
  std::vector<const Constat*> r;
  r.reserve(constats_.size());
  for (const Constat& c : constats_)
    if (c.colonnes) r.push_back(&c);
  return r;
}

QStringList ListeConstats::textes() const {
  QStringList r;
  r.reserve(taille());
  for (const Constat& c : constats_) r.append(c.texte);
  return r;
}

void Constats::ajouter(Constat c) {
  ListeConstats& l = listeDe(c.classe);
  if (c.classe == Classe::Rejet && c.bloquant) erreurs_ = true;
  ++l.compte_;
  l.constats_.push_back(std::move(c));
}

void Constats::ajouterSansCompter(Constat c) {
  if (c.classe == Classe::Rejet && c.bloquant) erreurs_ = true;
  listeDe(c.classe).constats_.push_back(std::move(c));
}

void Constats::corriger(Constat c, QString& champ, const QString& valeur) {
  c.classe = Classe::Corrige;
  ajouter(std::move(c));
  champ = valeur;
}

void Constats::remettreCompteurs() {
  rejets_.compte_ = 0;
  corriges_.compte_ = 0;
}

void Constats::vider() {
  rejets_ = ListeConstats();
  corriges_ = ListeConstats();
  erreurs_ = false;
}

}  // namespace validation
