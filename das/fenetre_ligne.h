#pragma once
// What the DAS line entry and modification windows share: the frame with the
// employee's labels, the salary box, the duration control (created by its
// class name when the window loads), the movement, the date box with its
// calendar, the reason list and the two buttons, with the rules of the date
// box and the calendar. Each window gives its names, captions and sizes as
// settings and adds its own part (the employee choice, the save).
#include <QPointer>
#include <QString>
#include <cstdint>

#include "das/frmlndas.h"
#include "das/ligne_checks.h"
#include "platform/form.h"

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class AmountBox;
class MaskEdBox;
}  // namespace platform

namespace das {

struct ReglagesFenetreLigne {
  QString nom;
  QString titre;
  int largeur = 0;  // twips
  int hauteur = 0;
  FenetreLigne genre = FenetreLigne::Saisie;
  // Frame1's place; the window's own part lies around it.
  int cadreHaut = 0;
  int cadreHauteur = 0;
  // Names and captions that differ between the two windows.
  QString nomEtiquetteNom, nomEtiquettePrenom;
  QString nomDate, nomEtiquetteDate, nomCalendrier;
  QString legendeSalaire, legendeDuree, legendeCalendrier;
  int longueurSalaire = 0;
  QString texteOk, bulleOk, bulleAnnuler;
};

class FenetreLigneDas : public platform::Form {
  Q_OBJECT
 public:
  QGroupBox* Frame1;
  QLabel* etiquetteNom;     // Lab_nom / LabNom
  QLabel* etiquettePrenom;  // lab_prenom / LabPrenom
  QLabel* Lab_date_naiss;
  platform::AmountBox* sal_annueledit;
  QWidget* nbj_travailctrl;
  QGroupBox* Frame3;  // the movement's frame (entry window only)
  QRadioButton* EOption;
  QRadioButton* SOption;
  platform::MaskEdBox* dateBox;  // Mskdate / mskdate
  QPushButton* Command1;
  QGroupBox* frmcal;
  QCalendarWidget* calendrier;  // Clend_naiss / clend_naiss
  QComboBox* CmbMotif;
  QPushButton* cmdok;
  QPushButton* cmdanul;

  // The duration control's operations, called by name.
  int32_t duree();
  QString getunit();
  void initDuree();
  void setduree(int32_t duree, const QString& unit);

  // The lines window whose declaration this window works on.
  void setLignes(frmlndas* lignes) { lignes_ = lignes; }
  frmlndas* lignes() const { return lignes_.data(); }

  // Chooses a movement, or none (both options cleared).
  void choisirMouvement(Mouvement m);
  Mouvement mouvement() const;

  // "Calendrier": shows the calendar beside the frame, or hides it.
  void Command1_Click();
  // A day picked in the calendar.
  void calendrier_Click();
  // Leaving the date box.
  void date_LostFocus();

 protected:
  FenetreLigneDas(QWidget* parent, const ReglagesFenetreLigne& r);

  // The values of the click that the two windows read alike.
  SaisieLigne saisie() const;
  // The duration read for the rules: the count, then the unit.
  Duree lireDuree();
  // Shows a refusal and does what comes with it (focus, reason list).
  void montrerRefus(const Verdict& v);
  // A question box answered through the UI service.
  static bool demander(const platform::MessageRequest& r);

  QPointer<frmlndas> lignes_;
  const ReglagesFenetreLigne r_;
};

}  // namespace das
