/*
 * Shows the employees of the shared rs_sal in a grid with a detail panel, and lets the user search
 * and sort them, open the add and modification windows, or delete the current row. The grid and
 * the panel follow rs_sal. A search, a refresh or a header click reopens or sorts the recordset
 * through Rouvrir or trierSalaries, and RelierGrille and Lier_Details then bind the grid and panel
 * again. base_ keeps the query that a sort starts from. DataGrid1_RowColChange records the current
 * position, which ModifierCourant restores after the modification window closes. Closing the
 * window reopens rs_sal on every employee and enables its menu item again.
 */
#include "registers/frmsalarie.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_mod_sal.h"
#include "registers/register_rules.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;

using registres::placer;

namespace {

// Shown both when adding and when filling the modification window if rs_nat has no rows.
const QString kPasDeNationalite = QStringLiteral("Veuillez importer la table nationalité en premier");
// Ten zeros put in the phone box when the row has no phone number.
const QString kSansTelephone = QStringLiteral("0000000000");
// Twenty zeros put in the bank account box when the row has no account number.
const QString kSansCompte = QStringLiteral("00000000000000000000");

// The text a bound label shows for a field value.
QString texteChamp(const QVariant& v) {
  // A null gives an empty text; dates go through FormatDate and doubles through CStr, and every
  // other type through toString.
  if (vb::isNull(v)) return {};
  if (v.typeId() == QMetaType::QDate) return vb::FormatDate(v.toDate());
  if (v.typeId() == QMetaType::Double) return vb::CStr(v.toDouble());
  return v.toString();
}

common::Programme& principal() { return *common::Principal(); }

}  // namespace

