#pragma once
// The CI line modification window "Modifier Ligne CI", shown modally by the
// lines window's "Modifier" (or a double click on a line), which fills it
// from its current line. "Enregistrer" checks the line as the entry window
// does, and also keeps its stop date not before the site's, then rewrites
// the current line of Rs_LnCi and has the lines window recompute the totals.
#include "ci/ci_line_form.h"

class frm_modif_lnCi : public FicheLigneCi {
  Q_OBJECT
 public:
  explicit frm_modif_lnCi(QWidget* parent = nullptr);

 protected:
  void heuresQuittees() override;

 private:
  void cmdok_Click();
};
