/*
 * Holds the run-wide values the windows share and the routines built on them. Init_Separateur
 * fills SepDecimal and SepAutre from the locale, and Bornes_Periode fills DebutPeriode and
 * FinPeriode from a period code. Centrer_Feuille measures the MDI area, or else the main window,
 * in twips and places a form through Centrer_Calcul. The error and warning boxes all carry the
 * application title.
 */
#include "common/main1.h"

#include <QMainWindow>
#include <QMdiArea>

#include "platform/form.h"
#include "platform/rule_write.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

QMainWindow* FeuillePrincipale = nullptr;
QString SepDecimal;
QString SepAutre;
QString DebutPeriode;
QString FinPeriode;
QString AncienNumSS;
QString AncienneCleSS;

QMdiArea* ZoneMdi() {
  // Before the main window is set, or when its central widget is not a QMdiArea (qobject_cast then
  // yields nullptr), there is no document area.
  if (!FeuillePrincipale) return nullptr;
  return qobject_cast<QMdiArea*>(FeuillePrincipale->centralWidget());
}

void Centrer_Calcul(int largeurZone, int hauteurZone, int largeur, int hauteur, bool enfantMdi, int& gauche,
                    int& haut) {
  // Single-precision arithmetic, as the rule was first written.
  gauche = int((float(largeurZone) - float(largeur)) / 2.0f);
  haut = int((float(hauteurZone) - float(hauteur)) / 2.0f);
  if (!enfantMdi) haut += 1015;
}

void Centrer_Feuille(platform::Form* feuille) {
  if (!feuille) return;
  int largeurZone = 0, hauteurZone = 0;
  if (QMdiArea* zone = ZoneMdi()) {
    largeurZone = platform::pixelsToTwips(zone->viewport()->width());
    hauteurZone = platform::pixelsToTwips(zone->viewport()->height());
  } else if (FeuillePrincipale) {
    largeurZone = platform::pixelsToTwips(FeuillePrincipale->width());
    hauteurZone = platform::pixelsToTwips(FeuillePrincipale->height());
  }
  int gauche = 0, haut = 0;
  Centrer_Calcul(largeurZone, hauteurZone, feuille->widthTwips(), feuille->heightTwips(), feuille->isMdiChild(), gauche,
                 haut);
  feuille->moveTwips(gauche, haut);
}

void Affiche_Erreur(const QString& description) {
  // What another copy did (its lock, a row it changed or deleted) is a warning.
  platform::MsgBox(description, platform::Buttons::Ok, platform::failureIcon(description), common::AppTitle);
}

void Avertir(const QString& texte) {
  platform::MsgBox(texte, platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
}

void Affiche_Erreur(const std::exception& erreur) {
  if (const auto* regle = dynamic_cast<const platform::RuleRefusal*>(&erreur)) {
    platform::MsgBox(regle->description(), platform::Buttons::Ok, regle->icon(), common::AppTitle);
    return;
  }
  // Any other exception becomes text through platform::describe and goes to the text overload,
  // whose icon failureIcon picks from that text.
  Affiche_Erreur(platform::describe(erreur));
}

void Bornes_Periode(const QString& code) {
  struct Ligne {
    const char* fin;
    const char* debut;
    const char* dernier;
  };
  static const Ligne table[] = {
      {"01", "01/01/", "31/01/"}, {"02", "01/02/", "29/02/"}, {"03", "01/03/", "31/03/"}, {"T1", "01/01/", "31/03/"},
      {"04", "01/04/", "30/04/"}, {"05", "01/05/", "31/05/"}, {"06", "01/06/", "30/06/"}, {"T2", "01/04/", "30/06/"},
      {"07", "01/07/", "31/07/"}, {"08", "01/08/", "31/08/"}, {"09", "01/09/", "30/09/"}, {"T3", "01/07/", "30/09/"},
      {"10", "01/10/", "31/10/"}, {"11", "01/11/", "30/11/"}, {"12", "01/12/", "31/12/"}, {"T4", "01/10/", "31/12/"},
  };
  // The year is the first four characters and the period the last two: "2024T1" gives 01/01/2024
  // to 31/03/2024.
  const QString fin = code.right(2);
  const QString annee = code.left(4);
  for (const auto& l : table) {
    if (fin != QLatin1String(l.fin)) continue;
    DebutPeriode = QLatin1String(l.debut) + annee;
    FinPeriode = QLatin1String(l.dernier) + annee;
    // The table ends February on the 29th; when IsDate refuses that date, as for "202302", the end
    // becomes 28/02/2023.
    if (fin == QLatin1String("02") && !platform::vb::IsDate(FinPeriode)) FinPeriode = QStringLiteral("28/02/") + annee;
    return;
  }
}

void Init_Separateur() {
  // The "." and "," pair is set before the locale is read, so both values are filled whichever
  // separator is found.
  SepDecimal = QStringLiteral(".");
  SepAutre = QStringLiteral(",");
  // The user's locale as the environment gives it now; every later reading
  // and writing of a number follows it. "25.23" reads as a number only
  // where "." is the decimal separator.
  platform::vb::readSystemDecimalSeparator();
  if (platform::vb::decimalSeparator() != QLatin1Char('.')) {
    SepDecimal = QStringLiteral(",");
    SepAutre = QStringLiteral(".");
  }
}