frmsalarie::frmsalarie(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmsalarie"));
  setWindowTitle(QStringLiteral("Table salariés"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  common::Programme& m = principal();

  // Search.
  auto* recherche =
      placer(new QGroupBox(QStringLiteral("Rechercher"), this), QStringLiteral("FrameRecherche"), 120, 60, 4800, 900);
  OptionNom =
      placer(new QRadioButton(QStringLiteral("Nom"), recherche), QStringLiteral("OptionNom"), 120, 285, 900, 255);
  OptionNom->setChecked(true);
  Optionnum_salarie = placer(new QRadioButton(QStringLiteral("N° SS"), recherche), QStringLiteral("Optionnum_salarie"),
                             120, 540, 900, 255);
  cherchedit = placer(new QLineEdit(recherche), QStringLiteral("cherchedit"), 1080, 300, 1600, 315);
  // A search text holds at most 15 characters.
  cherchedit->setMaxLength(15);
  Cmdchr =
      placer(new QPushButton(QStringLiteral("Chercher"), recherche), QStringLiteral("Cmdchr"), 2760, 285, 900, 375);
  platform::pressOnEnter(cherchedit, Cmdchr);
  cmdend =
      placer(new QPushButton(QStringLiteral("Raffraichir"), recherche), QStringLiteral("cmdend"), 3720, 285, 960, 375);

  // Buttons.
  // Each button at least as designed, wider when its caption needs it (with
  // the button's margins), the frame and the window following.
  auto* boutons = new QGroupBox(this);
  int suivant = 120;
  auto bouton = [&](const QString& texte, const QString& nom) {
    // Example: a caption measuring 750 gives a width of 1050; a caption measuring 500 gives 800,
    // raised to the 900 minimum.
    const int largeur = std::max(900, registres::largeurTexte(this, texte) + 300);
    auto* b = placer(new QPushButton(texte, boutons), nom, suivant, 270, largeur, 375);
    // Buttons are placed left to right with a gap of 60 after each one.
    suivant += largeur + 60;
    return b;
  };
  cmdajt = bouton(QStringLiteral("Ajouter"), QStringLiteral("cmdajt"));
  cmdmodif = bouton(QStringLiteral("Modifier"), QStringLiteral("cmdmodif"));
  cmdsup = bouton(QStringLiteral("Supprimer"), QStringLiteral("cmdsup"));
  cmdclose = bouton(QStringLiteral("Fermer"), QStringLiteral("cmdclose"));
  // The gap after the last button is removed and a margin of 120 added. Four buttons of 900:
  // suivant reaches 120 + 4 × 960 = 3960, giving 3960 − 60 + 120 = 4020, which is raised to 4080.
  const int largeurBoutons = std::max(4080, suivant - 60 + 120);
  placer(boutons, QStringLiteral("FrameBoutons"), 5040, 60, largeurBoutons, 900);

  // List.
  FrameListe = placer(new QGroupBox(QStringLiteral("Liste Salariés"), this), QStringLiteral("FrameListe"), 120, 1020,
                      9000, 2250);
  DataGrid1 = placer(new platform::DataGrid(FrameListe), QStringLiteral("DataGrid1"), 120, 285, 8760, 1905);

  // Detail panel: pairs of "caption value" on a row, the long values (names
  // of a list, address, e-mail) on a row of their own over the whole panel.
  auto* detail =
      placer(new QGroupBox(QStringLiteral("Détail"), this), QStringLiteral("FrameDetail"), 120, 3330, 9000, 3060);
  // One caption and value pair: where the value label pointer is stored, the label's object name,
  // and its caption.
  struct Ligne {
    QLabel** label;
    const char* nom;
    const char* legende;
  };
  using Rang = std::array<Ligne, 2>;  // a second label of nullptr: the first takes the whole row
  const Rang rangs[] = {
      {{{&lab1, "lab1", "Nom:"}, {&lab2, "lab2", "Prénom:"}}},
      {{{&lab3, "lab3", "S. F:"}, {&Lab14, "Lab14", "Sexe:"}}},
      {{{&lab5, "lab5", "Date  Naissance:"}, {&lab6, "lab6", "Lieu de naissance:"}}},
      {{{&Lab13, "Lab13", "Nationalité:"}, {nullptr, nullptr, nullptr}}},
      {{{&lab4, "lab4", "Profession:"}, {nullptr, nullptr, nullptr}}},
      {{{&lab7, "lab7", "Adresse:"}, {nullptr, nullptr, nullptr}}},
      {{{&lab8, "lab8", "Ville:"}, {&lab9, "lab9", "Code postal:"}}},
      {{{&lab10, "lab10", "Compte CCP:"}, {&lab11, "lab11", "Compte bancaire:"}}},
      {{{&Lab15, "Lab15", "N° Téléphone:"}, {&Lab16, "Lab16", "N° Carte ident Nle:"}}},
      {{{&Lab17, "Lab17", "E-mail:"}, {nullptr, nullptr, nullptr}}},
  };
  // Each column of captions as wide as its widest at the window's font.
  int largeurs[2] = {0, 0};
  // Rows with a single label skip the second column, because their second legende is null; 90 is
  // added as room after each caption.
  for (const Rang& r : rangs)
    for (int c = 0; c < 2; ++c)
      if (r[c].legende)
        largeurs[c] = std::max(largeurs[c], registres::largeurTexte(this, QString::fromUtf8(r[c].legende)) + 90);
  // The first value of a pair holds 20 digits; the second pair fills the rest.
  const int gauche = 120, droite = 8880;
  // Example: a first caption column of 1500 and twenty zeros measuring 1600 put the second pair at
  // 120 + 1500 + 1600 + 600 = 3820.
  const int milieu = gauche + largeurs[0] + registres::largeurTexte(this, QString(20, QLatin1Char('0'))) + 600;
  int haut = 285;
  for (const Rang& r : rangs) {
    const bool seule = r[1].label == nullptr;
    for (int c = 0; c < (seule ? 1 : 2); ++c) {
      const int debut = c == 0 ? gauche : milieu;
      // A first value of a pair ends 180 before milieu, which leaves a gap before the second
      // caption; a single value, or a second one, runs to droite.
      const int fin = seule || c == 1 ? droite : milieu - 180;
      // The caption labels get no object name; only the value labels are stored and named.
      placer(new QLabel(QString::fromUtf8(r[c].legende), detail), QString(), debut, haut, largeurs[c], 255);
      *r[c].label = placer(new QLabel(detail), QString::fromLatin1(r[c].nom), debut + largeurs[c], haut,
                           fin - debut - largeurs[c], 255);
      (*r[c].label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Labels are 255 high and rows 270 apart.
    haut += 270;
  }

  connect(Cmdchr, &QPushButton::clicked, this, &frmsalarie::Cmdchr_Click);
  connect(cmdend, &QPushButton::clicked, this, &frmsalarie::cmdend_Click);
  connect(cmdajt, &QPushButton::clicked, this, &frmsalarie::cmdajt_Click);
  connect(cmdmodif, &QPushButton::clicked, this, platform::callback([this] { cmdmodif_Click(); }));
  connect(cmdsup, &QPushButton::clicked, this, &frmsalarie::cmdsup_Click);
  connect(cmdclose, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(OptionNom, &QRadioButton::clicked, this, platform::callback([this] { Option_Click(); }));
  connect(Optionnum_salarie, &QRadioButton::clicked, this, platform::callback([this] { Option_Click(); }));
  connect(DataGrid1, &platform::DataGrid::rowColChange, this, &frmsalarie::DataGrid1_RowColChange);
  connect(DataGrid1, &platform::DataGrid::dblClick, this, platform::callback([this] { DataGrid1_DblClick(); }));
  connect(DataGrid1, &platform::DataGrid::headClick, this, &frmsalarie::DataGrid1_HeadClick);
  // The grid forgets hidden columns when its recordset is reopened: hide the
  // counter again each time.
  connect(DataGrid1->model(), &QAbstractItemModel::modelReset, this,
          platform::callback([this] { AppliquerColonnes(); }));

  // Load step.
  Lier_Details();
  DataGrid1->setDataSource(&m.rs_sal);
  DataGrid1->refresh();
  setMdiChild(true);
  setFixedBorder();
  // Taller than designed, so that the detail panel shows its values whole.
  setSizeTwips(std::max(9310, 5040 + largeurBoutons + 190), 6870);
  Centrer_Feuille(this);
  try {
    if (m.rs_sal.empty()) {
      cmdmodif->setEnabled(false);
      cmdsup->setEnabled(false);
    }
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
  // base_ starts as the query for every employee, and header sorts start from it until a search
  // replaces it.
  base_ = requeteTousSalaries();
  // The menu item stays disabled until onUnload enables it, so the list cannot be opened twice.
  m.item(QStringLiteral("wsal"))->setEnabled(false);
  const struct {
    int position;
    const char* legende;
  } legendes[] = {
      {0, "N° SS"},        {5, "Date de naissance"}, {6, "Lieu de naissance"},      {8, "Profession"},
      {10, "Code postal"}, {13, "N° de compte CCP"}, {14, "N° de compte bancaire"}, {16, "Agence bancaire"}};
  // Captions are set by column position; column 1 has none because AppliquerColonnes hides it.
  for (const auto& l : legendes) DataGrid1->setColumnCaption(l.position, QString::fromUtf8(l.legende));
  AppliquerColonnes();
  try {
    // Errors while moving to the first row are ignored, so the window still opens.
    if (m.rs_sal.isOpen() && m.rs_sal.absolutePosition() >= 1) m.rs_sal.moveFirst();
  } catch (const std::exception&) {
  }
  // Fills the title and the nationality and profession labels for the row just reached.
  DataGrid1_RowColChange();
}

void frmsalarie::AppliquerColonnes() {
  // The check on the column count keeps a grid with fewer than two columns from being asked for
  // column 1.
  if (DataGrid1->columnCount() > 1) DataGrid1->setColumnVisible(1, false);
}

// Called after rs_sal is reopened or sorted: the grid is bound again, and the counter column is
// hidden again because the grid forgets it.
void frmsalarie::RelierGrille() {
  DataGrid1->setDataSource(&principal().rs_sal);
  DataGrid1->refresh();
  AppliquerColonnes();
}

void frmsalarie::ActiverModifSup() {
  cmdmodif->setEnabled(true);
  cmdsup->setEnabled(true);
}

void frmsalarie::Lier_Details() {
  platform::Recordset& rs = principal().rs_sal;
  // Lier_Details runs after every search, refresh and sort; the flag makes the three connections
  // only once, so a change does not refill the labels several times.
  if (!detailsLies_) {
    // The labels follow the current row of rs_sal by themselves.
    connect(&rs, &platform::Recordset::currentChanged, this, platform::callback([this] { AfficherDetails(); }));
    connect(&rs, &platform::Recordset::rowChanged, this, platform::callback([this] { AfficherDetails(); }));
    connect(&rs, &platform::Recordset::reset, this, platform::callback([this] { AfficherDetails(); }));
    detailsLies_ = true;
  }
  AfficherDetails();
}

void frmsalarie::AfficherDetails() {
  const std::pair<QLabel*, const char*> lies[] = {
      {lab1, "nom"},           {lab2, "prenom"},     {lab3, "sf"},         {Lab14, "SEXE"},    {lab5, "date_naiss"},
      {lab6, "lieu_naiss"},    {lab7, "adresse"},    {lab8, "ville"},      {lab9, "c_postal"}, {lab10, "num_cpt_ccp"},
      {lab11, "num_cpt_banc"}, {Lab15, "Telephone"}, {Lab16, "CinNumber"}, {Lab17, "Email"},
  };
  platform::Recordset& rs = principal().rs_sal;
  bool courant = false;
  try {
    // No open recordset, a row being edited, or no current row leaves courant false, and every
    // label is then emptied; an error reading these has the same effect.
    courant = rs.isOpen() && !rs.editing() && rs.absolutePosition() >= 1;
  } catch (const std::exception&) {
  }
  for (const auto& [label, champ] : lies) {
    QString texte;
    if (courant) {
      try {
        // A field missing from the recordset, or one that cannot be read, leaves its label empty
        // instead of stopping the loop.
        if (rs.hasField(QString::fromLatin1(champ))) texte = texteChamp(rs.field(QString::fromLatin1(champ)));
      } catch (const std::exception&) {
      }
    }
    label->setText(texte);
    label->setToolTip(texte);
  }
}

void frmsalarie::DataGrid1_RowColChange() {
  try {
    common::Programme& m = principal();
    platform::Recordset& rs = m.rs_sal;
    if (!rs.isOpen()) return;
    const int position = rs.absolutePosition();
    if (position < 1) return;
    // Example: on the third of 120 rows the title reads "Liste Salariés  :  3   Sur 120".
    FrameListe->setTitle(QStringLiteral("Liste Salariés  :  %1   Sur %2").arg(position).arg(rs.recordCount()));
    // Kept for ModifierCourant, which returns to this position after the save has moved the list.
    positionSauvee_ = position;
    // Nationality and profession are looked up through cnx from the row's ids, not read from
    // rs_sal; that is why they are not among the labels in AfficherDetails.
    Lab13->setText(nomNationalite(m.cnx, vb::textOr(rs.field(QStringLiteral("IdNat")))));
    lab4->setText(nomFonction(m.cnx, vb::textOr(rs.field(QStringLiteral("IdFonction")))));
  } catch (const std::exception&) {
    // The row change ends silently.
  }
}

void frmsalarie::Option_Click() {
  Cmdchr->setEnabled(true);
  cherchedit->setFocus();
}

void frmsalarie::Cmdchr_Click() {
  try {
    common::Programme& m = principal();
    // Nothing happens for a blank search text or an empty list. After a search that found nobody,
    // rs_sal is empty, so searching again does nothing until "Raffraichir" reopens every employee.
    if (vb::Trim(cherchedit->text()).isEmpty() || m.rs_sal.empty()) return;
    // "Raffraichir" is enabled once a search runs; AfficherListeSalaries disables it when the list
    // opens.
    cmdend->setEnabled(true);
    const CritereSalarie critere = critereChoisi(OptionNom->isChecked(), Optionnum_salarie->isChecked());
    // With no criterion chosen, the list is left as it is and only the labels are filled again.
    if (critere == CritereSalarie::Aucun) {
      Lier_Details();
      return;
    }
    Rouvrir(requeteRechercheSalaries(critere, cherchedit->text()));
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmsalarie::cmdend_Click() {
  try {
    Rouvrir(requeteTousSalaries());
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// The list on another base query: rs_sal reopened on it, grid and labels bound again.
void frmsalarie::Rouvrir(const RequeteSalaries& requete) {
  common::Programme& m = principal();
  // base_ is stored before opening, so that later header sorts start from this query rather than
  // the previous one.
  base_ = requete;
  m.rs_sal.open(base_.sql, m.cnx, base_.params);
  // Rebinding comes after the reopen, because the grid must see the new rows before the counter
  // column can be hidden again.
  RelierGrille();
  Lier_Details();
}

void frmsalarie::DataGrid1_HeadClick(const QString& field) {
  try {
    // The sort takes both the current base query and the clicked field.
    trierSalaries(principal().rs_sal, base_, field);
    RelierGrille();
    Lier_Details();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmsalarie::cmdajt_Click() {
  try {
    common::Programme& m = principal();
    auto* f = m.obtenir<frm_add_sal>(QStringLiteral("frm_add_sal"));
    f->PreparerAjout();
    bool sansNationalite = false;
    // Read inside a load step of the add window; when rs_nat has no rows, the user is warned and
    // the window is not shown.
    f->loadStep([&] { sansNationalite = m.rs_nat.empty(); });
    if (sansNationalite) {
      platform::MsgBox(kPasDeNationalite, platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
      return;
    }
    // The nationality list is loaded only after the check, so it is never loaded from an empty
    // table.
    f->loadStep([&] { f->ChargerNationalites(m.cnx, m.rs_nat); });
    platform::ui().showModal(f);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// "Modifier" returns to the saved position afterwards; a double-click does not.
void frmsalarie::cmdmodif_Click() { ModifierCourant(true); }

void frmsalarie::DataGrid1_DblClick() { ModifierCourant(false); }

// "Modifier" and the double-click: fill the modification window from the
// current row and show it; only "Modifier" comes back to the saved position.
void frmsalarie::ModifierCourant(bool revenir) {
  common::Programme& m = principal();
  try {
    // Without a current row there is nothing to modify, and any error reading the position also
    // ends here.
    if (!m.rs_sal.isOpen() || m.rs_sal.absolutePosition() < 1) return;
  } catch (const std::exception&) {
    return;
  }
  // Loaded afresh for each opening.
  if (platform::Form* ancienne = m.fenetre(QStringLiteral("frm_mod_sal"))) ancienne->unload();
  frm_mod_sal* f = nullptr;
  try {
    f = m.obtenir<frm_mod_sal>(QStringLiteral("frm_mod_sal"));
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return;
  }
  // Remplir_Modification finds the window by name, so it can only run after obtenir has created
  // and registered it.
  f->loadStep([this] { Remplir_Modification(); });
  // Emptied so that the number and key shown at the number box's first focus are recorded by
  // frm_mod_sal::numSalGotFocus.
  AncienNumSS.clear();
  // The save requeries rs_sal while the window is open, which moves the list
  // (and its saved position) to the first row: come back to the position
  // the list held when the window opened.
  const int position = positionSauvee_;
  // Read before showModal: a load step that failed means the window is not opened, so there is no
  // position to restore.
  const bool charge = !f->loadFailed();
  platform::ui().showModal(f);
  // Not opened (its row or lists could not be read): the list stays as it was.
  if (!revenir || !charge) return;
  try {
    // Moving back to the saved position, then refreshing the title and the looked-up labels for
    // that row.
    m.rs_sal.setAbsolutePosition(position);
    DataGrid1_RowColChange();
  } catch (const std::exception&) {
  }
}

// Throws when a value cannot be read: the window then does not open.
void frmsalarie::Remplir_Modification() {
  common::Programme& m = principal();
  // If no modification window is registered under that name, nothing is filled.
  auto* f = qobject_cast<frm_mod_sal*>(m.fenetre(QStringLiteral("frm_mod_sal")));
  if (!f) return;
  platform::Recordset& rs = m.rs_sal;
  auto champ = [&rs](const char* nom) { return rs.field(QString::fromLatin1(nom)); };
  auto tel = [](const QVariant& v) { return vb::textOr(v); };

  f->LblCpt_z->setText(tel(champ("cpt_z")));
  const QVariant num = champ("Num_Salarie");
  if (vb::isNull(num)) {
    f->num_salmask->setText(QString());
    f->clemask->setText(QString());
  } else {
    const QString t = vb::Trim(num.toString());
    // The last two characters are the key. Example: "123456789012" gives the number "1234567890"
    // and the key "12". A text of one character gives an empty number and that character as the
    // key.
    QString numero = vb::Left(t, std::max<int>(0, int(t.size()) - 2));
    f->num_salmask->setText(Completer_Espaces(numero));
    f->clemask->setText(vb::Right(t, 2));
  }
  f->nomedit->setText(vb::Trim(tel(champ("nom"))));
  f->prenomedit->setText(vb::Trim(tel(champ("prenom"))));
  const QVariant sf = champ("sf");
  // A null value, or one that findText does not find, leaves no item selected (-1).
  f->sfedit->setCurrentIndex(vb::isNull(sf) ? -1 : f->sfedit->findText(vb::Trim(sf.toString())));
  const std::pair<QLineEdit*, const char*> parents[] = {
      {f->PrenomPere, "PrenomPere"}, {f->NomMere, "NomMere"}, {f->PrenomMere, "PrenomMere"}};
  for (const auto& [boite, colonne] : parents) {
    const QVariant v = champ(colonne);
    // A null parent name leaves its box as the window set it, without clearing it.
    if (!vb::isNull(v)) boite->setText(vb::Trim(v.toString()));
  }
  for (const auto& [boite, colonne] :
       {std::pair<platform::MaskEdBox*, const char*>{f->MskNin, "NIN"}, {f->MskNumActeNaiss, "NumActeNaiss"}}) {
    const QString v = tel(champ(colonne));
    // Filled only when the value is not blank; the text is put in untrimmed.
    if (!vb::Trim(v).isEmpty()) boite->setText(v);
  }
  const QVariant date = champ("date_naiss");
  // A null date shows the empty mask, and any other value shows its text through texteChamp.
  f->MskDate->setText(vb::isNull(date) ? QStringLiteral("__/__/____") : texteChamp(date));
  const QString telephone = vb::Trim(tel(champ("Telephone")));
  f->MskNTel->setText(telephone.isEmpty() ? kSansTelephone : Completer_Zeros(telephone, 10));
  f->TxtPIN->setText(tel(champ("CinNumber")));
  f->TxtEmail->setText(tel(champ("Email")));
  f->adredit->charger(tel(champ("adresse")));
  f->num_cpt_ccpedit->setText(tel(champ("num_cpt_ccp")));
  f->villeEdit->setText(tel(champ("ville")));
  f->c_postalEdit->setText(tel(champ("c_postal")));
  const QString banque = vb::Trim(tel(champ("num_cpt_banc")));
  f->num_cpt_bancedit->setText(banque.isEmpty() ? kSansCompte : Completer_Zeros(banque, 20));
  const QString fonction = vb::Trim(tel(champ("IdFonction")));
  // An empty function, or "0000", leaves the function list as loaded; "0000" is also the value
  // cmdok of frm_mod_sal starts from.
  if (!fonction.isEmpty() && fonction != QLatin1String("0000")) f->ChoisirFonction(fonction);
  f->presumeCheck->setChecked(tel(champ("presume")) == QLatin1String("O"));
  // Only "F" selects index 1; every other value, null included, selects index 0.
  f->CmbSexe->setCurrentIndex(tel(champ("SEXE")) == QLatin1String("F") ? 1 : 0);

  // The nationality, last.
  if (m.rs_nat.empty()) {
    platform::MsgBox(kPasDeNationalite, platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
    return;
  }
  f->ChargerNationalites(m.cnx, m.rs_nat);
  f->etrangerCheck->setChecked(false);
  // The national nationality is the default, set only when the list holds that many entries, and
  // the list is locked.
  if (f->CmbNationalite->count() > kNationaliteNationale) f->CmbNationalite->setCurrentIndex(kNationaliteNationale);
  f->CmbNationalite->setEnabled(false);
  // A foreign employee unlocks the list after the box is checked, and the list then selects the
  // row's IdNat.
  if (tel(champ("etranger")) == QLatin1String("O")) {
    f->etrangerCheck->setChecked(true);  // runs the window's foreigner rule
    f->CmbNationalite->setEnabled(true);
    f->ChoisirNationalite(tel(champ("IdNat")));
  }
}

void frmsalarie::cmdsup_Click() {
  try {
    common::Programme& m = principal();
    platform::Recordset& rs = m.rs_sal;
    if (!rs.isOpen() || rs.absolutePosition() < 1) return;
    if (platform::MsgBox(QStringLiteral("Confirmer la Suppression?"), platform::Buttons::YesNo, platform::Icon::None,
                         QStringLiteral("Confirmation"), 1) != platform::Answer::Yes)
      return;
    // The rule is built from the row's number and cpt_z; it is first checked here so that its
    // message can be shown.
    const platform::WriteRule sansLignes = RegleSansLignesDas(vb::textOr(rs.field(QStringLiteral("Num_Salarie"))),
                                                              rs.field(QStringLiteral("cpt_z")).toInt());
    // A non-empty text is the reason the row cannot be deleted: the message is shown and nothing
    // is removed.
    if (const QString refus = sansLignes(m.cnx); !refus.isEmpty()) {
      platform::MsgBox(refus, platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
      return;
    }
    // The same rule is passed to the delete as well.
    registres::SupprimerCourante(m.cnx, rs, {sansLignes});
    // With the last row gone, there is nothing left to modify or delete.
    if (rs.empty()) {
      cmdmodif->setEnabled(false);
      cmdsup->setEnabled(false);
    }
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmsalarie::onUnload() {
  common::Programme* m = common::Principal();
  if (!m) return;
  try {
    // The next window that reads rs_sal finds every employee in table order.
    m->rs_sal.open(QStringLiteral("select * from salarie"), m->cnx);
  } catch (const std::exception&) {
  }
  if (QAction* a = m->item(QStringLiteral("wsal"))) a->setEnabled(true);
}

void AfficherListeSalaries() {
  common::Programme& m = principal();
  auto* f = m.obtenir<frmsalarie>(QStringLiteral("frmsalarie"));
  // Applied to the window each time it is shown, because obtenir may return one that is already
  // open.
  if (m.rs_sal.empty()) {
    f->cmdmodif->setEnabled(false);
    f->cmdsup->setEnabled(false);
  }
  // Stays disabled until a search runs, since the list already holds every employee.
  f->cmdend->setEnabled(false);
  m.afficherEnfant(f);
}
