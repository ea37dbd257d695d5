/*
 * Builds and reads back the five fields of a DAC line, lays out grid columns, selects a box's text
 * on focus, asks Yes/No questions and turns bound values into text. construireChamps creates the
 * widgets that lireSaisie later reads by combo index and text, so the item order given to each
 * combo fixes the enums lireSaisie returns. dessinerColonnes reapplies its layout each time the
 * grid's model is reset.
 */
#include "dac/dac_widgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "common/app_title.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace dac {

ChampsLigne construireChamps(QWidget* cadre, const DispositionChamps& d) {
  ChampsLigne c;
  // Each row sits pas below the previous one: with the defaults (haut 240, pas 420) the fields
  // start at 240, 660, 1080, 1500 and 1920, and each label sits 30 lower and 60 shorter than its
  // field.
  int y = d.haut;
  auto rangee = [&](const char* nom, const QString& etiquette, auto* champ, const char* nomChamp) {
    placer(new QLabel(etiquette, cadre), QString::fromLatin1(nom), d.gaucheEtiquette, y + 30, d.largeurEtiquette, 255);
    placer(champ, QString::fromLatin1(nomChamp), d.gaucheChamp, y, d.largeurChamp, 315);
    y += d.pas;
    return champ;
  };
  c.CmbES = rangee("LabES", QStringLiteral("Type Mouvement :"), new QComboBox(cadre), "CmbES");
  c.CmbES->addItems({QStringLiteral("Entree"), QStringLiteral("Sortie")});
  c.CmbES->setCurrentIndex(-1);
  c.MskDateES =
      rangee("LabDateES", QStringLiteral("Date Entrée/Sortie :"), new platform::MaskEdBox(cadre), "MskDateES");
  c.MskDateES->setMask(QStringLiteral("##/##/####"));
  c.MskDateES->setPromptChar(QLatin1Char('_'));
  c.MskDateES->setText(kDateVide);
  c.TxtAssiette = rangee("LabAssiette", QStringLiteral("Assiette déclarée :"), new QLineEdit(cadre), "TxtAssiette");
  c.CmbDT = rangee("LabDT", QStringLiteral("Type Durée travaillé :"), new QComboBox(cadre), "CmbDT");
  c.CmbDT->addItems({QStringLiteral("Jours"), QStringLiteral("Heures")});
  c.CmbDT->setCurrentIndex(-1);
  c.TxtNbJT = rangee("LabNbJT", QStringLiteral("Durée travaillé :"), new QLineEdit(cadre), "TxtNbJT");
  return c;
}

SaisieLigne lireSaisie(const ChampsLigne& c, const QString& numSalarie, const QString& periode) {
  SaisieLigne s;
  // The indexes follow the items added in construireChamps: -1 (nothing chosen) gives Aucun, 1
  // gives the second item and any other index the first; the unit below follows the same pattern.
  s.mouvement = c.CmbES->currentIndex() < 0    ? Mouvement::Aucun
                : c.CmbES->currentIndex() == 1 ? Mouvement::Sortie
                                               : Mouvement::Entree;
  s.date = c.MskDateES->Text();
  s.unite = c.CmbDT->currentIndex() < 0    ? UniteDuree::Aucune
            : c.CmbDT->currentIndex() == 1 ? UniteDuree::Heures
                                           : UniteDuree::Jours;
  s.duree = c.TxtNbJT->text();
  s.assiette = c.TxtAssiette->text();
  s.numSalarie = numSalarie;
  s.periode = periode;
  return s;
}

void dessinerColonnes(platform::DataGrid* grille, const QVector<Colonne>& colonnes) {
  // Captures the columns by value so the layout can be reapplied after this call returns; a named
  // field absent from the recordset is skipped and takes no position.
  auto appliquer = [grille, colonnes] {
    platform::Recordset* rs = grille->dataSource();
    if (!rs || !rs->isOpen()) return;
    QHeaderView* entete = grille->horizontalHeader();
    QVector<bool> montre(rs->fieldNames().size(), false);
    int place = 0;
    for (const Colonne& c : colonnes) {
      const int i = rs->fieldIndex(QString::fromLatin1(c.champ));
      if (i < 0) continue;
      montre[i] = true;
      grille->setColumnCaption(i, QString::fromUtf8(c.titre));
      if (c.format) grille->setColumnFormat(i, QString::fromLatin1(c.format));
      // Moves the field to the next visual slot, so the shown order is the order of colonnes, not
      // of the recordset.
      entete->moveSection(entete->visualIndex(i), place++);
    }
    // Every field not matched above is hidden.
    for (int i = 0; i < montre.size(); ++i) grille->setColumnVisible(i, montre[i]);
  };
  // The connection reapplies the layout on every model reset; the direct call covers the recordset
  // already bound, and returns early if none is open.
  QObject::connect(grille->model(), &QAbstractItemModel::modelReset, grille, platform::callback(appliquer));
  appliquer();
}

void toutSelectionner(QLineEdit* box) {
  box->selectAll();
  // A mouse click places the cursor after the focus event: select again then.
  QPointer<QLineEdit> garde(box);
  // The guard skips the second selection if the box is destroyed before the queued call runs.
  QTimer::singleShot(0, box, platform::callback([garde] {
                       if (garde) garde->selectAll();
                     }));
}

bool demanderOuiNon(const QString& question) {
  return platform::MsgBox(question, platform::Buttons::YesNo, platform::Icon::None, common::AppTitle) ==
         platform::Answer::Yes;
}

QString texteLie(const QVariant& v) {
  if (vb::isNull(v)) return QString();
  // Doubles and dates use the VB-style conversions instead of QVariant's own text; a null value
  // gives an empty string.
  if (v.typeId() == QMetaType::Double) return vb::CStr(v.toDouble());
  if (v.typeId() == QMetaType::QDate) return vb::FormatDate(v.toDate());
  return v.toString();
}

}  // namespace dac
