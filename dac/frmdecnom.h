#pragma once
// "Entête Déclaration Nominative": the DAC headers of every employer and
// period. Adds a header (principal or complementary, numbered), changes its
// declared values (frm_mod_Dec_Nom), deletes a header without lines, opens
// the lines of the selected header (modal from the button, modeless from a
// double click) and exports it. The selected header is the current row of
// the shared rs_EntDac.
#include <QString>

#include "dac/declaration_dac.h"
#include "platform/form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class AmountBox;
class DataGrid;
}  // namespace platform

class frmDecNom : public platform::Form {
  Q_OBJECT
 public:
  explicit frmDecNom(QWidget* parent = nullptr);

  // The declaration whose lines were opened last (or the number just given
  // by "Ajouter Entête", or the header just exported).
  static inline QString ent_emp;
  static inline QString ent_Periode;
  static inline int TypeDac = 0;

  // Shows the computed values of the current header in the two locked boxes.
  void afficherCalculs();

  QComboBox* cmbemp;
  QLabel* lab_RS;
  platform::AmountBox* sumEdit;
  QComboBox* CmbPeriode;
  QLineEdit* total_salEdit;
  QCheckBox* cmplCheck;
  QPushButton* cmdajt;
  QPushButton* Command1;
  QGroupBox* Frame2;
  platform::DataGrid* DataGrid1;
  QLabel* Label6;
  QLineEdit* calcsumEdit;
  QLineEdit* calcsalEdit;
  QCheckBox* chkChemin;
  QGroupBox* Frame5;
  QPushButton* cmddetail;
  QPushButton* cmdmod;
  QPushButton* cmdexpor;
  QPushButton* cmdDelete;

 protected:
  void onUnload() override;

 private:
  void cmbemp_Click();
  void cmdajt_Click();
  void sumEdit_LostFocus();
  void cmdDelete_Click();
  void cmddetail_Click();
  void DataGrid1_DblClick();
  void cmdmod_Click();
  void cmdexpor_Click();
  // The selected header as a declaration (employer without blanks); false
  // when there is no current header.
  bool enteteCourant(dac::DeclarationDac* d, QString* employeurStocke = nullptr);
  void ouvrirLignes(dac::OrdreChamps ordre, bool modal);
  void activerCommandes(bool actives);
};
