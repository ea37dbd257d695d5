#pragma once
// The CI header window "Déclaration arrêt de chantier(s)": a child of the
// main window over the shared rs_EntCi. Its entry frame adds a header after
// Verif_entete; its commands act on the header selected in the grid: open
// its lines (frmlnCi), change it (frm_mod_entci), delete it while it has no
// line, and export it to the CI file. The menu item "Traitement CI" stays
// disabled while it is open.
#include <QString>

#include "ci/header_checks.h"
#include "platform/form.h"

class QCheckBox;
class frm_mod_entci;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class AmountBox;
class DataGrid;
class MaskEdBox;
class Recordset;
}  // namespace platform

class FrmEntCi : public platform::Form {
  Q_OBJECT
 public:
  explicit FrmEntCi(QWidget* parent = nullptr);
  ~FrmEntCi() override;

  // The reference (as stored) of the header whose lines were opened last.
  QString TmpIdentifiant;
  // The checks of the header typed in the entry frame; a refusal has been
  // shown and the focus moved.
  bool Verif_entete();
  // What the entry frame holds.
  ci::SaisieEntete saisie() const;
  // The two boxes under the list show the current header's computed totals.
  void afficherTotaux();

  QGroupBox* FrameSaisie;
  QComboBox* cmbemp;
  platform::MaskEdBox* MskDateArret;
  platform::MaskEdBox* MskDateReprise;
  platform::MaskEdBox* total_salEdit;
  QComboBox* CmbHS;
  platform::MaskEdBox* MskReference;
  platform::AmountBox* sumEdit;
  platform::AmountBox* SS26;
  platform::AmountBox* SS1221;
  platform::AmountBox* SS0375;
  QComboBox* CmbBnq;
  QLabel* LibBnq;
  platform::MaskEdBox* MskAgbnq;
  QLineEdit* txtAgBnq;
  platform::MaskEdBox* MskNCompteBnq;
  QLineEdit* TxtTelephone;
  QPushButton* cmdajt;
  QPushButton* Command1;

  platform::DataGrid* DataGrid1;
  QLineEdit* calcsumEdit;
  QLineEdit* calcsalEdit;

  QGroupBox* FrameCommandes;
  QPushButton* cmddetail;
  QPushButton* cmdmod;
  QPushButton* cmdDelete;
  QPushButton* cmdexpor;
  QCheckBox* chkChemin;

 protected:
  void onUnload() override;

 private:
  void cmbemp_Click();
  void CmbBnq_Click();
  void cmdajt_Click();
  void cmdDelete_Click();
  void OuvrirLignes(bool modal);
  void cmdmod_Click();
  // Fills the header modification window from the current header, which it holds.
  static void remplirModification(frm_mod_entci* f, platform::Recordset& rs);
  void cmdexpor_Click();
  void AppliquerColonnes();
  void ViderSaisie();
};
