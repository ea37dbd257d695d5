/*
 * Does the CI windows' database work: it builds the lines queries, opens the shared lines
 * recordset and remembers the query used, sums a declaration's indemnities exactly, looks up
 * employees and employers, and writes lines and headers. Every write goes through
 * platform::writeKeepingRules, so its rules are checked again at the write. The remembered query
 * (suivi) is what lets EnregistrerModification reopen Rs_LnCi under a new reference. Only
 * OuvrirLignes sets it, so a recordset opened any other way is not followed. Dates read back go
 * through DateDe, which accepts stored and typed texts.
 */
#include "ci/ci_store.h"

#include <QRegularExpression>

#include "common/montant.h"
#include "platform/database.h"
#include "platform/forward_recordset.h"
#include "platform/long_work.h"
#include "platform/rule_write.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/register_rules.h"

namespace vb = platform::vb;

namespace ci {

namespace {

// The same nine columns, in the order each opener of the list expects.
const QString kColonnesBouton = QStringLiteral(
    "n_identif, n_SecSoc, Cpt_z, Date_embauche, Date_arret, Date_reprise, Nb_heure, Salaire_horaire, Mt_indemnise");
const QString kColonnesDoubleClic = QStringLiteral(
    "N_SecSoc, cpt_z, Mt_Indemnise, N_identif, Date_arret, Date_reprise, date_embauche, Nb_Heure, Salaire_Horaire");

// What the CI windows last opened Rs_LnCi on, so that a header modification
// can follow the lines it held to their new reference.
struct Suivi {
  // Only compared with the address of a later Rs_LnCi, never dereferenced.
  const platform::Recordset* lignes = nullptr;
  RequeteLignes requete;
};
// One per program, shared by every window: the last OuvrirLignes wins, whatever recordset it
// opened.
Suivi suivi;

}  // namespace

RequeteLignes RequeteListe(const QString& reference, OrdreColonnes ordre) {
  // The reference is bound as given, untrimmed, so a stored reference with trailing blanks matches
  // only when the caller passes it with them.
  return {QStringLiteral("select %1 from Detail_Ci where n_identif = ?")
              .arg(ordre == OrdreColonnes::Bouton ? kColonnesBouton : kColonnesDoubleClic),
          {reference}};
}

RequeteLignes RequeteRecherche(const QString& reference, const QString& debutNumero) {
  RequeteLignes r = RequeteListe(reference);
  r.sql += QStringLiteral(" and N_SecSoc like ?");
  // The prefix is bound with % appended, so a typed 123 becomes like '123%'. A % or _ in the text
  // keeps its LIKE meaning.
  r.params << debutNumero + QLatin1Char('%');
  return r;
}

RequeteLignes RequeteTriee(const RequeteLignes& base, const QString& champ) {
  // A field name cannot be bound, so it is pasted into the SQL. Anything but a plain identifier,
  // such as "Nb_heure desc", leaves the query unsorted.
  static const QRegularExpression identifiant(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!identifiant.match(champ).hasMatch()) return base;
  return {base.sql + QStringLiteral(" order by ") + champ, base.params};
}

RequeteLignes RequeteExport(const QString& reference) {
  return {QStringLiteral("select N_SecSoc, cpt_z, Mt_indemnise, Nb_heure, Salaire_horaire, Date_Arret, Date_reprise, "
                         "Date_embauche from Detail_CI where N_Identif = ?"),
          {reference}};
}

void OuvrirLignes(platform::Recordset& lignes, platform::Connection& cnx, const RequeteLignes& requete) {
  // Cleared first, so that if open throws, no query stays recorded against this recordset.
  suivi = {};
  lignes.open(requete.sql, cnx, requete.params);
  suivi = {&lignes, requete};
}

Totaux CalculerTotaux(platform::Connection& cnx, const QString& reference) {
  Totaux t;
  // Summed here rather than by the engine, whose sum is a double: the
  // ten-thousandths of large amounts are exact only as integers.
  platform::ForwardRecordset rs;
  rs.open(QStringLiteral("select Mt_Indemnise, N_SecSoc from Detail_CI where N_Identif = ?"), cnx, {reference});
  while (rs.next()) {
    // Every line is counted, null amounts included; only the sum skips them.
    ++t.nombre;
    // Two columns a line: a step every few thousand lines is still many a second.
    if (t.nombre % 4096 == 0)
      platform::workStep(t.nombre, 0, QStringLiteral("Contrôle des totaux : %1 lignes lues").arg(t.nombre));
    const QVariant montant = rs.value(0);
    // Once the sum is out of range, the remaining lines are only counted.
    if (t.horsLimite || vb::isNull(montant)) continue;
    const auto d = MontantEnDixMilliemes(montant.toDouble());
    // Fails for an amount beyond the largest kept, or for a sum past 64 bits. Either sets
    // horsLimite, and somme then stays 0.
    if (!d || !AjouterSansDebordement(t.dixMilliemes, *d)) {
      t.horsLimite = true;
    } else if (!t.horsCentime && !MontantEnCentimes(montant.toDouble())) {
      t.horsCentime = montant.toDouble();
      t.salarieHorsCentime = vb::Trim(vb::textOr(rs.value(1)));
    }
  }
  // For example, 1234500 ten-thousandths give 123.45.
  if (!t.horsLimite) t.somme = vb::CCur(double(t.dixMilliemes) / 10000);
  return t;
}

bool EcrireTotaux(platform::Connection& cnx, const QString& reference, const Totaux& totaux) {
  // Matched on the trimmed key, so a reference stored with trailing blanks still matches. The
  // count of updated rows tells whether a header was found.
  return cnx.execute(QStringLiteral("update Entete_CI set sum_calc = ?, total_calc = ? where trim(N_Identifiant) = ?"),
                     {vb::CCur(totaux.somme), totaux.nombre, vb::Trim(reference)}) > 0;
}

std::optional<QDate> DateDe(const QVariant& valeur) {
  if (vb::isNull(valeur)) return std::nullopt;
  if (valeur.typeId() == QMetaType::QDate) {
    // An invalid QDate counts as none.
    if (valeur.toDate().isValid()) return valeur.toDate();
    return std::nullopt;
  }
  // A date column may hand back its text as stored, "yyyy-MM-dd" (an empty
  // one stands for none), or a typed "dd/mm/yyyy".
  const QString texte = valeur.toString();
  // A yyyy-MM-dd text with non-digits or an impossible month or day gives nullopt here. Shorter
  // texts, the empty one included, go to parseDate.
  if (texte.size() >= 10 && texte[4] == u'-' && texte[7] == u'-') {
    bool a = false, m = false, j = false;
    const QDate d(QStringView(texte).left(4).toInt(&a), QStringView(texte).mid(5, 2).toInt(&m),
                  QStringView(texte).mid(8, 2).toInt(&j));
    if (a && m && j && d.isValid()) return d;
    return std::nullopt;
  }
  return vb::parseDate(texte);
}

std::optional<Salarie> LireSalarie(platform::Connection& cnx, const QString& numero, int cpt) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select nom, prenom, date_naiss from salarie where num_salarie = ? and cpt_z = ?"), cnx,
          {numero, cpt});
  // No such employee gives nullopt. A missing or unreadable birth date becomes a null QDate.
  if (rs.empty()) return std::nullopt;
  Salarie s;
  s.nom = vb::textOr(rs.field(0));
  s.prenom = vb::textOr(rs.field(1));
  s.dateNaiss = DateDe(rs.field(2)).value_or(QDate());
  return s;
}

