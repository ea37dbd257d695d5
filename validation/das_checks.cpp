/*
 * Checks the fields of one DAS detail line (r_.ligne) through four entry points, one for dates,
 * numbers, coded fields and texts, each switching on a LabelDas. A finding goes to ajouter, or to
 * Constats::corriger when it carries a replacement for the field. Each entry point first rejects a
 * value containing a NUL. The line identity shown in findings is built lazily by id() and rebuilt
 * only when the line number, SS number or names differ. Coded checks may rewrite fields (the
 * foreigner flag, the entry/exit type) and raise the run counters ninValides and
 * nationauxPresents. preparerCampagne fills the campaign dates that the entry/exit checks compare
 * against.
 */
#include "validation/das_checks.h"

#include <QStringBuilder>
#include <array>
#include <cmath>

#include "common/keys.h"
#include "common/text_checks.h"
#include "platform/vb_error.h"
#include "validation/conversions.h"
#include "validation/field_splitter.h"

namespace validation {

namespace {

using C = Classe;

// libelle indexes this table by size_t(label), so its order must follow LabelDas.
const std::array<QString, 23> kLibelles = {
    QStringLiteral("Etranger"),
    QStringLiteral("N° Salarié"),
    QStringLiteral("Nom"),
    QStringLiteral("Prenom"),
    QStringLiteral("PrenomPere"),
    QStringLiteral("NomMere"),
    QStringLiteral("PrenomMere"),
    QStringLiteral("NIN"),
    QStringLiteral("Nationalite"),
    QStringLiteral("Situation Familiale"),
    QStringLiteral("Date Naissance"),
    QStringLiteral("Adresse"),
    QStringLiteral("Code Fonction"),
    QStringLiteral("Présumé"),
    QStringLiteral("N° Compte CCP"),
    QStringLiteral("Salaire Annuel"),
    QStringLiteral("Durée Travaillée"),
    QStringLiteral("Type Durée Travaillée"),
    QStringLiteral("Date Entrée / Sortie"),
    QStringLiteral("Type Entrée / Sortie"),
    QStringLiteral("Categorie"),
    QStringLiteral("Telephone"),
    QStringLiteral("Mail"),
};

// True when t matches any of the values as est compares them.
bool estUn(const QString& t, std::initializer_list<const char16_t*> valeurs) {
  for (const char16_t* v : valeurs)
    if (est(t, v)) return true;
  return false;
}

// Round half to even, as the old whole-number conversions did.
double arrondiPair(double v) { return v - std::floor(v) == 0.5 ? 2 * std::round(v / 2) : std::round(v); }

}  // namespace

// Returns the display label used in every text of that check.
const QString& libelle(LabelDas label) { return kLibelles[size_t(label)]; }

namespace {
// Shared by the Présumé and Etranger code checks.
const QString kOuiNon = QStringLiteral(" est Différent de O(Oui) ou N(Non)");
}

// The first ten characters of campagne give the first day and the last ten the last day. The entry
// limit is 1 July of annee. Each stays empty when its text is not a date.
void RunDas::preparerCampagne() {
  premierJour = lireDateSouple(QStringView(campagne).left(10));
  dernierJour = lireDateSouple(QStringView(campagne).right(10));
  finCampagneEntree = lireDateSouple(QString(QStringLiteral("01/07/") + annee));
}

const LigneConstat& ControlesDas::id() const {
  const LigneDas& l = r_.ligne;
  // The cached identity is reused while line number, SS number and both names are unchanged; a
  // check that upper-cases a name forces a rebuild.
  if (!idPret_ || id_.numero != r_.numero || id_.numSS != l.num_salarie || id_.nom != l.nom || id_.prenom != l.prenom) {
    id_ = LigneConstat{r_.numero, l.num_salarie, l.nom, l.prenom};
    id_.preparer();
    idPret_ = true;
  }
  return id_;
}

// ---- Dates

bool ControlesDas::rejeterNul(const QString& valeur, const QString& label) {
  // A NUL makes a rejection and true, so callers skip the field's own rule.
  if (!contientNul(valeur)) return false;
  ajouter(rejetNul(id(), label));
  return true;
}

// NumActeNaiss is always checked; Confirme and MotifDuree are checked only for lines that are not
// version 4.
void ControlesDas::verifierNulsLus() {
  const LigneDas& l = r_.ligne;
  rejeterNul(l.NumActeNaiss, QStringLiteral("NumActeNaiss"));
  if (r_.version4) return;
  rejeterNul(l.confirme, QStringLiteral("Confirme"));
  rejeterNul(l.MotifDuree, QStringLiteral("MotifDuree"));
}

void ControlesDas::Verif_Date(QString& valeur, LabelDas label) {
  const QString& lab = libelle(label);
  if (rejeterNul(valeur, lab)) return;
  // A value of blanks only counts as empty.
  const bool blanc = sansBlancsAutour(valeur).isEmpty();
  if (label == LabelDas::DateNaissance) {
    if (blanc) {
      // The one long text with a blank after "Ligne N°:".
      const LigneConstat& l = id();
      ajouter(constat(C::Rejet, true, l,
                      QStringLiteral("Ligne N°: ") % QString::number(l.numero) % QStringLiteral("  -  N° SS: ") %
                          l.numSS % QStringLiteral("  -  Nom : ") % l.nom % u' ' % l.prenom %
                          QStringLiteral("  -  Date Naissance est Vide"),
                      QStringLiteral("Date Naissance est Vide")));
      return;
    }
    if (!estDateSouple(valeur)) {
      ajouter(standard(C::Rejet, true, id(), lab, valeur, QStringLiteral(" est Non Valide")));
      return;
    }
    // The year comes from the last four characters. With period year C, C-16 passes, C-15 is
    // rejected as under 15, and anything before C-100 as over 100.
    const double y = valeurEnTete(QStringView(valeur).right(4));
    const double c = valeurEnTete(r_.annee);
    if (y > c - 16)
      ajouter(standard(C::Rejet, true, id(), lab, valeur, QStringLiteral(" est Non Valide"),
                       QStringLiteral(" age de moins de 15 ans")));
    else if (y < c - 100)
      ajouter(standard(C::Rejet, true, id(), lab, valeur, QStringLiteral(" est Non Valide"),
                       QStringLiteral(" age de plus de 100 ans")));
  } else if (label == LabelDas::DateEntreeSortie) {
    if (blanc) {
      const LigneConstat& l = id();
      // The short text repeats the empty value after " = ".
      ajouter(constat(C::Rejet, true, l, prefixeNom(l) % QStringLiteral("  -  ") % lab % QStringLiteral(" est Vide"),
                      lab % QStringLiteral(" = ") % valeur % QStringLiteral(" est vide ")));
      return;
    }
    if (!estDateSouple(valeur)) ajouter(standard(C::Rejet, true, id(), lab, valeur, QStringLiteral(" est Non Valide")));
  }
}

// ---- Identity numbers, salary and duration

void ControlesDas::Verif_Numerique(QString& valeur, LabelDas label) {
  const QString& lab = libelle(label);
  if (rejeterNul(valeur, lab)) return;
  const LigneDas& l = r_.ligne;
  // An amount is a plain decimal number: "1.5e3" would add nothing to the total.
  if ((label != LabelDas::Nin && !lireNombre(valeur)) || (label == LabelDas::SalaireAnnuel && !decimalSimple(valeur))) {
    ajouter(standard(C::Rejet, true, id(), lab, valeur, QStringLiteral(" est Non Numérique")));
    return;
  }
  // A negative leading value is reported like a non-number.
  if (valeurEnTete(valeur) < 0) {
    ajouter(standard(C::Rejet, true, id(), lab, valeur, QStringLiteral(" est Non Numérique")));
    return;
  }

  switch (label) {
    case LabelDas::NumSalarie: {
      // Only an exact twelve zeros counts as not provided.
      if (est(l.num_salarie, u"000000000000")) {
        ajouter(constat(C::Rejet, true, id(), prefixeNom(id()) % QStringLiteral("  N° SS non fournie !"),
                        lab % QStringLiteral(" / N° SS Incorrecte !")));
      } else if (QStringView(l.date_naiss).right(2) != QStringView(l.num_salarie).left(2)) {
        ajouter(constat(C::Rejet, true, id(),
                        prefixe(id()) % QStringLiteral("   Numéro SS ou date naissance Incorrecte !"),
                        lab % QStringLiteral(" / Pas de concordance entre le Numéro  SS et la date de naissance !")));
      } else if (l.num_salarie.size() != 12) {
        ajouter(constat(C::Rejet, true, id(),
                        prefixe(id()) % QStringLiteral("  Taille  Numéro SS doit être égal à 12 !"),
                        lab % QStringLiteral(" / la Numéro SS est constitué de 12 chiffres !")));
      } else {
        // A non-digit among the first ten characters gives no key: the key is wrong.
        bool cleJuste = false;
        const QString dix = l.num_salarie.left(10);
        // Only ten digits give a key to compare with the last two characters.
        if (QueDesChiffres(dix)) cleJuste = Cle_SS(dix) == QStringView(l.num_salarie).right(2);
        if (!cleJuste)
          ajouter(constat(C::Rejet, true, id(),
                          prefixe(id()) % QStringLiteral("  Clés de controle du Numéro  SS incorrecte ! "),
                          lab % QStringLiteral(" /  Clés SS Incorrecte")));
        else if (est(l.etranger, u"N") && QStringView(l.num_salarie).mid(2, 4) != QStringView(l.NumActeNaiss).right(4))
          ajouter(constat(C::Rejet, false, id(),
                          prefixe(id()) % QStringLiteral("  ou Numéro acte de naissance Incorrecte "),
                          lab % QStringLiteral(" pas de correspondance entre N° acte de naissance et N° SS")));
      }
      return;
    }
    case LabelDas::Nin: {
      // Foreigners have no NIN rule.
      if (est(l.etranger, u"O")) return;
      // Needs 18 characters and no leading "00", with characters 10 to 14 (0-based mid(9, 5))
      // equal to the whole birth act number.
      if (valeur.size() != 18 || valeur.startsWith(QStringLiteral("00")) ||
          QStringView(valeur).mid(9, 5) != QStringView(l.NumActeNaiss)) {
        const LigneConstat& li = id();
        Constat c = constat(C::Corrige, false, li,
                            prefixe(li) % QStringLiteral("  -  NIN : ") % l.NIN % QStringLiteral(" Incorrecte "),
                            QStringLiteral("NIN NIN Incorrecte"));
        // The name column holds the NIN instead of the name.
        c.nom = l.NIN;
        ajouter(std::move(c));
      } else if (est(l.type_date_es, u"E")) {
        ++r_.ninValides;
      }
      return;
    }
    case LabelDas::DureeTravaillee: {
      // Always holds a value: a duration lireNombre cannot read was rejected above.
      const double duree = *lireNombre(valeur);
      // A salary that does not read as a number was listed by its own check;
      // the rules that weigh it are skipped.
      const std::optional<double> salaire = lireNombre(l.sal_annuel);
      // Any non-empty MotifDuree counts as a motive; motifConnu also requires one of the four
      // listed names.
      const bool motif = !l.MotifDuree.isEmpty();
      const bool motifConnu = estUn(l.MotifDuree, {u"Prime", u"Rappel", u"Bénéfice", u"Solde Tout Compte"});
      const QString nulle = QStringLiteral(" est (>0) pour un Salaire Annuel Nul (=0)");
      // Only the first matching branch reports. Version 4 lines with zero salary and positive
      // duration are rejected; other versions only when no motive is given.
      if (salaire && r_.version4 && *salaire == 0 && duree > 0) {
        ajouter(standard(C::Rejet, true, id(), lab, valeur, nulle,
                         QStringLiteral(" Veuillez utiliser la dernière version SVP")));
      } else if (salaire && !r_.version4 && *salaire == 0 && duree > 0 && !motif) {
        ajouter(standard(C::Rejet, true, id(), lab, valeur, nulle,
                         QStringLiteral(" Veuillez valider cette information sur la dernière version SVP")));
      } else if (!r_.version4 && motif && !motifConnu) {
        ajouter(constat(C::Rejet, true, id(),
                        prefixeNom(id()) % QStringLiteral("  -  ") % l.MotifDuree %
                            QStringLiteral(" Motif de durée Null non valide"),
                        l.MotifDuree % QStringLiteral(" Motif de durée Null non valide")));
      } else if (!r_.version4 && motifConnu && duree > 0) {
        ajouter(constat(C::Rejet, true, id(),
                        prefixeNom(id()) % QStringLiteral("  -  ") % l.MotifDuree %
                            QStringLiteral(" Motif de durée non autorisé pour salaire positif"),
                        l.MotifDuree % QStringLiteral(" Motif de durée non autorisé")));
      } else if (salaire && *salaire == 0 && duree == 0) {
        ajouter(
            constat(C::Corrige, false, id(),
                    prefixeNom(id()) % QStringLiteral("  -  ") % lab % QStringLiteral(" et Salaire Annuel Nuls (=0)"),
                    lab % QStringLiteral(" et Salaire Annuel Nuls (=0)")));
      } else if (salaire && *salaire >= 20000) {
        // Hours per unit: H 1, J 8, M 173. Any other type leaves 0, so the line always counts as
        // under 120 hours.
        double facteur = 0;
        if (est(l.type_dure, u"H"))
          facteur = 1;
        else if (est(l.type_dure, u"J"))
          facteur = 8;
        else if (est(l.type_dure, u"M"))
          facteur = 173;
        // J with 10 days gives 80 hours, under 120. Version 4 is rejected outright; other versions
        // are rejected unless confirme is "O".
        const double heures = arrondiPair(duree * facteur);
        const auto court = [&]() -> QString {
          return lab % QStringLiteral(" = ") % valeur % QStringLiteral(" Veuillez utiliser la dernière version SVP");
        };
        if (heures < 120 && r_.version4)
          ajouter(constat(C::Rejet, true, id(),
                          prefixeNom(id()) % QStringLiteral("  durée de moins de 15j pour salaire de plus de 20000, "
                                                            "veuillez utiliser la dernière version et confirmer SVP !"),
                          court()));
        else if (heures < 120 && !est(l.confirme, u"O"))
          ajouter(constat(C::Rejet, true, id(),
                          prefixeNom(id()) % QStringLiteral("  durée de moins de 15j pour salaire de plus de 20000, "
                                                            "veuillez confirmer avec la présente version SVP !"),
                          court()));
      }
      return;
    }
    default:
      return;
  }
}

// ---- Coded fields and their corrections

bool ControlesDas::Duree_Compatible() const {
  const LigneDas& l = r_.ligne;
  double facteur = 0;
  // Sets the units per day to compare: 26 per month, 1 per day or hour. An unknown type is taken
  // as compatible.
  if (est(l.type_dure, u"M"))
    facteur = 26;
  else if (est(l.type_dure, u"J"))
    facteur = 1;
  else if (est(l.type_dure, u"H"))
    facteur = 1;
  else
    return true;
  const std::optional<double> duree = lireNombre(l.nbj_travail);
  const std::optional<QDate> date = lireDateSouple(l.date_es);
  // An unreadable duration or date cannot be weighed and passes.
  if (!duree || !date) return true;
  qint64 jours = 0;
  // For an entry, days run from the date to 1 July of annee; for an exit, from 1 July of the year
  // before to the date.
  if (est(l.type_date_es, u"E")) {
    const std::optional<QDate> fin = r_.finCampagneEntree;
    if (!fin) return true;
    jours = date->daysTo(*fin);
  } else {
    const std::optional<double> an = lireNombre(r_.annee);
    // Refuses non-finite or huge years so the conversion to int stays in range.
    if (!an || !std::isfinite(*an) || std::abs(*an) > 1e6) return true;
    const int a = int(arrondiPair(*an)) - 1;
    if (!QDate::isValid(a, 7, 1)) return true;
    jours = QDate(a, 7, 1).daysTo(*date);
  }
  // Hours allow 8 per day. Type J, 100 days and duration 120 gives 100 < 120: incompatible.
  const double disponible = est(l.type_dure, u"H") ? 8.0 * double(jours) : double(jours);
  return disponible >= facteur * *duree;
}

bool ControlesDas::corrigerCode(QString& valeur, LabelDas label, std::initializer_list<const char16_t*> permis,
                                const QString& raison, const QString& remplacement) {
  // Returns true only after recording a correction that carries the field and its replacement.
  // Callers then skip the code's further rules.
  if (estUn(valeur, permis)) return false;
  r_.constats->corriger(standard(C::Corrige, false, id(), libelle(label), valeur, raison), valeur, remplacement);
  return true;
}

void ControlesDas::Verif_Code(QString& valeur, LabelDas label) {
  // Upper-cased in place, so the later checks of the line read the upper-case value.
  majusculesEnPlace(valeur);
  const QString& lab = libelle(label);
  if (rejeterNul(valeur, lab)) {
    // A refused foreigner flag is read as national by the later checks and
    // counts: the NIN rate compares national lines with themselves.
    if (label == LabelDas::Etranger) valeur = QStringLiteral("N");
    return;
  }
  LigneDas& l = r_.ligne;
  Constats& k = *r_.constats;
  switch (label) {
    case LabelDas::SituationFamiliale:
      // Allowed codes are M and C; any other is corrected with the default C.
      corrigerCode(valeur, label, {u"M", u"C"}, QStringLiteral(" est Différente de M(Marié) ou C(Célibataire)"),
                   QStringLiteral("C"));
      return;
    case LabelDas::Categorie:
      // Allowed codes are M and F; any other is corrected with the default M.
      corrigerCode(valeur, label, {u"M", u"F"}, QStringLiteral(" est Différente de M(Masculin) ou F(Féminin)"),
                   QStringLiteral("M"));
      return;
    case LabelDas::TypeDuree: {
      if (!estUn(valeur, {u"M", u"J", u"H"})) {
        ajouter(standard(C::Rejet, true, id(), lab, valeur,
                         QStringLiteral(" est Différent de M(Mois), J(Jour) ou H(Heure)")));
        return;
      }
      // A duration that is not a number was listed by its own check.
      const std::optional<double> d = lireNombre(l.nbj_travail);
      if (!d) return;
      // Limits are 12 months, 365 days or 2920 hours: J with 366 is rejected, as is any negative
      // duration.
      const double max = est(valeur, u"M") ? 12 : est(valeur, u"J") ? 365 : 2920;
      if (*d > max || *d < 0)
        ajouter(standard(C::Rejet, true, id(), lab, valeur,
                         QStringLiteral(" pour une Durée Travaillée = ") % l.nbj_travail %
                             QStringLiteral(" Se Trouvant en dehors de l'Intervalle Autorisé")));
      return;
    }
    case LabelDas::Presume:
      if (corrigerCode(valeur, label, {u"O", u"N"}, kOuiNon, QStringLiteral("N"))) return;
      // A presumed date of birth must begin with "01/01".
      if (est(valeur, u"O") && QStringView(l.date_naiss).left(5) != u"01/01") {
        const LigneConstat& li = id();
        ajouter(constat(C::Rejet, true, li,
                        prefixeNom(li) % QStringLiteral(" date de naissance non conforme pour un présumé, elle doit "
                                                        "débuté par 01/01/ + année !"),
                        QStringLiteral(" date de naissance non conforme pour un présumé")));
      }
      return;
    case LabelDas::Etranger:
      if (corrigerCode(valeur, label, {u"O", u"N"}, kOuiNon, QStringLiteral("N"))) return;
      if (est(valeur, u"O")) {
        // The nationality code is trimmed before its leading number is read. 4 and anything
        // outside 1 to 246 are rejected.
        const double nat = valeurEnTete(sansBlancsAutour(l.IdNat));
        if (nat == 4 || nat > 246 || nat < 1) {
          const LigneConstat& li = id();
          ajouter(constat(C::Rejet, true, li,
                          prefixeNom(li) % QStringLiteral("  -  ") % lab % QStringLiteral(" = ") % valeur %
                              QStringLiteral(" code nationalité incorrecte"),
                          lab % QStringLiteral(" mal renseignée")));
        }
      }
      return;
    case LabelDas::Telephone: {
      // A number the phone rule cannot read is an incorrect number.
      bool valide = false;
      try {
        // The rule receives a copy of the field.
        valide = Telephone_Valide(QString(valeur));
      } catch (const platform::VbError&) {
        valide = false;
      }
      if (!valide) ajouter(standard(C::Corrige, false, id(), lab, valeur, QStringLiteral(" est incorrecte")));
      return;
    }
    case LabelDas::Mail:
      if (!Email_Valide(QString(valeur)))
        ajouter(standard(C::Corrige, false, id(), lab, valeur, QStringLiteral(" est incorrecte")));
      return;
    case LabelDas::TypeEntreeSortie: {
      if (corrigerCode(valeur, label, {u"E", u"S"}, QStringLiteral(" est Différent de E(Entrée) ou S(Sortie)"),
                       QStringLiteral("E")))
        return;
      // Runs after the code is known to be E or S.
      if (!Duree_Compatible()) {
        const LigneConstat& li = id();
        ajouter(constat(C::Rejet, true, li,
                        prefixeNom(li) % QStringLiteral("  Nombre de jour travaillé ou Date entrée/sortie non valide "),
                        lab % QStringLiteral(" date incorrecte")));
      }
      // A date that is not a date was listed by its own check.
      const std::optional<QDate> date = lireDateSouple(l.date_es);
      if (date) {
        const std::optional<QDate>& premier = r_.premierJour;
        const std::optional<QDate>& dernier = r_.dernierJour;
        // An entry after the campaign's last day is corrected with date "01/01/1900". The return
        // skips the count of present nationals.
        if (dernier && *date > *dernier && est(l.type_date_es, u"E")) {
          const LigneConstat& li = id();
          k.corriger(constat(C::Corrige, false, li,
                             prefixeNom(li) % QStringLiteral("  -  Date Entrée = ") % l.date_es %
                                 QStringLiteral(" est > Période Campagne"),
                             QStringLiteral("Date Entrée = ") % l.date_es % QStringLiteral(" est > Période Campagne")),
                     l.date_es, QStringLiteral("01/01/1900"));
          return;
        }
        // An exit before the campaign's first day is corrected the same way, and the type is also
        // set to "E" here.
        if (premier && *date < *premier && est(l.type_date_es, u"S")) {
          const LigneConstat& li = id();
          k.corriger(constat(C::Corrige, false, li,
                             prefixeNom(li) % QStringLiteral("  -  Date Sortie = ") % l.date_es %
                                 QStringLiteral(" est < Période Campagne"),
                             QStringLiteral("Date Sortie = ") % l.date_es % QStringLiteral(" est < Période Campagne")),
                     l.date_es, QStringLiteral("01/01/1900"));
          l.type_date_es = QStringLiteral("E");
          return;
        }
      }
      // Counts national lines that end as entries.
      if (est(l.type_date_es, u"E") && est(l.etranger, u"N")) ++r_.nationauxPresents;
      return;
    }
    default:
      return;
  }
}

// ---- Texts and accounts

void ControlesDas::Verif_Texte(QString& valeur, QString& valeur2, LabelDas label) {
  // Both values are upper-cased in place; valeur2 is read only by the accounts' case.
  majusculesEnPlace(valeur);
  majusculesEnPlace(valeur2);
  const QString& lab = libelle(label);
  LigneDas& l = r_.ligne;
  // The line as the findings show it is built at the first finding only:
  // nothing of this check changes it before then. The accounts' check reads
  // both accounts under its one label.
  if (rejeterNul(valeur, lab) || (label == LabelDas::CompteCcp && rejeterNul(valeur2, lab))) return;
  switch (label) {
    case LabelDas::Nom:
    case LabelDas::Prenom:
      // Rejects an empty name or one that fails Verif_SansChiffre. The long text shows both names.
      if (valeur.isEmpty() || !Verif_SansChiffre(valeur)) {
        const LigneConstat& li = id();
        ajouter(constat(C::Rejet, true, li,
                        prefixe(li) % QStringLiteral("  -  Nom : ") % l.nom % QStringLiteral("  - Prénom: ") %
                            l.prenom % QStringLiteral("  -  ") % lab % QStringLiteral(" est Vide ou incorrecte"),
                        lab % QStringLiteral(" est Vide")));
      }
      return;
    case LabelDas::PrenomPere:
    case LabelDas::NomMere:
    case LabelDas::PrenomMere:
      if (valeur.isEmpty() || !Verif_SansChiffre(valeur)) {
        const LigneConstat& li = id();
        Constat c = constat(C::Rejet, true, li,
                            prefixe(li) % QStringLiteral("  -  Prenom Pére : ") % l.PrenomPere %
                                QStringLiteral("  -  ") % lab % QStringLiteral(" est Vide ou incorrecte"),
                            lab % QStringLiteral(" est Vide"));
        // The name column joins the father's first name and the mother's names, two blanks apart.
        c.nom = l.PrenomPere % QStringLiteral("  ") % l.NomMere % QStringLiteral("  ") % l.PrenomMere;
        ajouter(std::move(c));
      }
      return;
    case LabelDas::Nationalite:
      // An empty nationality is corrected with the replacement "004" for IdNat.
      if (valeur.isEmpty()) {
        const LigneConstat& li = id();
        r_.constats->corriger(
            constat(C::Corrige, false, li, prefixeNom(li) % QStringLiteral("  -  ") % lab % QStringLiteral(" est Vide"),
                    lab % QStringLiteral(" = ") % valeur % QStringLiteral(" est Vide")),
            l.IdNat, QStringLiteral("004"));
      }
      return;
    case LabelDas::Adresse: {
      const QStringView t = sansBlancsAutour(valeur);
      // The trimmed length must reach 15. The long text says "Vide" only when nothing is left
      // after trimming.
      if (t.size() < 15) {
        const LigneConstat& li = id();
        Constat c = constat(C::Rejet, true, li,
                            prefixe(li) % QStringLiteral("  -  Adresse : ") % l.adresse %
                                (t.isEmpty() ? QStringLiteral("  Vide ") : QStringLiteral(" non valide")),
                            lab % QStringLiteral(" Vide ou non valide"));
        c.nom = l.adresse;
        ajouter(std::move(c));
      }
      return;
    }
    case LabelDas::CodeFonction: {
      const double code = valeurEnTete(valeur);
      // Rejected when empty, when its leading value is 0 or when it is above 9427.
      if (valeur.isEmpty() || code == 0 || code > 9427) {
        const LigneConstat& li = id();
        ajouter(constat(C::Rejet, true, li,
                        prefixeNom(li) % QStringLiteral("  -  ") % lab % QStringLiteral(" est Vide ou inccorect"),
                        lab % QStringLiteral(" = ") % valeur % QStringLiteral(" est Vide")));
      }
      return;
    }
    case LabelDas::CompteCcp: {
      const QString& ccp = valeur;
      const QString& banc = valeur2;
      // An account is present when its leading value is above zero.
      const bool ccpPresent = valeurEnTete(ccp) > 0;
      const bool bancPresent = valeurEnTete(banc) > 0;
      const char16_t* raison = nullptr;
      // With both present, both must be valid. With only one present, one valid account is enough.
      // With none, the line is always reported.
      if (ccpPresent && bancPresent) {
        // The CCP check works on a copy so the value shown in the texts stays as given.
        QString copie = ccp;
        if (!(Verif_CompteCCP(copie) && Verif_CompteBanque(banc)))
          raison = u" l'un des comptes CCP et/ou bancaire est non valide";
      } else if (ccpPresent || bancPresent) {
        QString copie = ccp;
        const bool ccpValide = Verif_CompteCCP(copie);
        const bool bancValide = Verif_CompteBanque(banc);
        if (!ccpValide && !bancValide) raison = u" Inexistence de compte CCP ou bancaire valide";
      } else {
        raison = u" Inexistence de compte CCP et/ou bancaire valide";
      }
      if (raison) {
        const LigneConstat& li = id();
        // A missing or invalid account does not block the line.
        Constat c = constat(C::Rejet, false, li,
                            prefixeNom(li) % QStringLiteral("  -  ") % lab % QStringLiteral("  ") % ccp %
                                QStringLiteral("   ") % banc % QStringLiteral(" / et compte Bancaire non disponible"),
                            lab % QStringView(raison));
        // The name column holds the CCP number.
        c.nom = ccp;
        ajouter(std::move(c));
      }
      return;
    }
    default:
      return;
  }
}

void ControlesDas::verifierNomsMere() {
  const LigneDas& l = r_.ligne;
  // A mother's first name equal to her non-empty last name is rejected.
  if (l.PrenomMere == l.NomMere && !l.NomMere.isEmpty()) {
    const LigneConstat& li = id();
    ajouter(constat(C::Rejet, true, li, prefixe(li) % QStringLiteral(" Erreur sur le nom et prénom de la mère"),
                    QStringLiteral(" Erreur sur le nom et prénom de la mère")));
  }
}

}  // namespace validation
