#pragma once
// "Saisie des déclarations nominatives": creates the lines of the declaration
// of the lines window that opened it, one employee after another. The
// employee comes from the window's own list (">>") or from the picker
// ("Chercher ..."); lock boxes keep chosen values from one line to the next.
#include <QPointer>
#include <QString>
#include <memory>

#include "dac/dac_widgets.h"
#include "dac/declaration_dac.h"
#include "platform/form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class frmlndac;

namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

class frm_add_Lndac : public platform::Form {
  Q_OBJECT
 public:
  explicit frm_add_Lndac(QWidget* parent = nullptr);
  ~frm_add_Lndac() override;

  // Takes the declaration of the lines window (a copy) and lists its lines.
  void preparer(frmlndac* lignes);
  const dac::DeclarationDac& declaration() const { return decl_; }

  // The chosen employee's cpt_z; whether it came from the picker (unused).
  int cpt = 1;
  bool clicins = false;
  // The checks of the line typed; true when it may be written.
  bool Valider_Saisie();

  QGroupBox* FramSalarie;
  platform::DataGrid* DataGrid1;
  QGroupBox* Frame3;
  QPushButton* CmdAff;
  QPushButton* cmdins;
  QGroupBox* Frame1;
  QLabel* Lab_nom;
  QLabel* lab_prenom;
  QLabel* Lab_date_naiss;
  dac::ChampsLigne champs;
  QCheckBox* ChkDE;
  QCheckBox* ChkDA;
  QCheckBox* ChKDR;
  QCheckBox* ChKNbh;
  QCheckBox* ChkMth;
  QPushButton* cmdok;
  QPushButton* CmdInit;
  QGroupBox* FramDec;
  platform::DataGrid* DataGrid2;
  QGroupBox* Frame2;
  QPushButton* cmdanul;

 protected:
  void onUnload() override;

 private:
  void Charger_Salaries();
  void Charger_Lignes();
  void CmdAff_Click();
  void cmdins_Click();
  void cmdok_Click();
  void CmdInit_Click();
  void cmdanul_Click();
  void Vider_Champs();
  // Takes the employee, unless it already has a line in the declaration.
  bool choisir(const QString& num, int compteur, const QString& nom, const QString& prenom, const QVariant& naissance);

  dac::DeclarationDac decl_;
  QPointer<frmlndac> lignes_;
  std::unique_ptr<platform::Recordset> rsSalaries_;
  std::unique_ptr<platform::Recordset> rsLignes_;
  QString numChoisi_;
  dac::Verdict dernier_;  // the values of the last line checked
};
