/*
 * Builds the disc cover of a declaration. lireJaquette runs one query joining the declaration's
 * header row to its employer and turns each returned row into a DonneesJaquette. jaquette then
 * draws each entry as a fixed band made of a square frame, an optional logo and text runs, placing
 * as many bands on a page as its printable height holds. All positions are twips measured from the
 * top of the band.
 */
#include "das/jaquette_cd.h"

#include "common/programme.h"
#include "platform/database.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;
namespace pp = platform::print;

namespace das {

namespace {
constexpr int kBande = 6930;  // detail band height, twips
constexpr int kCarre = 6803;  // the 12 cm frame
constexpr int kLogo = 1695;

// Builds an Arial font at the given point size; fractional sizes such as 14.25 are passed on
// unchanged.
pp::Font arial(double points, bool gras = false, bool souligne = false) {
  pp::Font f;
  f.family = QStringLiteral("Arial");
  f.pointSize = points;
  f.bold = gras;
  f.underline = souligne;
  return f;
}
}  // namespace

// The connection and text are set on the shared command object, and the recordset is then opened
// from both. The condition is bound as the first parameter, so it comes back as column 0, ahead of
// the four columns whose order matches DonneesJaquette.
QList<DonneesJaquette> lireJaquette(common::Commande& cmd, platform::Connection& cnx, const Declaration& d) {
  cmd.ActiveConnection = &cnx;
  cmd.CommandText = QStringLiteral(
      "select ? as condition, entete_das.num_emp, entete_das.annee, employeur.rais_soc, employeur.adresse "
      "from entete_das inner join employeur on entete_das.num_emp = employeur.num_emp "
      "where entete_das.num_emp = ? and entete_das.annee = ? and entete_das.Type = ?");
  const QString condition = d.type > 1 ? QStringLiteral("(Complémentaire)") : QString();
  platform::Recordset rs;
  rs.open(cmd.CommandText, *cmd.ActiveConnection, {condition, d.num_emp, d.annee, d.type});
  QList<DonneesJaquette> out;
  const int n = rs.recordCount();
  for (int i = 0; i < n; ++i)
    out << DonneesJaquette{vb::textOr(rs.valueAt(i, 0)), vb::textOr(rs.valueAt(i, 1)), rs.valueAt(i, 2),
                           vb::textOr(rs.valueAt(i, 3)), vb::textOr(rs.valueAt(i, 4))};
  return out;
}

pp::Document jaquette(const QList<DonneesJaquette>& lignes, const QImage& logo) {
  pp::Document doc;
  doc.title = QStringLiteral("Jaquette CD");
  doc.marginLeft = doc.marginTop = doc.marginRight = doc.marginBottom = 1440;
  // At least one band per page, even when the printable height is shorter than a band. For
  // example, a printable height of 14000 gives 14000 / 6930 = 2 bands.
  const int parPage = std::max(1, doc.printableHeight() / kBande);
  // place starts full, so the first entry opens a page; an empty list gives a document with no
  // pages.
  int place = parPage;
  for (const DonneesJaquette& l : lignes) {
    if (place == parPage) {
      doc.newPage();
      place = 0;
    }
    pp::Page& page = doc.pages.back();
    // The band's top is its index times kBande, so the second band on a page starts at y 6930.
    const int y = place++ * kBande;
    // The square frame, four lines from the band's top left corner.
    page.add(pp::Line{0, y, kCarre, y});
    page.add(pp::Line{kCarre, y, kCarre, y + kCarre});
    page.add(pp::Line{kCarre, y + kCarre, 0, y + kCarre});
    page.add(pp::Line{0, y + kCarre, 0, y});
    if (!logo.isNull()) {
      // The picture keeps its proportions inside its square box.
      const QSize fit = logo.size().scaled(kLogo, kLogo, Qt::KeepAspectRatio);
      page.add(pp::Picture{2550 + (kLogo - fit.width()) / 2, y + (kLogo - fit.height()) / 2, fit.width(), fit.height(),
                           logo});
    }
    // Adds a text run whose top is given relative to the band.
    auto texte = [&page, y](int x, int top, int w, int h, const QString& t, const pp::Font& f) {
      pp::Text run;
      run.x = x;
      run.y = y + top;
      run.width = w;
      run.height = h;
      run.text = t;
      run.font = f;
      page.add(run);
    };
    texte(2268, 1800, 2265, 570, QStringLiteral("VELMORANT"), arial(14.25, true));
    texte(567, 2835, 2265, 570, QStringLiteral("Employeur"), arial(15.75, true));
    texte(1134, 3402, 2268, 567, QStringLiteral("Numéro:"), arial(15.75));
    texte(2835, 3420, 3405, 570, l.num_emp, arial(12));
    texte(1134, 4100, 5103, 400, l.rais_soc, arial(12));
    texte(1134, 4700, 5102, 800, l.adresse, arial(12));
    texte(567, 5850, 1134, 570, QStringLiteral("Année"), arial(14.25, true));
    // The year is written as text and underlined.
    texte(1701, 5900, 1695, 570, vb::textOr(l.annee), arial(12, false, true));
    texte(3402, 5900, 2267, 570, l.condition, arial(12));
  }
  return doc;
}

// Loaded from the Qt resources. A missing resource gives a null image, which jaquette then does
// not draw.
QImage logoFonds() { return QImage(QStringLiteral(":/fond.png")); }

}  // namespace das
