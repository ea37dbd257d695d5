#pragma once
// The CI lines window "Modification et saisie des déclarations chômage
// intempérie": the lines of one declaration in a grid bound to the shared
// Rs_LnCi, with a search on the beginning of the employee number, a sort on
// any column, and the buttons that add (frm_add_LnCi), change
// (frm_modif_lnCi) and delete a line.
//
// The window works on the declaration it was opened for (Ouvrir): its lines,
// its totals and the lines added or changed through it go to that
// declaration and its header row, whatever header is selected meanwhile in
// the header window.
#include <QString>

#include "ci/ci_store.h"
#include "ci/line_checks.h"
#include "platform/form.h"

class QGroupBox;
class frm_modif_lnCi;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

class frmlnCi : public platform::Form {
  Q_OBJECT
 public:
  explicit frmlnCi(QWidget* parent = nullptr);
  ~frmlnCi() override;

  // The header window opens the declaration: Rs_LnCi is already open on
  // the list query `requete`. Binds the list, shows the employer, empties
  // the employee labels, and leaves "Modifier" and "Supprimer" usable only
  // when the declaration has lines.
  void Ouvrir(const ci::DeclarationCi& declaration, const ci::RequeteLignes& requete);
  const ci::DeclarationCi& declaration() const { return declaration_; }

  // The header modification moved the declaration to a new reference.
  void ReferenceChangee(const QString& ancienne, const QString& nouvelle);
  // The header modification changed the site's dates of the declaration:
  // the lines added or changed from now on are checked against them.
  void DatesChantierChangees(const QString& reference, const QDate& arret, const QDate& reprise);

  // Recomputes the declaration's totals into its header row.
  void totaux();
  // Lists every line of the declaration again.
  void reinit();
  // The same without its box: a failure goes to the caller.
  void relireLignes();
  // Shows the current line's employee.
  void changeSal();
  // Binds the list to Rs_LnCi again and re-reads it.
  void Relier();

  ci::RequeteLignes SQL;  // the query the list shows
  double st1 = 0;         // the sum the last totaux found

  QLineEdit* num_salarieedit;
  QPushButton* Cmdchr;
  QPushButton* cmdend;
  QLabel* LabCot;
  QGroupBox* FrameLignes;
  platform::DataGrid* DataGrid1;
  QLabel* LabNom;
  QLabel* LabPrenom;
  QPushButton* cmdajt;
  QPushButton* cmdmod;
  QPushButton* cmdsup;
  QPushButton* cmdclose;

 protected:
  void closingWork() override;
  void onUnload() override;

 private:
  // totaux without its box, and its last step: the list back on the line
  // last selected (a failure of that step is ignored).
  void stockerTotaux();
  void revenirSurLaLigne();
  void Cmdchr_Click();
  void DataGrid1_HeadClick(const QString& champ);
  void DataGrid1_RowColChange();
  void cmdajt_Click();
  void cmdmod_Click();
  // Fills the line modification window from the current line, which it holds.
  void remplirModification(frm_modif_lnCi* f, platform::Recordset& rs);
  void cmdsup_Click();
  void cmdclose_Click();

  ci::DeclarationCi declaration_;
  int position_ = 0;  // 1-based position of the current line at the last row change
};
