#pragma once
// The window frame of the three validators (DAS, DAC, CI).
//
// Promises: one layout for all three, named as the fund's windows name their
// controls: the upper frame with "Extraire Fichier" (CmdExtFichier) and the
// header labels, the tabs SSTab1 (rejections: ListeErrRejet with the hidden
// column lists ListeO, ListeN, ListeNP, ListeE and CmdImprimer; corrected
// anomalies: ListeErrOK, ListeOok ... and CmdImprimerOK), the bottom frame
// with the totals and the two red message labels, and "Fermer" (cmdexit).
// A validator gives its settings (names, captions, header labels, print
// titles) and its format; the frame runs it (validation_frame.h), shows the
// run's boxes in order through the UI service, then its labels and lists.
// SSTab1 is disabled until a run reaches its summary, then stays enabled.
// The window disables its menu item while it is open.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "validation/finding_print.h"
#include "validation/validation_frame.h"

class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QTabWidget;

namespace validation {

class ModeleConstats;

struct ReglagesFenetre {
  QString nom;       // objectName of the window ("FrmDasValide")
  QString titre;     // caption
  QString itemMenu;  // the menu item disabled while the window is open ("wvalidate")
  QString ongletRejet;  // caption of the first tab ("Erreurs Rejet DAS")
  QString aide1;        // Label3
  QString aide2;        // Label5
  QString aide3;        // Label4 (empty: none)
  // Header labels, by objectName and caption, in display order; a value that
  // holds long texts gives its width (twips).
  struct Entete {
    QString nom;
    QString legende;
    int largeur = 0;
  };
  std::vector<Entete> entetes;
  // How many header labels each row takes, in order (empty: one row of up
  // to six, two rows beyond).
  std::vector<int> entetesParRangee;
  QString legendeTotal;   // LabelTot when a run starts
  QString legendeNombre;  // LabelTotNbSal when a run starts
  QString labelMessages;     // "LabDAS"
  QString labelComparaison;  // "LabDAS2"
  QString titreRejet;    // print title of the rejections
  QString titreCorrige;  // print title of the corrected anomalies
};

class FrmValidation : public platform::Form {
  Q_OBJECT
 public:
  FrmValidation(ReglagesFenetre reglages, QWidget* parent = nullptr);
  ~FrmValidation() override;

  // "Extraire Fichier": one run over the file chosen in the open dialog.
  void CmdExtFichier_Click();
  // The two print commands (the buttons print through the print dialog; the
  // preview and the PDF file stand beside each in CmdApercu/CmdPdf and
  // CmdApercuOK/CmdPdfOK, and in its context menu).
  void imprimer(Classe classe, Sortie sortie = Sortie::Imprimante);

  const Execution& derniereExecution() const { return execution_; }
  const ReglagesFenetre& reglages() const { return reglages_; }

  QPushButton* CmdExtFichier = nullptr;
  QPushButton* cmdexit = nullptr;
  QPushButton* CmdImprimer = nullptr;
  QPushButton* CmdImprimerOK = nullptr;
  QTabWidget* SSTab1 = nullptr;
  QListView* ListeErrRejet = nullptr;
  QListView* ListeErrOK = nullptr;
  QLabel* LabelTot = nullptr;
  QLabel* LabTotSalaires = nullptr;
  QLabel* LabelTotNbSal = nullptr;
  QLabel* LabTotSalaries = nullptr;
  QLabel* labelMessages = nullptr;     // LabDAS / LabDAC
  QLabel* labelComparaison = nullptr;  // LabDAS2 / LabDAC2

 protected:
  // The format of one run.
  virtual std::unique_ptr<FormatValidation> nouveauFormat() = 0;
  // What the window empties of its own when a run starts (before the dialog).
  virtual void viderAvantRun() {}
  // What the window shows of its own after a run.
  virtual void apresRun(const Execution&) {}
  // A third tab of the validator's own.
  void ajouterOnglet(QWidget* page, const QString& legende);
  // A label of the window by objectName (nullptr when it has none).
  QLabel* label(const QString& nom) const;
  void onUnload() override;

 private:
  // 10785 x 8565 twips, larger where the contents need it.
  void ajusterTaille();
  void montrer(const Execution& e);
  void vider();

  ReglagesFenetre reglages_;
  Execution execution_;
  std::vector<ModeleConstats*> modeles_;
};

// The help text over the corrected-anomaly tab of the DAS and DAC windows.
QString aideOngletModifications();
// A message label: red, bold, wrapped.
QLabel* labelRouge(QWidget* parent);
// Shows a label's caption the way the window writes it (line breaks kept).
void ecrireLabel(QLabel* label, const QString& texte);

}  // namespace validation
