/*
 * Builds and drives the DAS line window shared by the entry and the modification forms. It is laid
 * out in twips from the settings r_, which give its names, captions, sizes and kind. The duration
 * goes through a component created by name and called by method name. saisie reads the salary,
 * movement, date and motif into a SaisieLigne; the caller's verdicts come back through
 * montrerRefus, and its questions through demander. The calendar frame sits past the window's
 * right edge, and Command1 widens the window to show it.
 */
#include "das/fenetre_ligne.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "common/main1.h"
#include "platform/component.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace das {

namespace {
// This is the date box's text when nothing is typed: the ##/##/#### mask shown with its prompt
// character '_'.
const QString kDateVide = QStringLiteral("__/__/____");
// The calendar frame opens beside Frame1 and widens the window by this much:
// room for the calendar's short day names at the interface font.
constexpr int kLargeurCalendrier = 4590;
}  // namespace

FenetreLigneDas::FenetreLigneDas(QWidget* parent, const ReglagesFenetreLigne& r) : platform::Form(parent), r_(r) {
  setObjectName(r_.nom);
  setWindowTitle(r_.titre);

  // Frame1 spans the window's width less 60 twips on each side.
  Frame1 = placer(new QGroupBox(this), QStringLiteral("Frame1"), 60, r_.cadreHaut, r_.largeur - 120, r_.cadreHauteur);
  etiquetteNom = placer(new QLabel(Frame1), r_.nomEtiquetteNom, 120, 210, 3240, 255);
  Lab_date_naiss = placer(new QLabel(Frame1), QStringLiteral("Lab_date_naiss"), 3480, 210, 1560, 255);
  etiquettePrenom = placer(new QLabel(Frame1), r_.nomEtiquettePrenom, 120, 465, 3240, 255);

  placer(new QLabel(r_.legendeSalaire, Frame1), QStringLiteral("Label2"), 120, 780, 1380, 255);
  sal_annueledit = placer(new platform::AmountBox(Frame1), QStringLiteral("sal_annueledit"), 1560, 735, 1800, 315);
  sal_annueledit->setMaxLength(r_.longueurSalaire);
  sal_annueledit->setDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
  sal_annueledit->setToolTip(QStringLiteral("saisissez une valeur numérique pour le salaire annuel"));

  placer(new QLabel(r_.legendeDuree, Frame1), QStringLiteral("Label6"), 120, 1215, 1440, 255);
  nbj_travailctrl = platform::createComponentOrThrow(QStringLiteral("Spanwick.UserControl1"), Frame1);
  nbj_travailctrl->setObjectName(QStringLiteral("nbj_travailctrl"));
  nbj_travailctrl->move(platform::twipsToPixels(1560), platform::twipsToPixels(1080));

  // The movement: in its own frame in the entry window, in Frame1 in the other.
  QWidget* mouvement = Frame1;
  // Coordinates are relative to the parent: 120,1800 inside Frame1, or 120,150 inside Frame3 for
  // the entry window.
  int gaucheOptions = 120, hautOptions = 1800;
  Frame3 = nullptr;
  if (r_.genre == FenetreLigne::Saisie) {
    Frame3 = placer(new QGroupBox(Frame1), QStringLiteral("Frame3"), 60, 1695, 2280, 480);
    mouvement = Frame3;
    gaucheOptions = 120;
    hautOptions = 150;
  }
  EOption = placer(new QRadioButton(QStringLiteral("Entrée"), mouvement), QStringLiteral("EOption"), gaucheOptions,
                   hautOptions, 1000, 285);
  // SOption sits 1080 twips right of EOption, 80 past EOption's 1000-wide box.
  SOption = placer(new QRadioButton(QStringLiteral("Sortie"), mouvement), QStringLiteral("SOption"),
                   gaucheOptions + 1080, hautOptions, 1000, 285);

  placer(new QLabel(QStringLiteral("Date :"), Frame1), r_.nomEtiquetteDate, 2460, 1815, 600, 255);
  dateBox = placer(new platform::MaskEdBox(Frame1), r_.nomDate, 3120, 1770, 1320, 315);
  dateBox->setMask(QStringLiteral("##/##/####"));
  dateBox->setPromptChar(QLatin1Char('_'));
  dateBox->setMaxLength(10);

  placer(new QLabel(QStringLiteral("Motif :"), Frame1), QStringLiteral("Label5"), 120, 2265, 720, 255);
  CmbMotif = placer(new QComboBox(Frame1), QStringLiteral("CmbMotif"), 900, 2220, 2100, 315);
  CmbMotif->addItems({QStringLiteral("Prime"), QStringLiteral("Rappel"), QStringLiteral("Bénéfice"),
                      QStringLiteral("Solde Tout Compte")});
  // No motif is selected, and the list stays disabled until a verdict with activerMotif turns it
  // on in montrerRefus.
  CmbMotif->setCurrentIndex(-1);
  CmbMotif->setEnabled(false);
  Command1 = placer(new QPushButton(r_.legendeCalendrier, Frame1), QStringLiteral("Command1"), 3120, 2205, 1320, 345);

  // The frame is placed at x = r_.largeur, just past the window's right edge, so it lies outside
  // the window until Command1 widens it by kLargeurCalendrier.
  frmcal = placer(new QGroupBox(QStringLiteral("Calendrier"), this), QStringLiteral("frmcal"), r_.largeur, 60,
                  kLargeurCalendrier - 120, 3000);
  calendrier = new QCalendarWidget(frmcal);
  calendrier->setObjectName(r_.nomCalendrier);
  // The calendar is inset 90 twips from the frame's left and 285 from its top, below the caption.
  // It leaves 210 on the right (frame kLargeurCalendrier-120 wide, calendar
  // kLargeurCalendrier-420) and 90 below (285 + 2625 inside 3000).
  calendrier->setGeometry(platform::twipsToPixels(90), platform::twipsToPixels(285),
                          platform::twipsToPixels(kLargeurCalendrier - 420), platform::twipsToPixels(2625));
  calendrier->setGridVisible(true);
  frmcal->hide();

  // The buttons sit 60 twips under Frame1. cmdok ends at largeur-1560, 60 left of cmdanul, which
  // ends 240 from the right edge.
  const int basBoutons = r_.cadreHaut + r_.cadreHauteur + 60;
  cmdok = placer(new QPushButton(r_.texteOk, this), QStringLiteral("cmdok"), r_.largeur - 2820, basBoutons, 1260, 375);
  cmdok->setToolTip(r_.bulleOk);
  cmdanul = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdanul"), r_.largeur - 1500,
                   basBoutons, 1260, 375);
  cmdanul->setToolTip(r_.bulleAnnuler);

  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { Command1_Click(); }));
  connect(calendrier, &QCalendarWidget::clicked, this, platform::callback([this] { calendrier_Click(); }));
  registres::surPerteFocus(dateBox, [this] { date_LostFocus(); });
  // The salary text is selected when the box takes focus, so typing replaces it.
  registres::surPriseFocus(sal_annueledit, [this] { sal_annueledit->selectAll(); });

  setFixedBorder();
  setSizeTwips(r_.largeur, r_.hauteur);
  Centrer_Feuille(this);
}

