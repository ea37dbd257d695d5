/*
 * Builds the standard finding texts and keeps a run's findings in two lists that share one
 * StockageConstats. Constats::ajouter() either stores a finding whole in `entiers`, or, once
 * compacter() has set a relecture and debutLigne() has opened a detail line, stores only a line
 * record (made at the line's first finding) and the finding's rank in its class.
 * ListeConstats::operator[] rebuilds such a finding by checking its line again through the
 * relecture, keeping one rebuilt line at a time. The calls go in this order: vider(), compacter(),
 * then for each line debutLigne(), the ajouter() calls and placerLigne(), and finally finLignes().
 */
#include "validation/findings.h"

#include <QStringBuilder>
#include <exception>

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

// The caches are nulled first so the three builders compute fresh text instead of returning stale
// values; pn is then built from the p just set, and nc is built on its own.
void LigneConstat::preparer() {
  p = QString();
  pn = QString();
  nc = QString();
  p = prefixe(*this);
  pn = prefixeNom(*this);
  nc = colonneNom(*this);
}

// A text with no head and no separator returns its body as is, still shared; otherwise it is the
// head, the optional "  -  " and the body.
QString TexteConstat::complet() const {
  if (tete_.isNull() && !tiret_) return corps_;
  return tiret_ ? QString(tete_ % QStringLiteral("  -  ") % corps_) : QString(tete_ % corps_);
}

// Compares part by part without building the whole text. The length check comes first, e.g. head
// "AB", separator, body "x" only matches an 8-character string.
bool TexteConstat::egal(QStringView b) const {
  const QStringView tiret = tiret_ ? QStringView(u"  -  ") : QStringView();
  if (b.size() != tete_.size() + tiret.size() + corps_.size()) return false;
  return b.first(tete_.size()) == tete_ && b.sliced(tete_.size(), tiret.size()) == tiret &&
         b.sliced(tete_.size() + tiret.size()) == corps_;
}

// Only a whole text can be split (no head and no separator yet), and only by a non-empty head that
// begins the body. The separator is taken only when it follows the head directly; 5 is the length
// of "  -  ".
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
  // When both reasons are the same, the long body reuses the short string itself rather than
  // building a second copy.
  QString corps = raison == raisonCourte ? court : QString(label % QStringLiteral(" = ") % valeur % raison);
  return constat(classe, bloquant, l, TexteConstat(prefixeNom(l), true, std::move(corps)), std::move(court));
}

Constat vide(Classe classe, bool bloquant, const LigneConstat& l, const QString& label) {
  QString court = label % QStringLiteral(" est Vide");
  return constat(classe, bloquant, l, TexteConstat(prefixeNom(l), true, court), court);
}

bool contientNul(const QString& valeur) { return valeur.contains(QChar(0)); }

QString texteNul(const QString& label) { return label % QStringLiteral(" contient un caractère nul (NUL)"); }

Constat rejetNul(const LigneConstat& l, const QString& label) {
  QString court = texteNul(label);
  return constat(Classe::Rejet, true, l, TexteConstat(prefixeNom(l), true, court), court);
}

struct StockageConstats {
  struct Ligne {
    qint64 position;  // -1: an empty line
    qint32 numero;
    qint32 libre = 0;
  };
  std::deque<Ligne> lignes;
  std::deque<Constat> entiers;
  std::shared_ptr<const RelectureLignes> relecture;
  // The detail line being checked: its record is made at its first finding.
  bool dansLigne = false;
  Ligne courante{0, 0};
  qint64 indexCourant = -1;
  // Ranks of the current line's findings, [0] for rejections and [1] for corrections, reset by
  // debutLigne().
  quint32 rangs[2] = {0, 0};
  // The last line built again, with its findings.
  qint64 indexConstruit = -1;
  std::unique_ptr<Constats> construits;

  Constat construire(quint32 index, Classe classe, quint16 rang);
};

namespace {

constexpr quint8 kBloquant = 1;
constexpr quint8 kColonnes = 2;
constexpr quint8 kEntier = 4;

}  // namespace

// Rebuilds a line's findings only when another line is asked for. indexConstruit is set to -1
// before reading, so a throw leaves no cached line and an empty result. The fresh Constats has no
// relecture, so the findings raised into it are stored whole.
Constat StockageConstats::construire(quint32 index, Classe classe, quint16 rang) {
  const Ligne& l = lignes[index];
  if (indexConstruit != qint64(index)) {
    indexConstruit = -1;
    construits = std::make_unique<Constats>();
    try {
      relecture->constatsDeLigne(l.position, l.numero, *construits);
      indexConstruit = index;
    } catch (const std::exception&) {
      construits->vider();
    }
  }
  const ListeConstats& liste = construits->liste(classe);
  // Both an out-of-range rank and a failed reread end in the placeholder text below.
  if (rang < liste.taille()) return liste[rang];
  // The run's own copy of the line could not be read back (the system
  // refused it, memory ran out): the line is named, never another one's text.
  Constat c;
  c.classe = classe;
  c.ligne = l.numero;
  c.court = QStringLiteral("texte illisible : la copie de la ligne gardée par la validation n'a pu être relue");
  c.texte = QStringLiteral("Ligne N°:") % QString::number(l.numero) % QStringLiteral("  -  ") % c.court;
  return c;
}

