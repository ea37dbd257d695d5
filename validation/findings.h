#pragma once
// The findings of a validation run and their two lists.
//
// Promises: a finding is a rejection or a corrected anomaly; its class keeps
// every finding in the order raised (the visible list of long texts) and the
// four column entries of each printed finding (line number, social-security
// number, name column, short text) side by side, so entry i of each column
// belongs to one finding. Adding counts the finding in its class and a
// blocking rejection sets the has-errors flag; the correction a corrected
// anomaly writes into the line is the rule's own step (corriger() does both).
// The text builders give the standard forms: prefix, long, short, empty and
// name column, with the separators exactly as the fund's lists show them.
// A run keeps the findings of its detail lines in a few bytes each and builds
// their texts again, from its own copy of those lines, only when a list shows
// or prints them.
#include <QString>
#include <QStringBuilder>
#include <QStringList>
#include <deque>
#include <memory>
#include <ostream>
#include <type_traits>
#include <utility>
#include <vector>

namespace validation {

enum class Classe : quint8 { Rejet, Corrige };

// The line a finding is about, as its texts show it when it is raised.
struct LigneConstat {
  LigneConstat() = default;
  LigneConstat(int n, QString ss, QString nomLigne, QString prenomLigne)
      : numero(n), numSS(std::move(ss)), nom(std::move(nomLigne)), prenom(std::move(prenomLigne)) {}
  int numero = 0;  // 1 for the first detail line after the header record
  QString numSS;   // the line's first field
  QString nom;
  QString prenom;
  // The prefixes and the name column, built once for the findings of a line
  // (preparer()); empty until then, and then built for each finding.
  QString p, pn, nc;
  void preparer();
};

// A long text kept as its parts: the line's shared prefix, the "  -  "
// separator or nothing, and the finding's own part (often the short text
// itself). The parts are implicitly shared strings, so a finding costs no
// copy of the line's prefix; the whole text is built only when read.
class TexteConstat {
 public:
  TexteConstat() = default;
  // A whole text: anything a QString is made from.
  template <typename T, std::enable_if_t<std::is_convertible_v<T&&, QString>, int> = 0>
  TexteConstat(T&& complet) : corps_(std::forward<T>(complet)) {}  // NOLINT: converts like a QString
  TexteConstat(QString tete, bool tiret, QString corps)
      : tete_(std::move(tete)), corps_(std::move(corps)), tiret_(tiret) {}
  QString complet() const;
  explicit operator QString() const { return complet(); }
  std::string toStdString() const { return complet().toStdString(); }
  // A whole text that begins with `tete` keeps it shared (and the "  -  "
  // after it as the separator); false when it does not begin so.
  bool separer(const QString& tete);
  friend bool operator==(const TexteConstat& a, const QString& b) { return a.egal(b); }
  friend bool operator==(const TexteConstat& a, const char* b) { return a.egal(QString::fromUtf8(b)); }
  friend QString operator+(const QString& a, const TexteConstat& b) { return a + b.complet(); }
  friend QString operator+(const TexteConstat& a, const QString& b) { return a.complet() + b; }
  friend void PrintTo(const TexteConstat& t, std::ostream* os) { *os << t.toStdString(); }

