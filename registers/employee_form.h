#pragma once
// What the employee entry and modification windows share: the same controls
// under the same names, their masks, the reference lists (wilayas, the
// communes of the chosen wilaya, trades with their filter), the foreigner
// rule and the focus rules. Each window adds its caption, size, loading and
// save.
//
// Openers fill the controls directly (they are public, named as the windows
// name them) and use the helpers below for the lists.
#include <QString>

#include "platform/form.h"
#include "registers/employee_checks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace registres {
class TexteMultiligne;
}
namespace platform {
class ChoiceList;
class Connection;
class MaskEdBox;
class Recordset;
}  // namespace platform

class FicheSalarie : public platform::Form {
  Q_OBJECT
 public:
  // Every control of the window: identity, birth, family, contact, accounts.
  platform::MaskEdBox* num_salmask;
  platform::MaskEdBox* clemask;
  QPushButton* cmdok;
  QPushButton* cmdanul;
  QCheckBox* blancCheck;  // hidden, never read
  QLineEdit* NomEdit;     // "nomedit" in the modification window
  QLineEdit* PrenomEdit;  // "prenomedit" in the modification window
  platform::MaskEdBox* MskDate;
  QCheckBox* presumeCheck;
  QComboBox* sfedit;
  QComboBox* CmbSexe;
  QCheckBox* etrangerCheck;
  QComboBox* CmbNationalite;
  QComboBox* CmbWilaya;
  QComboBox* CmbCommune;
  platform::MaskEdBox* MskNumActeNaiss;
  QLineEdit* TxtFiltreFct;
  QComboBox* CmbFonction;
  // Chooses on a click, Enter or Space only: its getting the focus (it follows
  // the trade list in the tab order) leaves the trade chosen there as it is.
  platform::ChoiceList* List_Fonction;
  QLineEdit* PrenomPere;
  QLineEdit* NomMere;
  QLineEdit* PrenomMere;
  registres::TexteMultiligne* adredit;
  QLineEdit* villeEdit;
  QLineEdit* c_postalEdit;
  platform::MaskEdBox* MskNTel;
  QLineEdit* TxtPIN;
  platform::MaskEdBox* MskNin;
  QLineEdit* TxtEmail;
  QLineEdit* num_cpt_ccpedit;
  platform::MaskEdBox* num_cpt_bancedit;

  FenetreSalarie fenetreSalarie() const { return fenetre_; }

  // Reopens the shared rs_nat on the nationality names in code order, lists
  // them, selects the national entry and disables the list, as every opener
  // does. Returns false (list left empty) when Nationalite holds no row.
  bool ChargerNationalites(platform::Connection& cnx, platform::Recordset& rs_nat);
  // Selects the first trade entry, then the first whose code is `code`.
  void ChoisirFonction(const QString& code);
  // Selects the nationality of a stored code ("012" -> entry 11); no entry
  // for an empty code or one outside the list.
  void ChoisirNationalite(const QString& idNat);

  // The values the controls show, and the few the save gives back.
  EmployeeInput saisie() const;
  void reprendre(const EmployeeInput& apres);

  // The entry text of a wilaya or commune, of a trade.
  static QString entreeLieu(const QString& code, const QString& libelle);
  static QString entreeFonction(const QString& libelle, const QString& code);

  // The trade code of the last save's checks ("0000" before any).
  QString CodeFonction = QStringLiteral("0000");

 protected:
  FicheSalarie(FenetreSalarie fenetre, QWidget* parent);

  // Reference lists from the main window's shared recordsets.
  void RemplirWilayas();
  void RemplirFonctions();
  // The communes of the chosen wilaya (throws when they cannot be read).
  void RemplirCommunes();
  // Focus rules of one window: the number box's, and the extras of a window.
  virtual void numSalGotFocus();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // After a save: the focus the save asked for.
  void donnerFocus(const QString& controle);
  // The window's size (twips), wider when its frames need it to show every
  // caption whole at the window's font.
  void dimensionner(int largeur, int hauteur);

 private:
  void construire();
  void CmbWilaya_Click();
  void CmbCommune_Click();
  void TxtFiltreFct_Change();
  void List_Fonction_Click(int row);
  // The filter list in the left column under the trade list, down to the
  // frame's bottom: it covers nothing and nothing covers it.
  void placerListeFonctions();
  void etrangerCheck_Click();
  void MskDate_LostFocus();

  FenetreSalarie fenetre_;
  bool dateEnAlerte_ = false;
  bool premierAffichage_ = false;
  int largeurCadres_ = 0;                   // twips
  int gaucheListe_ = 0, largeurListe_ = 0;  // pixels, in the frame
};