ListeConstats::ListeConstats() = default;

// Whole findings are returned as stored. Rebuilt ones take bloquant and colonnes from the entry's
// flags, which override the values the recheck produced.
Constat ListeConstats::operator[](qsizetype i) const {
  const Entree& e = entrees_[size_t(i)];
  if (e.drapeaux & kEntier) return stock_->entiers[e.index];
  Constat c = stock_->construire(e.index, classe_, e.rang);
  c.bloquant = e.drapeaux & kBloquant;
  c.colonnes = e.drapeaux & kColonnes;
  return c;
}

bool ListeConstats::aColonnes(qsizetype i) const { return entrees_[size_t(i)].drapeaux & kColonnes; }

bool ListeConstats::bloquant(qsizetype i) const { return entrees_[size_t(i)].drapeaux & kBloquant; }

// When every finding has columns, the i-th column finding is finding i. Otherwise the index map is
// rebuilt whenever its size no longer matches tailleColonnes(), i.e. after additions. Example:
// columns at 0, 2 and 3 make indexColonne(1) return 2.
qsizetype ListeConstats::indexColonne(qsizetype i) const {
  if (sansColonnes_ == 0) return i;
  if (qsizetype(indexColonnes_.size()) != tailleColonnes()) {
    indexColonnes_.clear();
    indexColonnes_.reserve(size_t(tailleColonnes()));
    for (qsizetype k = 0; k < taille(); ++k)
      if (aColonnes(k)) indexColonnes_.push_back(k);
  }
  return indexColonnes_[size_t(i)];
}

const std::deque<Constat>& ListeConstats::constats() const {
  // Clearing invalidates the references returned earlier, including the pointers given by
  // colonnes().
  construits_.clear();
  for (qsizetype i = 0; i < taille(); ++i) construits_.push_back((*this)[i]);
  return construits_;
}

std::vector<const Constat*> ListeConstats::colonnes() const {
  std::vector<const Constat*> r;
  r.reserve(size_t(tailleColonnes()));
  for (const Constat& c : constats())
    if (c.colonnes) r.push_back(&c);
  return r;
}

QStringList ListeConstats::textes() const {
  QStringList r;
  r.reserve(taille());
  for (qsizetype i = 0; i < taille(); ++i) r.append((*this)[i].texte.complet());
  return r;
}

Constats::Constats() { vider(); }

// A finding is kept compact only when a relecture is set, a detail line is open, its rank fits in
// 16 bits and the line count fits in 32 bits; otherwise it is stored whole. The rank grows in both
// branches, so it matches the finding's position in the list that construire() rebuilds for the
// line.
void Constats::ajouter(Constat c, bool compter) {
  ListeConstats& l = listeDe(c.classe);
  if (c.classe == Classe::Rejet && c.bloquant) erreurs_ = true;
  if (compter) ++l.compte_;
  if (!c.colonnes) ++l.sansColonnes_;
  StockageConstats& s = *stock_;
  ListeConstats::Entree e{0, 0, quint8((c.bloquant ? kBloquant : 0) | (c.colonnes ? kColonnes : 0))};
  quint32& rang = s.rangs[c.classe == Classe::Rejet ? 0 : 1];
  if (s.relecture && s.dansLigne && rang <= 0xFFFF && s.lignes.size() < 0xFFFFFFFFu) {
    // The line record is made at the line's first compact finding, so a line without findings
    // costs nothing.
    if (s.indexCourant < 0) {
      s.indexCourant = qint64(s.lignes.size());
      s.lignes.push_back(s.courante);
    }
    e.index = quint32(s.indexCourant);
    e.rang = quint16(rang);
  } else {
    e.index = quint32(s.entiers.size());
    e.drapeaux |= kEntier;
    s.entiers.push_back(std::move(c));
  }
  ++rang;
  l.entrees_.push_back(e);
}

void Constats::ajouter(Constat c) { ajouter(std::move(c), true); }

void Constats::ajouterSansCompter(Constat c) { ajouter(std::move(c), false); }

// The class is forced to Corrige before the finding is added, and the field is written only after
// that.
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
  // A new store each time, so copies of the old lists keep the old store alive through their
  // shared_ptr.
  stock_ = std::make_shared<StockageConstats>();
  rejets_ = ListeConstats();
  corriges_ = ListeConstats();
  rejets_.stock_ = stock_;
  corriges_.stock_ = stock_;
  rejets_.classe_ = Classe::Rejet;
  corriges_.classe_ = Classe::Corrige;
  erreurs_ = false;
}

void Constats::compacter(std::shared_ptr<const RelectureLignes> relecture) { stock_->relecture = std::move(relecture); }

// Opens a new line with no record yet and both ranks at zero.
void Constats::debutLigne(int numero, qint64 position) {
  StockageConstats& s = *stock_;
  s.dansLigne = true;
  s.courante = {position, qint32(numero)};
  s.indexCourant = -1;
  s.rangs[0] = s.rangs[1] = 0;
}

bool Constats::ligneRetenue() const { return stock_->dansLigne && stock_->indexCourant >= 0; }

// The position is updated only when this line has a record.
void Constats::placerLigne(qint64 position) {
  if (ligneRetenue()) stock_->lignes[size_t(stock_->indexCourant)].position = position;
}

void Constats::finLignes() { stock_->dansLigne = false; }

}  // namespace validation
