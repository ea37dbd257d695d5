/*
 * Works out the keys of a social-security and a postal number and checks a RIP or RIB account,
 * then shows the results in a small window. GenererCles does all the computing on plain strings
 * and never touches a widget. CmdGen_Click passes it the three box texts and copies each result to
 * its label. CmdInit_Click empties the boxes, and the constructor runs it once so the account box
 * starts at twenty zeros. Every position and size is given in twips and converted to pixels in one
 * helper.
 */
#include "app/frm_gen_cle.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/app_title.h"
#include "common/keys.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

ClesGenerees GenererCles(const QString& numeroSS, const QString& numeroCCP, const QString& compteRipRib) {
  ClesGenerees r;
  const QString ss = vb::Trim(numeroSS);
  // A text that is not all digits leaves cleSS empty, so CmdGen_Click keeps whatever LabSS showed
  // before.
  if (QueDesChiffres(ss)) r.cleSS = Cle_SS(ss);
  QString ccp = vb::Trim(numeroCCP);  // a copy: the box itself keeps its text
  if (QueDesChiffres(ccp)) r.cleCCP = Cle_CCP(ccp);

  const QString compte = vb::Trim(compteRipRib);
  // The tests run in order: non-digits first, then zero, and only then the remainder check. The
  // twenty zeros a reset puts in the box stop at the second test and give NonSaisi, so they are
  // never reported as an invalid account.
  if (!QueDesChiffres(compte))
    r.compte = ClesGenerees::Compte::NonNumerique;
  else if (vb::Val(compte) == 0)
    r.compte = ClesGenerees::Compte::NonSaisi;
  else
    // The same test for a RIP and a RIB: the first three characters are not read.
    r.compte = Reste_97(vb::Mid(compte, 4, 17)) == QStringLiteral("0") ? ClesGenerees::Compte::Valide
                                                                       : ClesGenerees::Compte::Invalide;
  return r;
}

namespace {

using platform::twipsToPixels;

// Gives a widget its object name and a twip geometry, and returns the same pointer with its own
// type so callers can keep setting it up.
template <typename W>
W* place(W* w, const QString& name, int left, int top, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
  return w;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width) {
  // Every label is 255 twips high; only its width varies.
  return place(new QLabel(text, parent), name, left, top, width, 255);
}

// A box to type a number in: light green.
QLineEdit* saisie(QWidget* parent, const QString& name, int left, int top) {
  auto* box = place(new QLineEdit(parent), name, left, top, 1695, 315);
  // At most ten characters can be typed in a key box.
  box->setMaxLength(10);
  QPalette p = box->palette();
  p.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xC0));
  box->setPalette(p);
  return box;
}

// A label that receives a result: bold, dark blue.
QLabel* resultat(QWidget* parent, const QString& name, int left, int top, int width) {
  // Starts with no text; CmdGen_Click fills it.
  auto* lab = label(parent, name, QString(), left, top, width);
  QFont f = lab->font();
  f.setBold(true);
  lab->setFont(f);
  QPalette p = lab->palette();
  p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
  lab->setPalette(p);
  return lab;
}

}  // namespace

