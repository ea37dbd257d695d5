#pragma once
// "Modification et saisie de la DAS": the lines of one declaration, in the
// shared `rs_lndas`, with their search, sort, addition, modification and
// deletion. A separate window over the main one, opened by the header
// window: modal from its button, without waiting from a double-click on a
// header (a second double-click switches it to another declaration).
//
// The window keeps the declaration it was opened on: its list, its totals
// and every line added or changed through it go to that declaration and its
// header row, whatever header is selected in the header window meanwhile.
#include <QString>
#include <QVariantList>

#include "das/entete_das.h"
#include "das/ligne_das.h"
#include "platform/form.h"
#include "platform/own_rows.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

class frmlndas : public platform::Form {
  Q_OBJECT
 public:
  explicit frmlndas(QWidget* parent = nullptr);
  ~frmlndas() override;

  // Shows the lines of the declaration: its list (all its lines), its
  // employer and campaign in the search frame, the employee labels emptied.
  void ouvrir(const das::Declaration& d);
  const das::Declaration& declaration() const { return decl_; }
  // The declaration's header changed its number: the window follows it.
  void renumeroter(int ancien, int nouveau);

  // The query of the list and its bound values.
  QString SQL;
  QVariantList SQLParams;
  double st1 = 0;  // the sum of the last totals

  // Recomputes the declaration's totals, stores them in its header and
  // shows them in the header window.
  void totaux();
  // Lists all lines of the declaration again (no search, no order).
  void reinit();
  // Shows the current line's employee.
  void changeSal();
  // Binds the list to rs_lndas again and redraws it.
  void relierListe();
  // Opens rs_lndas on the list's query again (after a line was added).
  void rouvrir();
  // "Modifier" and "Supprimer" usable or not.
  void activerCommandes(bool actives);

  QGroupBox* Frame1;
  QLineEdit* num_salarieedit;
  QPushButton* Cmdchr;
  QPushButton* cmdend;
  QLabel* LabCot;
  QGroupBox* Frame2;
  platform::DataGrid* DataGrid1;
  QGroupBox* Frame5;
  QLabel* LabNom;
  QLabel* LabPrenom;
  QLabel* LabCCP;
  QLabel* LabBanque;
  QPushButton* cmdajt;
  QPushButton* cmdmod;
  QPushButton* cmdsup;
  QPushButton* cmdclose;

  void Cmdchr_Click();
  void cmdend_Click();
  void cmdajt_Click();
  void cmdmod_Click();
  void cmdsup_Click();
  void cmdclose_Click();
  void DataGrid1_HeadClick(const QString& champ);
  void DataGrid1_RowColChange();
  void DataGrid1_DblClick();

 protected:
  void closingWork() override;
  void onUnload() override;

 private:
  // totaux without its box: a failure goes to the caller.
  void stockerTotaux();
  void ouvrirListe(const das::Requete& r);
  void afficherDeclaration();
  platform::Recordset& lignes() const;
  // Takes the window's lines back into rs_lndas when another window opened it
  // on other lines meanwhile; false when the command must stop (it was aimed
  // at a selected line, which was not one of this declaration's).
  bool reprendre(bool surLaLigne);
  platform::OwnRows propres_;

  das::Declaration decl_;
  int position_ = 0;  // the line current at the last row change (1-based)
};
