/*
 * Builds the two printed forms of a DAS declaration, the header form and the list of its lines,
 * from ligne_das, entete_das, employeur and salarie, and lays them out in twips on landscape
 * pages. Rows are first read into flat text records, with Null shown as empty text, and then
 * placed as boxes, rules and a logo. The list of lines can be built as one whole document
 * (etatLignesDas) or page by page through PagesLignesDas: paginer walks the row ids once to record
 * where each page starts, and makePage then fetches only that page's rows. The two imprimer
 * functions first compare the entered header totals with the computed ones, then preview or print,
 * and route failures and stops to the common message boxes.
 */
#include "das/das_print.h"

#include <QPrintPreviewDialog>
#include <algorithm>
#include <exception>
#include <limits>

#include "common/app_title.h"
#include "common/impression.h"
#include "common/main1.h"
#include "common/programme.h"
#include "das/jaquette_cd.h"
#include "platform/database.h"
#include "platform/forward_recordset.h"
#include "platform/long_work.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;
namespace pp = platform::print;

namespace das {

// Printed as the first line of the header form.
const QString kNomCaisse = QStringLiteral("CAISSE NATIONALE VELMORANT");

// Shown before printing the header when the totals differ; that print is then refused outright.
const QString kTotauxDifferentsEntete = QStringLiteral(
    "La somme des salaires annuels ou le nombre de salaries saisis dans l'entête ne correspondent pas aux sommes "
    "calculées sur les lignes de cette DAS.\r\nVerifiez vos lignes DAS SVP");
// The same check before printing the lines, but asked as a yes/no question, so the clerk may print
// anyway.
const QString kTotauxDifferentsLignes = QStringLiteral(
    "La somme des salaires annuels ou le nombre de salaries saisis dans l'en-tête ne correspondent pas aux sommes "
    "calculées sur les lignes de cette DAS.\r\nVoulez vous imprimer malgrès tout?");

// Types 0 and 1 get no mention, and any higher type is labelled, e.g. type 2 gives
// "(Complémentaire)".
QString conditionDas(int type) { return type <= 1 ? QString() : QStringLiteral("(Complémentaire)"); }

namespace {

// A value as a bound text box shows it: its default text form, nothing for Null.
QString montre(const QVariant& v) { return vb::isNull(v) ? QString() : vb::CStr(v); }

}  // namespace

// Gives one row per header matching the key, joined with its employer, so an employer missing from
// employeur gives an empty vector (imprimerEnteteDeclaration refuses then). The departures count
// covers the lines whose type_date_es is 'S'; it is read once and copied into every row.
std::vector<FormulaireEnteteDas> lireFormulaireEntete(common::Commande& cmd, platform::Connection& cnx,
                                                      const EnteteDas& entete) {
  const QVariantList cle{entete.num_emp, entete.annee, entete.Type};
  const QString debau = vb::CStr(cnx.scalar(QStringLiteral("select count(*) from ligne_das where num_emp = ? and "
                                                           "annee = ? and type_das = ? and type_date_es = 'S'"),
                                            cle));
  // The command records the connection and text, and the recordset is opened from them with the
  // three key values bound in the order of the placeholders.
  cmd.ActiveConnection = &cnx;
  cmd.CommandText = QStringLiteral(
      "select e.num_emp, e.total_calc, e.annee, e.sum_calc, m.adresse, m.rais_soc, m.tel "
      "from entete_das e inner join employeur m on m.num_emp = e.num_emp "
      "where e.num_emp = ? and e.annee = ? and e.Type = ?");
  platform::Recordset rs;
  rs.open(cmd.CommandText, *cmd.ActiveConnection, cle);
  std::vector<FormulaireEnteteDas> lignes;
  for (int r = 0; r < rs.recordCount(); ++r) {
    FormulaireEnteteDas f;
    f.condition = conditionDas(entete.Type);
    f.num_emp = montre(rs.valueAt(r, 0));
    f.total_calc = montre(rs.valueAt(r, 1));
    f.annee = montre(rs.valueAt(r, 2));
    f.sum_calc = montre(rs.valueAt(r, 3));
    f.adresse = montre(rs.valueAt(r, 4));
    f.rais_soc = montre(rs.valueAt(r, 5));
    f.debau = debau;
    f.tel = montre(rs.valueAt(r, 6));
    lignes.push_back(f);
  }
  return lignes;
}

namespace {

// The lines of the declaration joined with their employees, in table order.
const QString kSourceLignes = QStringLiteral(
    "from ligne_das l inner join salarie s on s.cpt_z = l.cpt_z and s.Num_Salarie = l.num_salarie "
    "where l.num_emp = ? and l.annee = ? and l.type_das = ?");
const QString kColonnesLignes = QStringLiteral(
    "select l.num_salarie, s.nom as s_nom, s.prenom as s_prenom, s.date_naiss as s_date_naiss, l.nbj_travail, "
    "l.type_dure, l.sal_annuel, s.profes as s_profes, s.adresse as s_adresse, s.num_cpt_ccp as s_ccp, "
    "s.num_cpt_banc as s_banc ");

// Reads the columns by position, so this order must follow the select list of kColonnesLignes; the
// birth date goes through texteDate and not montre.
LigneImprimee ligneImprimee(platform::Recordset& rs, int r) {
  LigneImprimee l;
  l.num_salarie = montre(rs.valueAt(r, 0));
  l.nom = montre(rs.valueAt(r, 1));
  l.prenom = montre(rs.valueAt(r, 2));
  l.date_naiss = texteDate(rs.valueAt(r, 3));
  l.nbj_travail = montre(rs.valueAt(r, 4));
  l.type_dure = montre(rs.valueAt(r, 5));
  l.sal_annuel = montre(rs.valueAt(r, 6));
  l.profes = montre(rs.valueAt(r, 7));
  l.adresse = montre(rs.valueAt(r, 8));
  l.num_cpt_ccp = montre(rs.valueAt(r, 9));
  l.num_cpt_banc = montre(rs.valueAt(r, 10));
  return l;
}

}  // namespace

std::vector<LigneImprimee> lireLignesImprimees(common::Commande& cmd, platform::Connection& cnx,
                                               const EnteteDas& entete) {
  cmd.ActiveConnection = &cnx;
  // Ordering by rowid gives table order, the same order paginer walks, so both list forms agree on
  // which row comes where.
  cmd.CommandText = kColonnesLignes + kSourceLignes + QStringLiteral(" order by l.rowid");
  platform::Recordset rs;
  rs.open(cmd.CommandText, *cmd.ActiveConnection, {entete.num_emp, entete.annee, entete.Type});
  std::vector<LigneImprimee> lignes;
  lignes.reserve(static_cast<size_t>(rs.recordCount()));
  for (int r = 0; r < rs.recordCount(); ++r) lignes.push_back(ligneImprimee(rs, r));
  return lignes;
}

namespace {

// Every text of both forms is in Arial; only the size and the weight vary.
pp::Font arial(double points, bool gras = false) {
  pp::Font f;
  f.family = QStringLiteral("Arial");
  f.pointSize = points;
  f.bold = gras;
  return f;
}

// A text box of the layout: the text wraps inside it and is cut at its bottom.
pp::Text boite(int x, int y, int largeur, int hauteur, const QString& texte, pp::Font police,
               pp::Align alignement = pp::Align::Center) {
  pp::Text t;
  t.x = x;
  t.y = y;
  t.width = largeur;
  t.height = hauteur;
  t.text = texte;
  t.font = police;
  t.align = alignement;
  return t;
}

// Width of the header form in twips; every header box is placed within it.
constexpr int kLargeurEntete = 15000;

// A landscape document whose layout, `largeur` twips wide, is centred on the page.
pp::Document paysage(const QString& titre, int largeur) {
  pp::Document d;
  d.title = titre;
  d.orientation = QPageLayout::Landscape;
  // The printable width plus the current margins is taken as the page width, and what the layout
  // leaves of it is split evenly: a page 16000 wide and a layout of 15000 leave 500 on each side.
  d.marginLeft = d.marginRight = (d.printableWidth() + d.marginLeft + d.marginRight - largeur) / 2;
  // 720 twips is half an inch at top and bottom.
  d.marginTop = d.marginBottom = 720;
  return d;
}

}  // namespace

pp::Document etatEnteteDas(const std::vector<FormulaireEnteteDas>& lignes) {
  pp::Document d = paysage(QStringLiteral("Entête DAS"), kLargeurEntete);
  pp::Page& page = d.newPage();

  // Report header.
  page.add(boite(0, 0, kLargeurEntete, 400, kNomCaisse, arial(14, true)));
  page.add(boite(0, 420, kLargeurEntete, 360, QStringLiteral("VELMORANT"), arial(12, true)));
  // The logo keeps its proportions inside its square box.
  const QImage logo = logoFonds();
  if (!logo.isNull()) {
    // Scaled into the 1695 square with its ratio kept, then centred in it: a 1000×500 image
    // becomes 1695×847 and is drawn at y 820 + 424.
    const QSize cadre = logo.size().scaled(1695, 1695, Qt::KeepAspectRatio);
    page.add(pp::Picture{(kLargeurEntete - cadre.width()) / 2, 820 + (1695 - cadre.height()) / 2, cadre.width(),
                         cadre.height(), logo});
  }
  page.add(boite(0, 2600, kLargeurEntete, 400, QStringLiteral("DECLARATION ANNUELLE DES SALAIRES ET SALARIÉS (DAS)"),
                 arial(14, true)));
  page.add(boite(0, 3020, kLargeurEntete, 300,
                 QStringLiteral("(A émettre à la caisse au plus tard le 31 Juillet de l'année de référence)"),
                 arial(10)));

  // Detail: once per row of the data (one row).
  int y = 3500;
  const pp::Font legende = arial(10, true);
  const pp::Font valeur = arial(10);
  // The form is drawn once per row; each further row starts 2400 below the previous signature
  // block.
  for (const FormulaireEnteteDas& f : lignes) {
    // Left table: caption, value.
    const int gx = 0, gLeg = 3600, gVal = 3700;
    const struct {
      const char* legende;
      int hauteur;
    } gauche[] = {{"Nom ou raison sociale de l'entreprise", 900},
                  {"Numéro employeur", 500},
                  {"Année de réference", 500},
                  {"Adresse de l'employeur", 900},
                  {"Numéro de téléphone", 500}};
    int yg = y;
    // The left cells are 3600 wide for captions and 3700 for values; texts are inset 60 from the
    // left and top and lose 90 of the cell height.
    for (int i = 0; i < 5; ++i) {
      const int h = gauche[i].hauteur;
      page.add(pp::Rect{gx, yg, gLeg, h});
      page.add(pp::Rect{gx + gLeg, yg, gVal, h});
      page.add(boite(gx + 60, yg + 60, gLeg - 120, h - 90, QString::fromUtf8(gauche[i].legende), legende));
      const int vx = gx + gLeg + 60, vw = gVal - 120;
      // The row index picks the value; the year row splits its value cell into the year in 1200
      // and the complementary mention 1300 further right.
      switch (i) {
        case 0:
          page.add(boite(vx, yg + 60, vw, h - 90, f.rais_soc, valeur, pp::Align::Left));
          break;
        case 1:
          page.add(boite(vx, yg + 60, vw, h - 90, f.num_emp, valeur));
          break;
        case 2:
          page.add(boite(vx, yg + 60, 1200, h - 90, f.annee, valeur));
          page.add(boite(vx + 1300, yg + 60, vw - 1300, h - 90, f.condition, valeur, pp::Align::Left));
          break;
        case 3:
          page.add(boite(vx, yg + 60, vw, h - 90, f.adresse, valeur, pp::Align::Left));
          break;
        default:
          page.add(boite(vx, yg + 60, vw, h - 90, f.tel, valeur));
          break;
      }
      yg += h;
    }
    // Right table.
    const int dx = 7800, dLeg = 4800, dVal = 2400, dh = 700;
    const QString droite[][2] = {
        {QStringLiteral("Nombre de travailleurs employés pendant l'année de référence"), f.total_calc},
        {QStringLiteral("Nombre de travailleurs débauchés pendant l'année de réference"), f.debau},
        {QStringLiteral("Montant total des salaires"), f.sum_calc}};
    int yd = y;
    for (const auto& rangee : droite) {
      page.add(pp::Rect{dx, yd, dLeg, dh});
      page.add(pp::Rect{dx + dLeg, yd, dVal, dh});
      page.add(boite(dx + 60, yd + 60, dLeg - 120, dh - 90, rangee[0], legende));
      // Values start 200 down their 700-tall cells, lower than the captions, which start at 60.
      page.add(boite(dx + dLeg + 60, yd + 200, dVal - 120, dh - 220, rangee[1], valeur));
      yd += dh;
    }
    // Attachments and signature.
    const int yb = std::max(yg, yd) + 400;
    page.add(boite(0, yb, 7200, 300, QStringLiteral("Pièces à joindre:"), legende, pp::Align::Left));
    page.add(boite(0, yb + 320, 7400, 500,
                   QStringLiteral("Attestation d'indemnisation \"VELMORANT\" pour maladie, maternité ou accident de "
                                  "travail; fiche familliale;"),
                   valeur, pp::Align::Left));
    page.add(boite(0, yb + 840, 7400, 300, QStringLiteral("Carte d'handicap des travailleurs concernés."), valeur,
                   pp::Align::Left));
    page.add(boite(dx, yb, dLeg + dVal, 300, QStringLiteral("Date, signature et cachet de l'employeur:"), legende,
                   pp::Align::Left));
    y = yb + 2400;
  }
  return d;
}

namespace {

// Every full-width rule of the list uses this width, so it must stay equal to the sum of the
// column widths if a column changes.
constexpr int kLargeurLignes = 15630;

struct Colonne {
  const char* legende;
  int largeur;
};
// The eleven columns of the list, 15630 twips in all.
const Colonne kColonnes[] = {{" N° SS", 1400},
                             {" Nom", 1600},
                             {" Prénom", 1500},
                             {"Date de naissance", 1100},
                             {" Durée de travail", 1100},
                             {"U", 300},
                             {" Salaire annuel", 1200},
                             {" Fonction", 1300},
                             {" Adresse", 2430},
                             {" Compte CCP", 1500},
                             {" Compte bancaire", 2200}};
// The caption row is taller than the data rows, and the title band is 480 high, of which its text
// box uses 400.
constexpr int kHauteurLegendes = 480;
constexpr int kHauteurLigne = 420;
constexpr int kHauteurTitre = 480;

// One ruled row of cells: vertical rules between the columns, a rule under it.
void rangee(pp::Page& page, int y, int hauteur, const QStringList& textes, bool legendes) {
  // Captions are bold and data rows plain; only the caption row draws a top rule, because each
  // data row sits on the rule drawn under the row above it.
  const pp::Font police = arial(8.25, legendes);
  int x = 0;
  if (legendes) page.add(pp::Line{0, y, kLargeurLignes, y});
  page.add(pp::Line{0, y, 0, y + hauteur});
  // The texts are matched to kColonnes by index, so there can be no more of them than there are
  // columns.
  for (int i = 0; i < textes.size(); ++i) {
    const int l = kColonnes[i].largeur;
    const pp::Align a = legendes && i == 0 ? pp::Align::Left : pp::Align::Center;
    // Each text is inset 30 inside its cell and loses 45 of the row height.
    page.add(boite(x + 30, y + 30, l - 60, hauteur - 45, textes[i], police, a));
    x += l;
    page.add(pp::Line{x, y, x, y + hauteur});
  }
  page.add(pp::Line{0, y + hauteur, kLargeurLignes, y + hauteur});
}

// One line of the declaration under the captions.
void rangeeLigne(pp::Page& page, int y, const LigneImprimee& l) {
  // The values follow the column order of kColonnes.
  rangee(page, y, kHauteurLigne,
         {l.num_salarie, l.nom, l.prenom, l.date_naiss, l.nbj_travail, l.type_dure, l.sal_annuel, l.profes, l.adresse,
          l.num_cpt_ccp, l.num_cpt_banc},
         false);
}

}  // namespace

// The whole list is built in memory, every page at once; PagesLignesDas gives the same layout one
// page at a time.
pp::Document etatLignesDas(const std::vector<LigneImprimee>& lignes) {
  pp::Document d = paysage(QStringLiteral("Lignes DAS"), kLargeurLignes);
  QStringList legendes;
  for (const Colonne& c : kColonnes) legendes << QString::fromUtf8(c.legende);

  pp::Page* page = &d.newPage();
  // Report header, on the first page only.
  pp::Font titre = arial(12, true);
  page->add(boite(0, 0, kLargeurLignes, kHauteurTitre - 80, QStringLiteral("DAS VELMORANT"), titre));
  int y = kHauteurTitre;
  auto enTete = [&]() {
    rangee(*page, y, kHauteurLegendes, legendes, true);
    y += kHauteurLegendes;
  };
  enTete();
  // A row goes on while its bottom stays within the printable height; otherwise a new page starts
  // at y 0 with the captions repeated but without the title.
  const int bas = d.printableHeight();
  for (const LigneImprimee& l : lignes) {
    if (y + kHauteurLigne > bas) {
      page = &d.newPage();
      y = 0;
      enTete();
    }
    rangeeLigne(*page, y, l);
    y += kHauteurLigne;
  }
  return d;
}

// The key binds the employer, the year and the type to every query this object runs.
PagesLignesDas::PagesLignesDas(common::Commande& cmd, platform::Connection& cnx, const EnteteDas& entete)
    : cmd_(cmd), cnx_(cnx), cle_{entete.num_emp, entete.annee, entete.Type} {
  setup_ = paysage(QStringLiteral("Lignes DAS"), kLargeurLignes);
  // As the whole list places them: a row goes on while it fits, and a new
  // page takes at least one row under its captions.
  const int bas = setup_.printableHeight();
  // With a printable height of 10800, the first page, which holds the title and the captions,
  // takes (10800−480−480)/420 = 23 rows, and each later page takes (10800−480)/420 = 24. The first
  // page may hold none, but a later page holds at least one, which also keeps the modulo in
  // paginer from dividing by zero.
  premiere_ = std::max(0, (bas - kHauteurTitre - kHauteurLegendes) / kHauteurLigne);
  suivantes_ = std::max(1, (bas - kHauteurLegendes) / kHauteurLigne);
}

void PagesLignesDas::paginer() {
  // The result is kept once a walk has finished; if the walk ends by an exception, pagine_ stays
  // false and the next call walks again from the first row.
  if (pagine_) return;
  // The rows walked once in their order, keeping the row id of the row
  // that starts each page after the first. The walk is a step of the long
  // work running every few thousand rows: the clerk sees it go and may stop
  // it (it starts again from the first row when asked again).
  cmd_.ActiveConnection = &cnx_;
  cmd_.CommandText = QStringLiteral("select l.rowid ") + kSourceLignes + QStringLiteral(" order by l.rowid");
  platform::ForwardRecordset rs;
  rs.open(cmd_.CommandText, *cmd_.ActiveConnection, cle_);
  std::vector<qint64> debuts;
  qint64 rang = 0;
  for (;;) {
    // The long work is stepped before the first row and then after every 4096 rows.
    if (rang % 4096 == 0)
      platform::workStep(rang, 0, QStringLiteral("Mise en pages : %1 pages").arg(1 + qint64(debuts.size())));
    if (!rs.next()) break;
    ++rang;
    // With 23 and 24, rows 24, 48, 72 and so on start pages 2, 3 and 4, and the rowid of each of
    // those rows is stored.
    if (rang > premiere_ && (rang - 1 - premiere_) % suivantes_ == 0) debuts.push_back(rs.value(0).toLongLong());
  }
  // The page starts are stored only once the walk is complete.
  debuts_ = std::move(debuts);
  pagine_ = true;
}

qint64 PagesLignesDas::pageCount() {
  paginer();
  // There is always at least one page; with no rows it holds the title and the captions alone.
  return 1 + qint64(debuts_.size());
}

void PagesLignesDas::makePage(qint64 index, pp::Page& page) {
  paginer();
  // The page is cleared first, so an index out of range gives a blank page.
  page.items.clear();
  if (index < 0 || index > qint64(debuts_.size())) return;
  const int rangees = index == 0 ? premiere_ : suivantes_;
  std::vector<LigneImprimee> lignes;
  if (rangees > 0) {
    cmd_.ActiveConnection = &cnx_;
    cmd_.CommandText = kColonnesLignes + kSourceLignes + QStringLiteral(" and l.rowid >= ? order by l.rowid limit ?");
    // The first page starts below every possible rowid, so its first row is the first in the
    // table; later pages start at their recorded rowid, and the limit takes exactly that page's
    // share of rows.
    const qint64 debut = index == 0 ? std::numeric_limits<qint64>::min() : debuts_[size_t(index - 1)];
    platform::Recordset rs;
    rs.open(cmd_.CommandText, *cmd_.ActiveConnection, cle_ + QVariantList{debut, rangees});
    lignes.reserve(size_t(rs.recordCount()));
    for (int r = 0; r < rs.recordCount(); ++r) lignes.push_back(ligneImprimee(rs, r));
  }
  QStringList legendes;
  for (const Colonne& c : kColonnes) legendes << QString::fromUtf8(c.legende);
  int y = 0;
  if (index == 0) {
    page.add(boite(0, 0, kLargeurLignes, kHauteurTitre - 80, QStringLiteral("DAS VELMORANT"), arial(12, true)));
    y = kHauteurTitre;
  }
  rangee(page, y, kHauteurLegendes, legendes, true);
  y += kHauteurLegendes;
  for (const LigneImprimee& l : lignes) {
    rangeeLigne(page, y, l);
    y += kHauteurLigne;
  }
}

// Null totals count as zero in the comparison, so a header missing a value is compared as if it
// were 0.
bool totauxDifferentsImpression(const EnteteDas& entete) {
  EnteteDas e = entete;
  for (QVariant* v : {&e.sum_annuel, &e.total_salarie, &e.sum_calc, &e.total_calc})
    if (vb::isNull(*v)) *v = 0;
  return totauxDifferent(e);
}

// Any print notice is shown through the common error box.
pp::PrintAnnouncer annoncesImpression() {
  return common::annoncesImpression([](const QString& texte) { Affiche_Erreur(texte); });
}

namespace {

// Builds the document (nothing when refused or declined) and opens its
// preview; a failure goes to the common error box.
template <class F>
std::optional<pp::Document> montrer(F construire, QWidget* parent) {
  try {
    // The built document is returned as well as previewed, so a caller can still use it after the
    // preview.
    std::optional<pp::Document> d = construire();
    if (d) pp::openPreview(*d, parent, annoncesImpression());
    return d;
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return std::nullopt;
  }
}

}  // namespace

std::optional<pp::Document> imprimerEnteteDeclaration(common::Commande& cmd, platform::Connection& cnx,
                                                      const EnteteDas& entete, QWidget* parent) {
  return montrer(
      [&]() -> std::optional<pp::Document> {
        // The totals are checked before anything is read, and a mismatch refuses the print with a
        // warning.
        if (totauxDifferentsImpression(entete)) {
          Avertir(kTotauxDifferentsEntete);
          return std::nullopt;
        }
        const auto formulaire = lireFormulaireEntete(cmd, cnx, entete);
        if (formulaire.empty()) {
          Avertir(QStringLiteral("L'employeur de cette DAS est introuvable : l'entête ne peut pas être imprimée."));
          return std::nullopt;
        }
        return etatEnteteDas(formulaire);
      },
      parent);
}

bool imprimerLignesDeclaration(common::Commande& cmd, platform::Connection& cnx, const EnteteDas& entete,
                               QWidget* parent) {
  bool apercu = false;
  try {
    // Here a mismatch is only a question; any answer other than Yes returns without printing.
    if (totauxDifferentsImpression(entete) &&
        platform::MsgBox(kTotauxDifferentsLignes, platform::Buttons::YesNo, platform::Icon::None, common::AppTitle) !=
            platform::Answer::Yes)
      return false;
    PagesLignesDas pages(cmd, cnx, entete);
    const QString titreTravail = QStringLiteral("Impression des lignes DAS");
    QString refus;
    {
      // The pages of a long list are counted, and those of a preview made
      // and drawn, under a progress window the clerk may stop; none stays
      // open while a box or a dialog is.
      platform::LongWork travail(titreTravail, QStringLiteral("Mise en pages des lignes DAS"));
      // Counting the pages runs paginer under the progress window, and the count then decides
      // between the preview and the print dialog.
      apercu = pages.pageCount() <= pp::kPreviewPageLimit;
      if (apercu && pp::openPreview(pages, parent, annoncesImpression(), &refus)) return true;
    }
    // When the preview did not open, the text it left in refus is shown only after the progress
    // window has closed.
    if (apercu) {
      Affiche_Erreur(refus);
      return false;
    }
    // The preview keeps every page it shows: a longer list goes to the
    // print dialog, and only its pages are drawn, one at a time; the clerk
    // sees them go and may stop them.
    return pp::printThroughDialog(pages, titreTravail, annoncesImpression());
  } catch (const platform::WorkStopped&) {
    // apercu, which is set once the pages are counted, decides whether the stop is announced as a
    // stopped preview or as a stopped print.
    if (apercu)
      common::annoncerApercuArrete();
    else
      common::annoncerImpressionArretee();
    return false;
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return false;
  }
}

}  // namespace das
