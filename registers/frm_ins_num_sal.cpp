/*
 * An employee picker that shows a grid over its own recordset rs_. init opens rs_ on every
 * employee, and the search, refresh and header clicks reopen or sort it. base_ keeps the query the
 * grid shows, so a sort applies to the current search. Choosing a row sets ok, num and cpt for the
 * caller and closes the window; Annuler closes it with ok still false, as init left it. Each time
 * the grid gets a new source the designed columns are applied again, and unloading drops the
 * recordset.
 */
#include "registers/frm_ins_num_sal.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/qt_callback.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;

using registres::placer;

namespace {

// The grid's designed columns, in order: caption and bound field.
const struct {
  // Captions are held as UTF-8 and field names as Latin-1, which is how AppliquerColonnes converts
  // them.
  const char* legende;
  const char* champ;
} kColonnes[] = {
    {"N°", "num_salarie"},
    {"Nom", "nom"},
    {"Prénom", "prenom"},
    {"SF", "sf"},
    {"Date naissance", "date_naiss"},
    {"Lieu naissance", "lieu_naiss"},
    {"Adresse", "adresse"},
    {"Compte CCP", "num_cpt_ccp"},
    {"Compte bancaire", "num_cpt_banc"},
    {"Profession", "profes"},
};

}  // namespace

