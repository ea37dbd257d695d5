#pragma once
// "Transfert Lignes DAS": shows one employer's DAS lines of a campaign year
// and copies them into the principal declaration of another year
// (das_transfer.h).
#include <memory>

#include "platform/form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

class frmexpdas : public platform::Form {
  Q_OBJECT
 public:
  explicit frmexpdas(QWidget* parent = nullptr);
  ~frmexpdas() override;

  // Fills the employer and the two year lists from the shared recordsets.
  void remplirListes();

  QGroupBox* Frame1;
  QLabel* Label2;
  QComboBox* cmbemp;
  QLabel* Label1;
  QComboBox* cmbannee;
  QPushButton* CmdAfficher;
  QPushButton* cmdTransf;
  QComboBox* CmbAnneeDest;
  QPushButton* Command1;
  QGroupBox* Frame4;
  platform::DataGrid* DataGrid2;

 protected:
  void onUnload() override;

 private:
  void choixSource();
  void CmdAfficher_Click();
  void cmdTransf_Click();
  void Command1_Click();
  // "Annuler": the choices free again, the grid empty.
  void retourAuChoix();
  // The source list opened by "Afficher détail DAS", which the grid shows
  // and the transfer copies; none before it and after a successful transfer.
  std::unique_ptr<platform::Recordset> source_;
};