int32_t FenetreLigneDas::duree() { return platform::callComponent(nbj_travailctrl, "duree").toInt(); }
QString FenetreLigneDas::getunit() { return platform::callComponent(nbj_travailctrl, "getunit").toString(); }
void FenetreLigneDas::initDuree() { platform::callComponent(nbj_travailctrl, "init"); }
// The duration and unit are passed to the component's setduree method by name, as one argument
// list.
void FenetreLigneDas::setduree(int32_t d, const QString& unit) {
  platform::callComponent(nbj_travailctrl, "setduree", {d, unit});
}

Duree FenetreLigneDas::lireDuree() {
  // duree decides the unit (months with extra days come back as days).
  Duree d;
  d.D = duree();
  d.U = getunit();
  return d;
}

void FenetreLigneDas::choisirMouvement(Mouvement m) {
  // Both options may be cleared: exclusivity is lifted for the change.
  EOption->setAutoExclusive(false);
  SOption->setAutoExclusive(false);
  EOption->setChecked(m == Mouvement::Entree);
  SOption->setChecked(m == Mouvement::Sortie);
  // Exclusivity is restored afterwards, so the clerk's clicks still leave at most one option
  // checked.
  EOption->setAutoExclusive(true);
  SOption->setAutoExclusive(true);
}

// Aucun is returned when neither option is checked, as after choisirMouvement(Aucun).
Mouvement FenetreLigneDas::mouvement() const {
  if (EOption->isChecked()) return Mouvement::Entree;
  if (SOption->isChecked()) return Mouvement::Sortie;
  return Mouvement::Aucun;
}

void FenetreLigneDas::Command1_Click() {
  // Each click toggles the frame. Showing it widens the window by kLargeurCalendrier; hiding it
  // brings the window back to r_.largeur.
  const bool montrer = frmcal->isHidden();
  frmcal->setVisible(montrer);
  // The fixed border holds the window at its size: released for the change.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setSizeTwips(r_.largeur + (montrer ? kLargeurCalendrier : 0), r_.hauteur);
}

// The picked date is written into the masked box in vb::FormatDate's form.
void FenetreLigneDas::calendrier_Click() { dateBox->setText(vb::FormatDate(calendrier->selectedDate())); }

void FenetreLigneDas::date_LostFocus() {
  const QString t = dateBox->Text();
  // An untouched mask counts as no date and is not checked.
  if (t == kDateVide) return;
  // A readable date also moves the calendar to it. Otherwise the warning is shown and focus is
  // given back to the box.
  if (const auto d = vb::parseDate(t)) {
    calendrier->setSelectedDate(*d);
    return;
  }
  Avertir(QStringLiteral("Veuillez saisir une date correcte SVP"));
  registres::rendreFocus(dateBox);
}

SaisieLigne FenetreLigneDas::saisie() const {
  SaisieLigne s;
  s.salaire = sal_annueledit->text();
  s.mouvement = mouvement();
  s.date = dateBox->Text();
  s.motifActif = CmbMotif->isEnabled();
  // An index of -1 (no motif chosen) gives an empty motif rather than whatever text the list
  // shows.
  s.motif = CmbMotif->currentIndex() >= 0 ? CmbMotif->currentText() : QString();
  return s;
}

void FenetreLigneDas::montrerRefus(const Verdict& v) {
  // An empty message means no refusal, so nothing is shown, enabled or focused.
  if (v.message.isEmpty()) return;
  platform::MsgBox(v.message, platform::Buttons::Ok, v.icone, common::AppTitle);
  // The motif list is enabled before it is focused, since a disabled widget cannot take the focus.
  if (v.activerMotif) CmbMotif->setEnabled(true);
  if (v.focus == Focus::Salaire) sal_annueledit->setFocus();
  if (v.focus == Focus::Motif) CmbMotif->setFocus();
}

bool FenetreLigneDas::demander(const platform::MessageRequest& r) {
  // Only a Yes answer counts as agreement; any other answer gives false.
  return platform::ui().message(r) == platform::Answer::Yes;
}

}  // namespace das
