#pragma once
// The CI line modification window "Modifier Ligne CI", shown modally by the
// lines window's "Modifier" (or a double click on a line), which fills it
// from its current line. "Enregistrer" checks the line as the entry window
// does, and also keeps its stop date not before the site's, then rewrites
// the current line of Rs_LnCi and has the lines window recompute the totals.
#include "ci/ci_line_form.h"
#include "platform/database.h"

class frm_modif_lnCi : public FicheLigneCi {
  Q_OBJECT
 public:
  explicit frm_modif_lnCi(QWidget* parent = nullptr);

  // Holds the current line of rs, as shown (before the boxes are filled
  // from it): the save compares against it.
  void tenir(platform::Recordset& rs) { ligne_.hold(rs); }

 protected:
  void heuresQuittees() override;

 private:
  void cmdok_Click();
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
};
