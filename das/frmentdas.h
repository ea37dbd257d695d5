#pragma once
// "Entête DAS": the DAS header window, a child of the main window opened by
// "Traitement des DAS". Its grid lists every header of `rs_EntDas`; the
// current row of `rs_EntDas` is the selected header on which every command
// of the window acts. It creates, changes and deletes headers, opens the
// lines of the selected one (modal from its button, without waiting from a
// double-click) and prints the disc cover; the export and the two other
// print-outs are reached through das/entete_actions.h.
//
// What the other DAS windows read of it: the declaration whose lines were
// opened last (ent_emp, ent_annee, typeDas), the selected header
// (enteteSelectionne), and the state of "Figer le Chemin d'Exportation".
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

#include "das/entete_das.h"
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
class MaskEdBox;
}  // namespace platform

class frmentdas : public platform::Form {
  Q_OBJECT
 public:
  explicit frmentdas(QWidget* parent = nullptr);
  ~frmentdas() override;

  // The declaration whose lines were opened last (employer, year, number).
  QString ent_emp;
  int16_t ent_annee = 0;
  int16_t typeDas = 0;

  // The selected header (current row of rs_EntDas); none when there is none.
  std::optional<das::EnteteDas> enteteSelectionne() const;
  // "Figer le Chemin d'Exportation" ticked.
  bool cheminFige() const;

  // The menu's preparation: fills the employer and year lists from rs_emp
  // and rs_annee (both left on their last row), and disables "Saisie et
  // Modification Lignes" when there is no header.
  void remplirListes();
  // Shows the computed totals of the selected header in the two locked boxes
  // (empty when never computed, "0" when there is no header), in the form of
  // the moment: at load, at a selection, or in their default text form after
  // the lines window has computed them. The declared totals are the grid's.
  enum class FormatTotaux { Chargement, Selection, ParDefaut };
  void afficherTotaux(FormatTotaux format);

  // Frame1: the fields of a new header.
  QGroupBox* Frame1;
  QComboBox* cmbemp;
  QComboBox* cmbannee;
  platform::AmountBox* sumEdit;
  platform::MaskEdBox* total_salEdit;
  QCheckBox* cmplCheck;
  QPushButton* cmdajt;
  QPushButton* Command1;  // "&Fermer"
  // Frame2: the list of headers.
  QGroupBox* Frame2;
  platform::DataGrid* DataGrid1;
  QLabel* Label6;
  // Frame4: the totals computed on the lines of the selected header.
  QLineEdit* calcsumEdit;
  QLineEdit* calcsalEdit;
  // Frame5: the commands on the selected header.
  QGroupBox* Frame5;
  QPushButton* cmddetail;
  QPushButton* cmdmod;
  QPushButton* cmdexpor;
  QCheckBox* chkChemin;
  QPushButton* cmdDelete;
  QPushButton* Cmdprint;
  QPushButton* CmdPrintLn;
  QPushButton* CmdCD;

  // The preview of the last disc cover shown.
  QPointer<QWidget> apercuJaquette;

  // The handlers, as the buttons run them.
  void cmdajt_Click();
  void cmdDelete_Click();
  void cmddetail_Click();
  void cmdmod_Click();
  void CmdCD_Click();
  void DataGrid1_DblClick();
  void DataGrid1_RowColChange();

 protected:
  void onUnload() override;

 private:
  void sumEdit_LostFocus();
  // Publishes the selected header as the declaration of the lines and opens
  // the lines window, modal or not.
  void ouvrirLignes(bool modal);
  void lierGrille();
};