 private:
  friend class Constats;
  bool egal(QStringView b) const;
  QString tete_, corps_;
  bool tiret_ = false;
};

// A finding with its texts, as a list reads it. The lists keep it smaller
// (ListeConstats); the small members sit in the long text's tail padding.
struct Constat {
  [[no_unique_address]] TexteConstat texte;  // long text, shown by the window
  Classe classe = Classe::Rejet;
  bool bloquant = true;  // a rejection that sets the has-errors flag
  bool colonnes = true;  // false: the visible list only (neither printed nor in the columns)
  int ligne = 0;
  QString numSS;
  QString nom;    // the name column
  QString court;  // short text, printed after "  Erreur : "
};

// "Ligne N°:" n "  -  N° SS: " ss
QString prefixe(const LigneConstat& l);
// prefixe "  -  Nom : " nom " " prenom
QString prefixeNom(const LigneConstat& l);
// nom " " prenom
QString colonneNom(const LigneConstat& l);

// A finding with the standard name column and the given long and short texts.
Constat constat(Classe classe, bool bloquant, const LigneConstat& l, TexteConstat texteLong, QString court);
// Standard form: prefixeNom "  -  " label " = " valeur raison, and
// label " = " valeur raisonCourte.
Constat standard(Classe classe, bool bloquant, const LigneConstat& l, const QString& label, const QString& valeur,
                 const QString& raison, const QString& raisonCourte);
inline Constat standard(Classe classe, bool bloquant, const LigneConstat& l, const QString& label,
                        const QString& valeur, const QString& raison) {
  return standard(classe, bloquant, l, label, valeur, raison, raison);
}
// Empty form: prefixeNom "  -  " label " est Vide", and label " est Vide".
Constat vide(Classe classe, bool bloquant, const LigneConstat& l, const QString& label);
// A NUL character in a text field (names, address, profession), which the
// three validators reject alike, before the field's own rule:
// label " contient un caractère nul (NUL)" after prefixeNom "  -  ".
bool contientNul(const QString& valeur);
QString texteNul(const QString& label);
Constat rejetNul(const LigneConstat& l, const QString& label);

class Constats;

// How a run builds again the findings of one of its detail lines: the line is
// read again where the run's copy keeps it and checked again, its findings
// (with their texts) raised into `sortie` in the order of the run.
class RelectureLignes {
 public:
  virtual ~RelectureLignes() = default;
  virtual void constatsDeLigne(qint64 position, int numero, Constats& sortie) const = 0;
};

// Where the findings of a run are kept (shared by the run's two lists).
struct StockageConstats;

// The findings of one class. A finding of a detail line is kept as 8 bytes
// (its line, its rank among the line's findings of its class, its flags);
// the line as 16 (where the run's copy keeps it and its number). Its texts are
// built when read, by checking the line again (one line kept built at a
// time); other findings are kept whole.
class ListeConstats {
 public:
  ListeConstats();
  qsizetype taille() const { return qsizetype(entrees_.size()); }
  bool vide() const { return entrees_.empty(); }
  // Finding i, its texts built.
  Constat operator[](qsizetype i) const;
  bool aColonnes(qsizetype i) const;
  bool bloquant(qsizetype i) const;  // read without building the finding's texts
  // Every finding built, in order (for tests, fuzzing and print-outs: it
  // costs the whole list's texts; valid until the next call).
  const std::deque<Constat>& constats() const;
  // The findings that have their column entries, in order (built as
  // constats(); valid until the next call of either).
  std::vector<const Constat*> colonnes() const;
  // How many findings have their column entries; the index of the i-th.
  qsizetype tailleColonnes() const { return taille() - sansColonnes_; }
  qsizetype indexColonne(qsizetype i) const;
  QStringList textes() const;  // the long texts
  qint32 compte() const { return compte_; }

 private:
  friend class Constats;
  struct Entree {
    quint32 index;  // the line record, or the finding kept whole
    quint16 rang;   // among the line's findings of this class
    quint8 drapeaux;
    quint8 libre = 0;
  };
  static_assert(sizeof(Entree) == 8);
  std::shared_ptr<StockageConstats> stock_;
  Classe classe_ = Classe::Rejet;
  std::deque<Entree> entrees_;
  qint32 compte_ = 0;
  qsizetype sansColonnes_ = 0;
  mutable std::vector<qsizetype> indexColonnes_;  // built when some findings have no columns
  mutable std::deque<Constat> construits_;
};

// Both lists, their counters and the has-errors flag of one run.
class Constats {
 public:
  Constats();
  const ListeConstats& rejets() const { return rejets_; }
  const ListeConstats& corriges() const { return corriges_; }
  const ListeConstats& liste(Classe c) const { return c == Classe::Rejet ? rejets_ : corriges_; }
  bool aDesErreurs() const { return erreurs_; }
  void setADesErreurs(bool b) { erreurs_ = b; }

  // Appends the finding to its class, counts it and, for a blocking
  // rejection, sets the has-errors flag.
  void ajouter(Constat c);
  // The same without counting it (the CI header findings).
  void ajouterSansCompter(Constat c);
  // A corrected anomaly: adds it, then writes `valeur` into the line's field.
  void corriger(Constat c, QString& champ, const QString& valeur);
  // Counters back to 0; the lists stay.
  void remettreCompteurs();
  // Lists, counters and flag emptied (the start of a run).
  void vider();

  // From now on the findings of detail lines are kept compactly and their
  // texts built again through `relecture` when read.
  void compacter(std::shared_ptr<const RelectureLignes> relecture);
  // The detail line whose findings come next (-1: an empty line).
  void debutLigne(int numero, qint64 position);
  // The current detail line has findings kept compactly: its bytes are to be
  // kept where it is read again from (placerLigne()).
  bool ligneRetenue() const;
  void placerLigne(qint64 position);
  // No detail line any more: later findings are kept whole.
  void finLignes();

 private:
  ListeConstats& listeDe(Classe c) { return c == Classe::Rejet ? rejets_ : corriges_; }
  void ajouter(Constat c, bool compter);
  ListeConstats rejets_, corriges_;
  std::shared_ptr<StockageConstats> stock_;
  bool erreurs_ = false;
};

}  // namespace validation
