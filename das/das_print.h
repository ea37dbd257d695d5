#pragma once
// The two print-outs of a DAS declaration: the declaration form ("Entête
// DAS": the employer, the computed totals, the number of employees who
// left) and the list of its lines ("Lignes DAS"). Each is a banded layout
// turned into a page model; the commands read the database, refuse or ask
// on differing totals, and open the preview, from which the user prints.
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "das/das_export_donnees.h"
#include "platform/print_page.h"

class QWidget;

namespace common {
struct Commande;
}
namespace platform {
class Connection;
}

namespace das {

// The one row of the declaration form, each value in its default text form.
struct FormulaireEnteteDas {
  QString condition;  // "" for a principal declaration, "(Complémentaire)" otherwise
  QString num_emp, total_calc, annee, sum_calc, adresse, rais_soc, debau, tel;
};

// One row of the lines list.
struct LigneImprimee {
  QString num_salarie, nom, prenom, date_naiss, nbj_travail, type_dure, sal_annuel, profes, adresse, num_cpt_ccp,
      num_cpt_banc;
};

// Texts of the print-outs.
extern const QString kNomCaisse;  // the fund's full name, on top of the form
extern const QString kTotauxDifferentsEntete;
extern const QString kTotauxDifferentsLignes;

QString conditionDas(int type);

// The form's row: the header joined with its employer (none when the
// employer is gone) and the count of lines whose movement is "S". The query
// runs through the shared command, bound to the connection.
std::vector<FormulaireEnteteDas> lireFormulaireEntete(common::Commande& cmd, platform::Connection& cnx,
                                                      const EnteteDas& entete);
// The lines joined with their employees (lines without one drop out), in
// table order; through the shared command too.
std::vector<LigneImprimee> lireLignesImprimees(common::Commande& cmd, platform::Connection& cnx,
                                               const EnteteDas& entete);

// The page models. The form is landscape, 15000 twips wide; the list is
// 15630 wide, landscape too, its column captions on every page.
platform::print::Document etatEnteteDas(const std::vector<FormulaireEnteteDas>& lignes);
platform::print::Document etatLignesDas(const std::vector<LigneImprimee>& lignes);

// The same list made one page at a time: the page starts are found once
// (one row id a page; the rows walked are steps of the long work running),
// and each page reads only its own rows, through the shared command. A list
// of any length holds one page in memory.
class PagesLignesDas : public platform::print::PageSource {
 public:
  PagesLignesDas(common::Commande& cmd, platform::Connection& cnx, const EnteteDas& entete);
  const platform::print::Document& setup() const override { return setup_; }
  qint64 pageCount() override;
  void makePage(qint64 index, platform::print::Page& page) override;
  // Rows on the first page (under the title) and on each page after it.
  int rangeesPremierePage() const { return premiere_; }
  int rangeesParPage() const { return suivantes_; }

 private:
  void paginer();

  common::Commande& cmd_;
  platform::Connection& cnx_;
  QVariantList cle_;
  platform::print::Document setup_;
  int premiere_ = 0;
  int suivantes_ = 1;
  bool pagine_ = false;
  std::vector<qint64> debuts_;  // row id of the first row of every page after the first
};

// The declared and computed totals compared as the print-outs do: computed
// totals never written count as 0.
bool totauxDifferentsImpression(const EnteteDas& entete);

// What the DAS print-outs say of a print made from their preview (or from
// the print dialog): its failure in the common error box, a stop once.
platform::print::PrintAnnouncer annoncesImpression();

// The commands. The form's returns the document it opened in the preview
// (nothing when refused, declined or failed; the boxes go through the UI
// service); it is refused too when the employer is gone. The list's counts
// its pages under a progress window the clerk may stop, then opens its
// preview page by page, or, for a list longer than the preview holds, the
// print dialog, and says whether it was shown or printed.
std::optional<platform::print::Document> imprimerEnteteDeclaration(common::Commande& cmd, platform::Connection& cnx,
                                                                   const EnteteDas& entete, QWidget* parent);
bool imprimerLignesDeclaration(common::Commande& cmd, platform::Connection& cnx, const EnteteDas& entete,
                               QWidget* parent);

}  // namespace das