FrmGenCle::FrmGenCle(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("FrmGenCle"));
  // Qt::Window makes the form its own top-level window even when it has a parent.
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("Générateur de clés"));
  setSizeTwips(5265, 2430);

  auto* cles = place(new QGroupBox(this), QStringLiteral("Frame1"), 120, 0, 5025, 1035);
  label(cles, QStringLiteral("Label1"), QStringLiteral("SS :"), 120, 285, 690);
  TxtSS = saisie(cles, QStringLiteral("TxtSS"), 840, 240);
  label(cles, QStringLiteral("Label3"), QStringLiteral("Clé:"), 2760, 285, 495);
  LabSS = resultat(cles, QStringLiteral("LabSS"), 3300, 285, 1455);
  label(cles, QStringLiteral("Label2"), QStringLiteral("CCP :"), 120, 645, 690);
  TxtCCP = saisie(cles, QStringLiteral("TxtCCP"), 840, 600);
  label(cles, QStringLiteral("Label4"), QStringLiteral("Clé:"), 2760, 645, 495);
  LabCCP = resultat(cles, QStringLiteral("LabCCP"), 3300, 645, 1455);

  // Frame2's top of 1035 equals Frame1's top of 0 plus its height of 1035, so the two frames touch
  // without a gap.
  auto* compte = place(new QGroupBox(this), QStringLiteral("Frame2"), 120, 1035, 5025, 615);
  label(compte, QStringLiteral("Label5"), QStringLiteral("RIP/RIB :"), 120, 255, 855);
  wCptRIPRIB = place(new platform::MaskEdBox(compte), QStringLiteral("wCptRIPRIB"), 990, 210, 2610, 315);
  wCptRIPRIB->setMaxLength(20);
  // Twenty '#' positions match setMaxLength(20) and the twenty zeros of the reset. A position left
  // at the '_' prompt is not a digit, which gives NonNumerique.
  wCptRIPRIB->setMask(QStringLiteral("####################"));
  wCptRIPRIB->setPromptChar(QLatin1Char('_'));
  labRipRIB = resultat(compte, QStringLiteral("labRipRIB"), 3720, 255, 1215);

  // The three buttons are 1575 twips wide and start at 120, 1845 and 3570, with 150 twips between
  // them. The last ends at 5145, the right edge of both frames (120 + 5025).
  CmdGen = place(new QPushButton(QStringLiteral("Génerer"), this), QStringLiteral("CmdGen"), 120, 1740, 1575, 375);
  CmdInit =
      place(new QPushButton(QStringLiteral("Réinitialiser"), this), QStringLiteral("CmdInit"), 1845, 1740, 1575, 375);
  CmdClose = place(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("CmdClose"), 3570, 1740, 1575, 375);

  connect(CmdGen, &QPushButton::clicked, this, platform::callback([this] { CmdGen_Click(); }));
  connect(CmdInit, &QPushButton::clicked, this, platform::callback([this] { CmdInit_Click(); }));
  connect(CmdClose, &QPushButton::clicked, this, platform::callback([this] { unload(); }));

  // Done last, once every box it clears exists.
  CmdInit_Click();
}

void FrmGenCle::CmdInit_Click() {
  TxtSS->clear();
  TxtCCP->clear();
  LabCCP->clear();
  LabSS->clear();
  wCptRIPRIB->setText(QStringLiteral("00000000000000000000"));
  // labRipRIB keeps the result of the last test.
}

void FrmGenCle::CmdGen_Click() {
  // On a second click with one box changed, a key whose box now holds non-digits keeps its label
  // from the earlier click.
  const ClesGenerees r = GenererCles(TxtSS->text(), TxtCCP->text(), wCptRIPRIB->Text());
  // The keys show even when the account then warns.
  if (r.cleSS) LabSS->setText(*r.cleSS);
  if (r.cleCCP) LabCCP->setText(*r.cleCCP);
  switch (r.compte) {
    case ClesGenerees::Compte::NonNumerique:
      // Only a warning: labRipRIB keeps its previous "Vrai" or "Faux", and the keys already shown
      // stay.
      platform::MsgBox(QStringLiteral("Compte RIB ou RIP non numérique "), platform::Buttons::Ok,
                       platform::Icon::Warning, common::AppTitle);
      break;
    case ClesGenerees::Compte::NonSaisi:
      // The account was left at zero, so there is no message and labRipRIB is left unchanged.
      break;
    case ClesGenerees::Compte::Valide:
      labRipRIB->setText(QStringLiteral("Vrai"));
      break;
    case ClesGenerees::Compte::Invalide:
      labRipRIB->setText(QStringLiteral("Faux"));
      break;
  }
}