std::optional<QString> LibelleEmployeur(platform::Connection& cnx, const QString& numero) {
  platform::Recordset rs;
  // The employer number is trimmed before binding; the employee number in LireSalarie is not.
  rs.open(QStringLiteral("select rais_soc, adresse from employeur where num_emp = ?"), cnx, {vb::Trim(numero)});
  if (rs.empty()) return std::nullopt;
  return vb::textOr(rs.field(0)) + QStringLiteral("     ") + vb::textOr(rs.field(1));
}

int NombreLignes(platform::Connection& cnx, const QString& reference) {
  // The reference is bound as stored, not trimmed, unlike RefusEnteteDisparue and DatesDesLignes.
  return cnx.scalar(QStringLiteral("select count(*) from Detail_Ci where n_identif = ?"), {reference}).toInt();
}

platform::WriteRule RegleSansLignes(const QString& reference) {
  // The count runs each time the rule is called, so the same rule checks at the confirmation and
  // again at the write. An empty text allows the delete.
  return [reference](platform::Connection& cnx) {
    if (NombreLignes(cnx, reference) == 0) return QString();
    return QStringLiteral("Impossible de supprimer l'entête, supprimez ses lignes CI d'abord!");
  };
}

QString RefusEnteteDisparue(platform::Connection& cnx, const QString& reference, bool modification) {
  // Any header whose trimmed reference matches keeps the line. Otherwise the refusal is worded for
  // an add or a modification.
  if (cnx.scalar(QStringLiteral("select count(*) from Entete_CI where trim(N_Identifiant) = ?"), {vb::Trim(reference)})
          .toInt() > 0)
    return {};
  return QStringLiteral(
             "L'entête de cette déclaration CI n'existe plus : un autre poste ou une autre copie du programme l'a "
             "supprimée ou lui a donné une autre référence. La ligne n'a pas été %1.")
      .arg(modification ? QStringLiteral("modifiée") : QStringLiteral("ajoutée"));
}

