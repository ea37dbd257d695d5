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

QString TexteConstat::complet() const {
  if (tete_.isNull() && !tiret_) return corps_;
  return tiret_ ? QString(tete_ % QStringLiteral("  -  ") % corps_) : QString(tete_ % corps_);
}

bool TexteConstat::egal(QStringView b) const {
  const QStringView tiret = tiret_ ? QStringView(u"  -  ") : QStringView();
  if (b.size() != tete_.size() + tiret.size() + corps_.size()) return false;
  return b.first(tete_.size()) == tete_ && b.sliced(tete_.size(), tiret.size()) == tiret &&
         b.sliced(tete_.size() + tiret.size()) == corps_;
}

bool TexteConstat::separer(const QString& tete) {
  if (!tete_.isNull() || tiret_ || tete.isEmpty() || !corps_.startsWith(tete)) return false;
  QStringView reste = QStringView(corps_).sliced(tete.size());
  const bool tiret = reste.startsWith(u"  -  ");
  if (tiret) reste = reste.sliced(5);
  corps_ = reste.toString();
  tete_ = tete;
  tiret_ = tiret;
  return true;
}

Constat constat(Classe classe, bool bloquant, const LigneConstat& l, TexteConstat texteLong, QString court) {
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
  QString court = label % QStringLiteral(" = ") % valeur % raisonCourte;
  QString corps = raison == raisonCourte ? court : QString(label % QStringLiteral(" = ") % valeur % raison);
  return constat(classe, bloquant, l, TexteConstat(prefixeNom(l), true, std::move(corps)), std::move(court));
}

Constat vide(Classe classe, bool bloquant, const LigneConstat& l, const QString& label) {
  QString court = label % QStringLiteral(" est Vide");
  return constat(classe, bloquant, l, TexteConstat(prefixeNom(l), true, court), court);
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
  for (const Constat& c : constats_) r.append(c.texte.complet());
  return r;
}

void Constats::partager(Constat& c) {
  // Bounded, so a file of all-different texts does not grow the set without end.
  constexpr qsizetype kMaxParties = 1 << 16;
  if (c.court.isEmpty() && c.texte.corps_.isEmpty()) return;
  const auto interner = [this](QString& t) {
    const auto it = parties_.constFind(t);
    if (it != parties_.cend())
      t = *it;
    else if (parties_.size() < kMaxParties)
      parties_.insert(t);
  };
  interner(c.court);
  QString& corps = c.texte.corps_;
  if (c.texte.tete_.isNull() && !c.texte.tiret_) return;  // a whole text: nothing repeats
  if (corps.size() == c.court.size() && corps == c.court)
    corps = c.court;
  else
    interner(corps);
}

void Constats::ajouter(Constat c) {
  partager(c);
  ListeConstats& l = listeDe(c.classe);
  if (c.classe == Classe::Rejet && c.bloquant) erreurs_ = true;
  ++l.compte_;
  l.constats_.push_back(std::move(c));
}

void Constats::ajouterSansCompter(Constat c) {
  partager(c);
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
  parties_.clear();
  erreurs_ = false;
}

}  // namespace validation
