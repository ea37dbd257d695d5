#pragma once
// Verif_Dac: the checks over every line of one DAC before its export. The
// rules run over the lines read with their employees (verifierLignes, no
// database); Verif_Dac reads the lines, runs them and shows the messages.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/ui_service.h"

namespace platform {
class Connection;
}

namespace dac {

// One line of the DAC joined with its employee. A field without a value is
// an invalid QVariant.
struct LigneVerif {
  QString NumSalarie;
  QVariant Type_ES, nom, prenom, date_naiss, etranger, NumActeNaiss, PrenomPere, NomMere, PrenomMere, profes, adresse,
      CommuneNaiss, NIN, num_cpt_ccp, num_cpt_banc, IdNat;
};

struct MessageVerif {
  MessageVerif(QString t, platform::Icon i = platform::Icon::Warning, QString ti = QString())
      : texte(std::move(t)), icone(i), titre(std::move(ti)) {}
  QString texte;
  platform::Icon icone;
  QString titre;  // the application's title unless the rule names one
};

struct ResultatVerif {
  bool accepte = false;
  QList<MessageVerif> messages;  // shown in this order (a notice may precede a refusal)
};

// The rules, the rates and the duplicate-account scans over the lines in the
// order the database gave them. communeExiste answers whether a commune code
// is in the Commune table.
ResultatVerif verifierLignes(const QList<LigneVerif>& lignes, const std::function<bool(const QString&)>& communeExiste);

// The same checks one line at a time, for a reader that keeps no line (the
// export): examiner the lines in order, each with an id of its own, then fin
// once. Of a line it keeps its id and the fingerprints of its account values
// (64-bit hashes), about fifty bytes; the duplicate scans sort them, and
// every line whose fingerprint agrees with another's is read again, through
// relire, a few at a time: its exact account value and person decide, so
// that two values of the same fingerprint can neither hide a duplicate nor
// make one. After a line that breaks a rule nothing more is examined.
class ParcoursDac {
 public:
  // The lines of the ids given, in that order.
  using Relire = std::function<QList<LigneVerif>(const QVector<qint64>& ids)>;
  // The fingerprint of an account value.
  using Empreinte = std::function<quint64(const QString&)>;

  // empreinte: a hash of the value unless given (tests give one whose
  // values collide).
  explicit ParcoursDac(std::function<bool(const QString&)> communeExiste, Empreinte empreinte = {});
  ~ParcoursDac();
  ParcoursDac(const ParcoursDac&) = delete;
  ParcoursDac& operator=(const ParcoursDac&) = delete;
  // The number of lines the reader expects (it may give more or fewer).
  void attendre(qint64 lignes);
  void examiner(const LigneVerif& ligne, qint64 id);
  // What verifierLignes gives over the lines examined.
  ResultatVerif fin(const Relire& relire);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The lines of a DAC with their employees (lines whose employee is missing
// are left out).
QList<LigneVerif> lireLignesVerif(platform::Connection& cnx, const QString& employeur, const QString& periode,
                                  int type);

// Reads and checks, without a word (the export does it under the hourglass).
// A failure of a query passes to the caller.
ResultatVerif evaluerDac(const QString& employeur, const QString& periode, int type);
// Shows the messages of the checks; true when the DAC may be exported.
bool Verif_Dac(const ResultatVerif& r);
// Both: reads, checks and shows the messages.
bool Verif_Dac(const QString& employeur, const QString& periode, int type);

// The number formed by the leading digits of a text, blanks ignored; 0 when
// it begins with no digit.
double valeurNumerique(const QString& texte);

}  // namespace dac