QList<DatesLigneCi> DatesDesLignes(platform::Connection& cnx, const QString& reference) {
  platform::Recordset rs;
  // The left join keeps a line whose employee is gone, with an empty name and first name, so its
  // dates still count.
  rs.open(QStringLiteral("select d.N_SecSoc, s.nom, s.prenom, d.date_arret, d.Date_reprise from Detail_CI d "
                         "left join salarie s on s.Num_Salarie = d.N_SecSoc and s.cpt_z = d.Cpt_z "
                         "where trim(d.N_Identif) = ? order by d.N_SecSoc, d.Cpt_z"),
          cnx, {vb::Trim(reference)});
  QList<DatesLigneCi> lignes;
  for (; !rs.eof(); rs.moveNext())
    lignes.append({vb::textOr(rs.field(0)), vb::textOr(rs.field(1)), vb::textOr(rs.field(2)),
                   DateDe(rs.field(3)).value_or(QDate()), DateDe(rs.field(4)).value_or(QDate())});
  return lignes;
}

bool LigneExiste(platform::Connection& cnx, const QString& reference, const QString& numero, int cpt) {
  return cnx.scalar(QStringLiteral("select count(*) from Detail_CI where N_SecSoc = ? and Cpt_z = ? and N_Identif = ?"),
                    {numero, cpt, reference})
             .toInt() > 0;
}

QString RefusLigneExistante(platform::Connection& cnx, const QString& reference, const QString& numero, int cpt) {
  if (!LigneExiste(cnx, reference, numero, cpt)) return {};
  return QStringLiteral("une ligne Ci existe déja pour ce salarié!");
}

void AjouterLigne(platform::Recordset& lignes, platform::Connection& cnx, const LigneCi& l) {
  // The rules capture l by reference; they run inside writeKeepingRules, before AjouterLigne
  // returns.
  const platform::WriteRule doublon = [&](platform::Connection& c) {
    return RefusLigneExistante(c, l.reference, l.numero, l.cpt);
  };
  const platform::WriteRule entete = [&](platform::Connection& c) { return RefusEnteteDisparue(c, l.reference); };
  // Checked in this order: header, employee, then duplicate; the first refusal stops the write.
  platform::writeKeepingRules(cnx, {entete, registres::RegleSalarieExiste(l.numero, l.cpt), doublon}, [&] {
    // Opened on every column of the declaration's rows so the new row can be filled. This also
    // replaces the remembered query, which is why the caller reopens its own.
    OuvrirLignes(lignes, cnx, {QStringLiteral("select * from Detail_CI where N_Identif = ?"), {l.reference}});
    lignes.addNew();
    registres::Ecrire(lignes, {{QStringLiteral("N_Identif"), l.reference},
                               {QStringLiteral("N_SecSoc"), l.numero},
                               {QStringLiteral("Cpt_z"), l.cpt},
                               {QStringLiteral("Date_embauche"), l.dateEmbauche},
                               {QStringLiteral("date_arret"), l.dateArret},
                               {QStringLiteral("date_reprise"), l.dateReprise},
                               {QStringLiteral("Nb_Heure"), l.heures},
                               {QStringLiteral("Mt_Indemnise"), l.indemnite},
                               {QStringLiteral("Salaire_Horaire"), l.salaire}});
  });
}

