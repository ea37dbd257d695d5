#pragma once
// "Modifier ligne déclaration": changes the movement, date, amount and
// duration of one DAC line, in two steps ("Modifier", then "Enregistrer"
// after a confirmation and the line checks; "Annuler" puts the values back).
// The window writes the line it was filled from.
#include <QString>
#include <optional>

#include "dac/dac_widgets.h"
#include "dac/lignes_dac.h"
#include "platform/database.h"
#include "platform/form.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class Recordset;
}

class frm_modif_lndac : public platform::Form {
  Q_OBJECT
 public:
  explicit frm_modif_lndac(QWidget* parent = nullptr);

  // Fills the fields from the current row of the lines' list, read again (see
  // Form::loadStep).
  void remplir(const dac::DeclarationDac& declaration, platform::Recordset& ligne, const QString& nom,
               const QString& prenom);
  bool Valider_Saisie();

  QLabel* LabNom;
  QLabel* LabPrenom;
  QGroupBox* Frame1;
  dac::ChampsLigne champs;
  QPushButton* cmdok;
  QPushButton* cmdanul;

 private:
  void cmdok_Click();
  void cmdanul_Click();
  void verrouiller();

  dac::CleLigne cle_;
  dac::Verdict dernier_;
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
  // Remembered by "Modifier" for "Annuler".
  struct Memoire {
    std::optional<double> assiette;
    QString assietteTexte;
    QString duree;
    QString unite;
    QString date;
    QString mouvement;
  } memoire_;
};