frm_ins_num_sal::frm_ins_num_sal(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frm_ins_num_sal"));
  setWindowTitle(QStringLiteral("Inserer"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  const QString astuceOption = QStringLiteral("cliquez pour séléctionner ce critère de recherche");
  auto* recherche = placer(new QGroupBox(QStringLiteral("Rechercher Salarié Par :"), this),
                           QStringLiteral("FrameRecherche"), 120, 60, 6000, 900);
  OptionNom =
      placer(new QRadioButton(QStringLiteral("Nom"), recherche), QStringLiteral("OptionNom"), 120, 285, 1000, 255);
  OptionNom->setChecked(true);
  OptionNom->setToolTip(astuceOption);
  Optionnum_salarie = placer(new QRadioButton(QStringLiteral("Numéro "), recherche),
                             QStringLiteral("Optionnum_salarie"), 120, 540, 1080, 255);
  Optionnum_salarie->setToolTip(astuceOption);
  cherchedit = placer(new QLineEdit(recherche), QStringLiteral("cherchedit"), 1200, 300, 2200, 315);
  cherchedit->setMaxLength(15);
  cherchedit->setToolTip(QStringLiteral("sasissez votre critère de recherche partiellement ou en totalité"));
  Command1 =
      placer(new QPushButton(QStringLiteral("Chercher"), recherche), QStringLiteral("Command1"), 3540, 285, 1140, 375);
  Command1->setToolTip(QStringLiteral("pour lancer la recherche"));
  platform::pressOnEnter(cherchedit, Command1);
  // The picker opens with the keyboard in its search box: the first letters
  // typed are the search.
  setFirstControl(cherchedit);
  cmdend =
      placer(new QPushButton(QStringLiteral("Raffraichir"), recherche), QStringLiteral("cmdend"), 4740, 285, 1140, 375);
  cmdend->setToolTip(QStringLiteral("pour réafficher toute la liste des salariés"));

  auto* valider = placer(new QGroupBox(QStringLiteral("Valider / Annuler Insertion :"), this),
                         QStringLiteral("FrameValider"), 6240, 60, 3240, 900);
  cmdok = placer(new QPushButton(QStringLiteral("Insérer"), valider), QStringLiteral("cmdok"), 120, 285, 1440, 375);
  cmdok->setToolTip(QStringLiteral("pour confirmer le choix du salarié"));
  cmdanul =
      placer(new QPushButton(QStringLiteral("Annuler"), valider), QStringLiteral("cmdanul"), 1680, 285, 1440, 375);

  auto* liste = placer(new QGroupBox(QStringLiteral("Liste des Salariés"), this), QStringLiteral("FrameListe"), 120,
                       1020, 9360, 5040);
  DataGrid1 = placer(new platform::DataGrid(liste), QStringLiteral("DataGrid1"), 120, 285, 9120, 4680);

  connect(Command1, &QPushButton::clicked, this, &frm_ins_num_sal::Command1_Click);
  connect(cmdend, &QPushButton::clicked, this, &frm_ins_num_sal::cmdend_Click);
  connect(cmdok, &QPushButton::clicked, this, &frm_ins_num_sal::cmdok_Click);
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(OptionNom, &QRadioButton::clicked, this, platform::callback([this] { Option_Click(); }));
  connect(Optionnum_salarie, &QRadioButton::clicked, this, platform::callback([this] { Option_Click(); }));
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &frm_ins_num_sal::DataGrid1_DblClick);
  connect(DataGrid1, &platform::DataGrid::headClick, this, &frm_ins_num_sal::DataGrid1_HeadClick);
  // After each reset of the grid's model, the designed captions, order and visibility are applied
  // again.
  connect(DataGrid1->model(), &QAbstractItemModel::modelReset, this,
          platform::callback([this] { AppliquerColonnes(); }));

  // Load step.
  Relier();
  setFixedBorder();
  setSizeTwips(9705, 6630);
  Centrer_Feuille(this);
}

// The grid is detached before rs_ is destroyed, so it is left pointing at no freed recordset.
frm_ins_num_sal::~frm_ins_num_sal() { DataGrid1->setDataSource(nullptr); }

frm_ins_num_sal* frm_ins_num_sal::obtenir() {
  return common::Principal()->obtenir<frm_ins_num_sal>(QStringLiteral("frm_ins_num_sal"));
}

void frm_ins_num_sal::init() {
  // The choice is reset at each opening: nothing chosen, an empty number and a counter of 1.
  ok = false;
  num.clear();
  cpt = 1;
  // A list that cannot be read: the picker does not open (one box), and
  // nothing is chosen.
  loadStep([this] {
    common::Programme& m = *common::Principal();
    base_ = requeteTousSalaries();
    // The new recordset is opened before the grid lets go of the old one; if opening throws, rs_
    // and the grid stay as they were.
    auto rs = std::make_unique<platform::Recordset>();
    rs->open(base_.sql, m.cnx, base_.params);
    rs->recordCount();
    // The grid is detached before the move destroys the old recordset that it shows.
    DataGrid1->setDataSource(nullptr);
    rs_ = std::move(rs);
    Relier();
  });
}

void frm_ins_num_sal::Relier() {
  DataGrid1->setDataSource(rs_.get());
  DataGrid1->refresh();
  AppliquerColonnes();
}

// Only the designed columns show, in their order, under their captions.
void frm_ins_num_sal::AppliquerColonnes() {
  // There is nothing to lay out until rs_ is open.
  if (!rs_ || !rs_->isOpen()) return;
  QHeaderView* entete = DataGrid1->horizontalHeader();
  const QStringList champs = rs_->fieldNames();
  // Columns not named in kColonnes stay hidden. A designed field missing from the result is
  // skipped and the later fields move up: without lieu_naiss, adresse takes visual position 5
  // instead of 6.
  QVector<bool> montree(champs.size(), false);
  int place = 0;
  for (const auto& c : kColonnes) {
    const int logique = rs_->fieldIndex(QString::fromLatin1(c.champ));
    if (logique < 0) continue;
    montree[logique] = true;
    DataGrid1->recordsetModel()->setCaption(logique, QString::fromUtf8(c.legende));
    // place counts only the fields found, so the n-th found field moves to visual position n,
    // counted from 0.
    entete->moveSection(entete->visualIndex(logique), place++);
  }
  for (int i = 0; i < champs.size(); ++i) DataGrid1->setColumnVisible(i, montree[i]);
}

// Choosing a criterion enables Chercher again.
void frm_ins_num_sal::Option_Click() { Command1->setEnabled(true); }

void frm_ins_num_sal::Command1_Click() {
  try {
    if (!rs_) return;
    cmdend->setEnabled(true);
    const CritereSalarie critere = critereChoisi(OptionNom->isChecked(), Optionnum_salarie->isChecked());
    // With no criterion chosen the search is not run, though Raffraichir has already been enabled.
    if (critere == CritereSalarie::Aucun) return;
    base_ = requeteRechercheSalaries(critere, cherchedit->text());
    // The same recordset is reopened on its own connection, with base_ now holding the search
    // query that a later sort will use.
    rs_->open(base_.sql, *rs_->connection(), base_.params);
    Relier();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frm_ins_num_sal::cmdend_Click() {
  try {
    if (!rs_) return;
    base_ = requeteTousSalaries();
    // Raffraichir puts the query for every employee back in base_, so a later sort covers the
    // whole list.
    rs_->open(base_.sql, *rs_->connection(), base_.params);
    Relier();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frm_ins_num_sal::DataGrid1_HeadClick(const QString& field) {
  try {
    if (!rs_ || field.isEmpty()) return;
    // The sort goes through base_, so the current search is kept.
    trierSalaries(*rs_, base_, field);
    Relier();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frm_ins_num_sal::cmdok_Click() {
  try {
    // Nothing is chosen from a closed or empty list, and the window stays open.
    if (!rs_ || !rs_->isOpen() || rs_->empty()) return;
    const QString numero = vb::textOr(rs_->field(QStringLiteral("num_salarie")));
    // Both values are read before ok is set, so a read that throws leaves ok false and the window
    // open.
    const int compteur = rs_->field(QStringLiteral("cpt_z")).toInt();
    ok = true;
    num = numero;
    cpt = compteur;
    unload();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frm_ins_num_sal::DataGrid1_DblClick() {
  try {
    // The same guards as Insérer apply, so a double click on an empty grid does nothing.
    if (rs_ && rs_->isOpen() && !rs_->empty()) cmdok_Click();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frm_ins_num_sal::onUnload() {
  // The grid is detached first so that it is left pointing at no freed recordset; the next init
  // opens a new one.
  DataGrid1->setDataSource(nullptr);
  rs_.reset();
}