void ModifierLigne(platform::Connection& cnx, platform::HeldRow& ligne, const LigneCi& l) {
  // N_Identif is not rewritten: the line stays in its declaration.
  const QString reference = vb::textOr(ligne.value(QStringLiteral("N_Identif")));
  // The rules use the employee stored in the row, not the one in l, since neither is rewritten.
  const platform::WriteRule salarie = registres::RegleSalarieExiste(vb::textOr(ligne.value(QStringLiteral("N_SecSoc"))),
                                                                    ligne.value(QStringLiteral("Cpt_z")).toInt());
  const platform::WriteRule entete = [&](platform::Connection& c) { return RefusEnteteDisparue(c, reference, true); };
  platform::writeKeepingRules(cnx, {entete, salarie}, [&] {
    registres::Ecrire(ligne, {{QStringLiteral("Date_embauche"), l.dateEmbauche},
                              {QStringLiteral("date_arret"), l.dateArret},
                              {QStringLiteral("date_reprise"), l.dateReprise},
                              {QStringLiteral("Nb_Heure"), l.heures},
                              {QStringLiteral("Mt_Indemnise"), l.indemnite},
                              {QStringLiteral("Salaire_Horaire"), l.salaire}});
    // Computed inside the same write, after the new amount is in place, so the header's totals
    // include it. A failure rolls both back.
    EcrireTotaux(cnx, reference, CalculerTotaux(cnx, reference));
  });
}

void AjouterEntete(platform::Connection& cnx, platform::Recordset& rs_EntCi, const QString& employeur, Champs champs) {
  // The new row is added and filled only after the employer rule holds.
  platform::writeKeepingRules(cnx, {registres::RegleEmployeurExiste(employeur)}, [&] {
    rs_EntCi.addNew();
    registres::Ecrire(rs_EntCi, champs);
  });
}

void EnregistrerModification(platform::Connection& cnx, platform::HeldRow& entete, platform::Recordset& Rs_LnCi,
                             const QString& ancienne, const QString& nouvelle, const QDate& arret, const QDate& reprise,
                             Champs champs) {
  // Compared trimmed: "R1 " renamed "R1" moves no line and leaves Rs_LnCi as it is.
  const bool deplacer = vb::Trim(nouvelle) != vb::Trim(ancienne);
  // The lines as they are at the write: another copy may have added or
  // changed one since the click's check.
  const platform::WriteRule dates = [&](platform::Connection& c) {
    // Read under the former reference, because the lines have not moved yet when the rule runs.
    const Refus r = DatesContreLignes(DatesDesLignes(c, ancienne), arret, reprise);
    return r.ok ? QString() : r.message;
  };
  const platform::WriteRule reference = registres::RegleCleLibre(
      QStringLiteral("Entete_CI"), QStringLiteral("N_Identifiant"), nouvelle, ancienne, kReferencePrise);
  platform::writeKeepingRules(cnx, {dates, reference}, [&] {
    // The header first: a header another user changed or deleted moves no line.
    registres::Ecrire(entete, champs);
    if (deplacer)
      cnx.execute(QStringLiteral("update Detail_CI set N_Identif = ? where trim(N_Identif, ' ') = ?"),
                  {nouvelle, vb::Trim(ancienne)});
  });
  // There is nothing to follow when no line moved or the list is closed.
  if (!deplacer || !Rs_LnCi.isOpen()) return;
  // Rs_LnCi follows the lines it held: reopened under the new reference, or
  // read again when it holds the whole table.
  if (suivi.lignes == &Rs_LnCi && !suivi.requete.params.isEmpty() &&
      vb::Trim(suivi.requete.params.first().toString()) == vb::Trim(ancienne)) {
    RequeteLignes r = suivi.requete;
    r.params[0] = nouvelle;
    OuvrirLignes(Rs_LnCi, cnx, r);
  } else if (!Rs_LnCi.source().contains(QLatin1Char(' '))) {
    Rs_LnCi.requery();
  } else {
    return;
  }
  // After the reopen or the requery, the list starts on its first row when it has one.
  if (!Rs_LnCi.empty()) Rs_LnCi.moveFirst();
}

}  // namespace ci
