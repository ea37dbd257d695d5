#pragma once
// The key generator window: computes, without recording anything, the key of
// a social-security or employer number, the key of a postal account number
// and whether a 20-digit RIP or RIB passes the remainder-97 test.
#include <QString>
#include <optional>

#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class MaskEdBox;
}

// What "Génerer" makes of the texts of the three boxes. A key box that does
// not hold digits only (trimmed) gives no key: its label keeps its text.
struct ClesGenerees {
  enum class Compte {
    NonNumerique,  // a position still shows its prompt, or a non-digit: warn
    NonSaisi,      // reads as 0 (the zeros of a reset): nothing to show
    Valide,
    Invalide,
  };
  std::optional<QString> cleSS;
  std::optional<QString> cleCCP;
  Compte compte = Compte::NonSaisi;
};
ClesGenerees GenererCles(const QString& numeroSS, const QString& numeroCCP, const QString& compteRipRib);

class FrmGenCle : public platform::Form {
  Q_OBJECT
 public:
  // A separate top-level window (owned by parent when one is given), shown
  // modeless where the windowing system puts new windows: it is not centred.
  // It starts from a reset.
  explicit FrmGenCle(QWidget* parent = nullptr);

 private:
  void CmdGen_Click();
  void CmdInit_Click();

  QLineEdit* TxtSS;
  QLabel* LabSS;
  QLineEdit* TxtCCP;
  QLabel* LabCCP;
  platform::MaskEdBox* wCptRIPRIB;
  QLabel* labRipRIB;
  QPushButton* CmdGen;
  QPushButton* CmdInit;
  QPushButton* CmdClose;
};
