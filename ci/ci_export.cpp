#include "ci/ci_export.h"

#include <cmath>
#include <cstdlib>

#include "ci/ci_store.h"
#include "ci/header_checks.h"
#include "common/export_file.h"
#include "common/keys.h"
#include "common/main1.h"
#include "common/montant.h"
#include "common/sablier.h"
#include "platform/database.h"
#include "platform/forward_recordset.h"
#include "platform/long_work.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "validation/ci_fichier.h"
#include "validation/controle_parallele.h"
#include "validation/ecrire_ou_refuser.h"

namespace vb = platform::vb;

namespace ci {

namespace {

const QString kAbandon = QStringLiteral("Abandon de la génération du fichier");

[[noreturn]] void sansValeur(const char* champ, const QString& numero) {
  const QString qui = numero.isEmpty() ? QStringLiteral("de l'entête") : QStringLiteral("du salarié %1").arg(numero);
  throw platform::VbError(94, QStringLiteral("Le champ %1 %2 n'a pas de valeur : le fichier n'a pas été créé.")
                                  .arg(QString::fromLatin1(champ), qui));
}

// Appends the digits of n.
void ajouterEntier(QString& ligne, unsigned long long n, int largeurMinimale = 1) {
  char chiffres[24];
  int k = 0;
  do {
    chiffres[k++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0 || k < largeurMinimale);
  while (k > 0) ligne += QLatin1Char(chiffres[--k]);
}

// Appends the plain text of an amount. A currency amount (4 decimals at
// most) below 1e10 is written from its ten-thousandths, digit for digit what
// the default text gives, without its cost for every line of a large
// declaration; any other value takes the default text.
void ajouterMontant(QString& ligne, double v) {
  const std::optional<qint64> d = std::fabs(v) < 1e10 ? MontantEnDixMilliemes(v) : std::nullopt;
  const long long dixMilliemes = d.value_or(0);
  if (!d || double(dixMilliemes) / 10000 != v) {
    ligne += vb::CStr(v);
    return;
  }
  const unsigned long long absolu = std::llabs(dixMilliemes);
  if (dixMilliemes < 0) ligne += QLatin1Char('-');
  ajouterEntier(ligne, absolu / 10000);
  unsigned long long fraction = absolu % 10000;
  if (fraction == 0) return;
  int chiffres = 4;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --chiffres;
  }
  ligne += vb::decimalSeparator();
  ajouterEntier(ligne, fraction, chiffres);
}

// A text without its blanks at both ends, as a view.
QStringView sansBlancs(QStringView t) {
  while (!t.isEmpty() && t.front() == u' ') t = t.mid(1);
  while (!t.isEmpty() && t.back() == u' ') t.chop(1);
  return t;
}

// Appends a text as a field holds it (";" as ",", line breaks as blanks).
void ajouterPropre(QString& ligne, QStringView t) {
  if (common::aNettoyerPourChamp(t))
    ligne += common::pourChamp(t);
  else
    ligne += t;
}

// Appends the plain text of a stored value, trimmed; `numero` names the
// employee of a line ("" for the header) if the value is missing.
void ajouterTexte(QString& ligne, const QVariant& valeur, const char* champ, const QString& numero = QString()) {
  if (vb::isNull(valeur)) sansValeur(champ, numero);
  if (valeur.typeId() == QMetaType::Double) {
    ajouterMontant(ligne, valeur.toDouble());
  } else if (valeur.typeId() == QMetaType::LongLong || valeur.typeId() == QMetaType::Int) {
    const long long n = valeur.toLongLong();
    if (n < 0) ligne += QLatin1Char('-');
    ajouterEntier(ligne, std::llabs(n));
  } else if (valeur.typeId() == QMetaType::QString) {
    ajouterPropre(ligne, sansBlancs(valeur.toString()));
  } else {
    ajouterPropre(ligne, vb::Trim(vb::CStr(valeur)));
  }
}

// Appends a date column's value as day/month/year. The text the database
// keeps, "yyyy-MM-dd", is turned around as it stands once it is a valid date.
void ajouterDate(QString& ligne, const QVariant& valeur, const char* champ, const QString& numero = QString()) {
  if (valeur.typeId() == QMetaType::QString) {
    const QString iso = valeur.toString();
    if (iso.size() == 10 && iso[4] == u'-' && iso[7] == u'-') {
      bool a = false, m = false, j = false;
      const QStringView v(iso);
      if (QDate::isValid(v.left(4).toInt(&a), v.mid(5, 2).toInt(&m), v.mid(8, 2).toInt(&j)) && a && m && j) {
        ligne.append(v.mid(8, 2)).append(QLatin1Char('/')).append(v.mid(5, 2)).append(QLatin1Char('/'));
        ligne.append(v.left(4));
        return;
      }
    }
  }
  const auto d = DateDe(valeur);
  if (!d) sansValeur(champ, numero);
  ligne += vb::FormatDate(*d);
}

// One field of the header.
QString texte(const QVariant& valeur, const char* champ) {
  QString t;
  ajouterTexte(t, valeur, champ);
  return t;
}
QString date(const QVariant& valeur, const char* champ) {
  QString t;
  ajouterDate(t, valeur, champ);
  return t;
}

// Whether Windows-1252 holds every character (most lines are plain ASCII).
bool encodable(const QString& ligne) {
  for (QChar c : ligne)
    if (c.unicode() >= 0x80) return platform::encodeWindows1252(ligne).has_value();
  return true;
}

// The message that stops the export at the first text of a record that
// Windows-1252 cannot hold.
QString nonEncodable(const QString& ligne, const QStringList& textes, const QStringList& noms, const QString& qui) {
  for (int i = 0; i < textes.size(); ++i)
    if (QString m = common::verifierEncodable(textes[i], noms[i], qui); !m.isEmpty()) return m;
  return common::verifierEncodable(ligne, QStringLiteral("?"), qui);
}

// Appends one detail record, valeur(k) giving the k-th stored value of its
// row in the order of the record (N_SecSoc, nom, prenom, date_naiss, profes,
// Date_embauche, date_arret, Date_reprise, Nb_Heure, Salaire_Horaire,
// Mt_Indemnise, IdFonction). A value it needs and the row has not throws,
// naming the field and the employee.
template <typename Valeur>
void ajouterLigne(QString& ligne, Valeur valeur, const QString& numero) {
  static const char* const kNoms[] = {"N_SecSoc",      "nom",        "prenom",       "date_naiss", "profes",
                                      "Date_embauche", "date_arret", "Date_reprise", "Nb_Heure",   "Salaire_Horaire",
                                      "Mt_Indemnise",  "IdFonction"};
  constexpr bool kDate[] = {false, false, false, true, false, true, true, true, false, false, false, false};
  for (int k = 0; k < 12; ++k) {
    const QVariant v = valeur(k);
    if (k == 4) {
      ajouterPropre(ligne, sansBlancs(vb::textOr(v)));  // no profession: an empty field
    } else if (k == 11) {
      const QString code = vb::textOr(v);
      const QStringView fonction = sansBlancs(code);
      ajouterPropre(ligne, fonction.isEmpty() ? QStringView(u"0000") : fonction);
    } else if (kDate[k]) {
      ajouterDate(ligne, v, kNoms[k], numero);
    } else {
      ajouterTexte(ligne, v, kNoms[k], numero);
    }
    ligne += QLatin1Char(';');
  }
}

}  // namespace

EnteteExport LireEnteteExport(platform::Recordset& rs) {
  auto f = [&rs](const char* nom) { return rs.field(QString::fromLatin1(nom)); };
  EnteteExport e;
  e.reference = f("N_Identifiant");
  e.dateArret = f("date_arret");
  e.dateReprise = f("Date_reprise");
  e.montant = f("Montant_Indemnise");
  e.effectif = f("Effect_Mis_arret");
  e.chargePat = f("ChargePat");
  e.chargeCp = f("ChargeCp");
  e.chargeCi = f("ChargeCi");
  e.heures = f("HTS");
  e.compte = f("NCompteBnq");
  e.libelleAgence = f("LibAgBnq");
  e.telephone = f("Telephone");
  e.sommeCalculee = f("sum_calc");
  e.nombreCalcule = f("total_calc");
  return e;
}

std::optional<RefusExport> RefusAvantExport(const EnteteExport& e, const Totaux& lignes) {
  if (vb::isNull(e.compte))
    return RefusExport{QStringLiteral(" Veuillez saisir le numéro de compte bancaire SVP !"), kAbandon};
  if (vb::Val(Reste_97(vb::Mid(e.compte.toString(), 4, 17))) != 0)
    return RefusExport{QStringLiteral(" Numèro de compte bancaire incorrecte  SVP !"), kAbandon};
  // What the fund's check of the header record refuses (older data, stored
  // before the windows checked it), named here rather than after the file is made.
  if (!CompteAccepteParLeFonds(vb::textOr(e.compte)))
    return RefusExport{QStringLiteral("Le numéro de compte bancaire de l'entête (NCompteBnq) « %1 » est refusé par le "
                                      "contrôle de la VELMORANT : %2\r\nCorrigez-le par « Modifier Entête » SVP.")
                           .arg(vb::Trim(vb::textOr(e.compte)), validation::ci::kTexteCompteErrone),
                       kAbandon};
  if (const QString reference = vb::Trim(vb::textOr(e.reference)); !ReferenceEnChiffres(reference))
    return RefusExport{QStringLiteral("La référence de l'entête (N_Identifiant) « %1 » n'est pas faite de 9 à 18 "
                                      "chiffres : le contrôle de la VELMORANT la refuse (« Référence Non Numérique ou "
                                      "Négatif!!! »).\r\nCorrigez-la par « Modifier Entête » SVP.")
                           .arg(reference),
                       kAbandon};
  if (const auto arret = DateDe(e.dateArret), reprise = DateDe(e.dateReprise); arret && reprise && *reprise < *arret)
    return RefusExport{
        QStringLiteral("La date de reprise du chantier (Date_reprise) %1 est antérieure à sa date d'arrêt "
                       "(date_arret) %2 : le contrôle de la VELMORANT rejette ce fichier.\r\nCorrigez "
                       "les dates par « Modifier Entête » SVP.")
            .arg(vb::FormatDate(*reprise), vb::FormatDate(*arret)),
        kAbandon};
  if (vb::isNull(e.libelleAgence))
    return RefusExport{QStringLiteral("libellé agence bancaire non saisi SVP !"), kAbandon};
  if (vb::Trim(e.libelleAgence.toString()).isEmpty())
    return RefusExport{QStringLiteral("libellé agence bancaire vide SVP !"), kAbandon};
  if (vb::isNull(e.telephone) || vb::Trim(e.telephone.toString()).isEmpty())
    return RefusExport{QStringLiteral("Veuillez saisir votre numéro de telephone au niveau du masque affiliation "
                                      "employeur SVP !"),
                       kAbandon};
  // The declared values against the lines as they are now (the stored
  // computed totals may lag behind), to the currency's ten-thousandth. An
  // amount beyond the largest kept cannot be compared: refused, named.
  const QString titreTotaux = QStringLiteral(" Intérruption de génération du Bordereau de paiement");
  if (!vb::isNull(e.montant) && !MontantEnDixMilliemes(vb::CDbl(e.montant)))
    return RefusExport{RefusMontant(QStringLiteral("Montant indemnisé de l'en-tête"), vb::CDbl(e.montant)),
                       titreTotaux};
  if (lignes.horsLimite)
    return RefusExport{QStringLiteral("Le montant indemnisé d'une ligne de cette déclaration CI, ou leur somme, "
                                      "dépasse le plus grand montant accepté (%1) : veuillez corriger les lignes SVP.")
                           .arg(TexteMontantMaximal()),
                       titreTotaux};
  // An amount beyond the cent (older data): the fund's totals would not agree.
  if (lignes.horsCentime)
    return RefusExport{RefusMontant(QStringLiteral("Montant indemnisé du salarié %1").arg(lignes.salarieHorsCentime),
                                    *lignes.horsCentime),
                       titreTotaux};
  if (vb::isNull(e.montant) || vb::isNull(e.effectif) ||
      *MontantEnDixMilliemes(vb::CDbl(e.montant)) != lignes.dixMilliemes ||
      vb::CDbl(e.effectif) != double(lignes.nombre))
    return RefusExport{QStringLiteral("La somme des montants brut déclarés ou le nombre d'employé saisis dans "
                                      "l'en-tête ne correspondent pas aux sommes calculées sur les lignes de cette "
                                      "déclaration CI.\r\nVerifiez vos lignes CI   SVP  !!!!"),
                       titreTotaux};
  return std::nullopt;
}

QString NomFichierFixe(const QString& reference) { return vb::Trim(reference) + QStringLiteral("_CI .txt"); }

QString NomFichierPropose(const QString& reference) { return vb::Trim(reference) + QStringLiteral("_CI.txt"); }

ContenuExport ContenuFichier(platform::Connection& cnx, const EnteteExport& e,
                             validation::ControleEnParallele* controle) {
  ContenuExport c;
  const QStringList champsEntete{
      texte(e.reference, "N_Identifiant"),   date(e.dateArret, "date_arret"),       date(e.dateReprise, "Date_reprise"),
      texte(e.montant, "Montant_Indemnise"), texte(e.effectif, "Effect_Mis_arret"), texte(e.chargePat, "ChargePat"),
      texte(e.chargeCp, "ChargeCp"),         texte(e.chargeCi, "ChargeCi"),         texte(e.heures, "HTS"),
      texte(e.compte, "NCompteBnq"),         texte(e.libelleAgence, "LibAgBnq"),    texte(e.telephone, "Telephone"),
  };
  const QString ligneEntete = champsEntete.join(QLatin1Char(';')) + QLatin1Char(';');
  if (!encodable(ligneEntete)) {
    c.erreur = nonEncodable(ligneEntete, {champsEntete[0], champsEntete[9], champsEntete[10], champsEntete[11]},
                            {QStringLiteral("N_Identifiant"), QStringLiteral("NCompteBnq"), QStringLiteral("LibAgBnq"),
                             QStringLiteral("Telephone")},
                            QString());
    return c;
  }
  c.lignes << kLigneMagique << ligneEntete;
  if (controle) {
    controle->ajouter(kLigneMagique);
    controle->ajouter(ligneEntete);
  }

  // Every line of the declaration in the order it was entered, with its
  // employee: a line without its employee stops the export rather than being
  // left out. Read once, in order, as stored (dates as their text).
  platform::ForwardRecordset rs;
  rs.open(
      QStringLiteral("select d.N_SecSoc, s.nom, s.prenom, s.date_naiss, s.profes, d.Date_embauche, d.date_arret, "
                     "d.Date_reprise, d.Nb_Heure, d.Salaire_Horaire, d.Mt_Indemnise, s.IdFonction, s.cpt_z, d.Cpt_z "
                     "from Detail_CI d left join salarie s on s.num_salarie = d.N_SecSoc and s.cpt_z = d.Cpt_z "
                     "where d.N_Identif = ? order by d.rowid"),
      cnx, {e.reference});
  int lues = 0;
  while (rs.next()) {
    // Every few lines the progress window and the clerk's stop are seen.
    if (++lues % 256 == 0) platform::workStep(lues, 0, QStringLiteral("Lecture des lignes : %1 lignes lues").arg(lues));
    auto valeur = [&rs](int k) { return rs.value(k); };
    const QString numero = vb::Trim(vb::textOr(valeur(0)));
    if (vb::isNull(valeur(12))) {
      c.erreur = QStringLiteral(
                     "Le salarié %1 (compteur %2) d'une ligne de cette déclaration n'existe plus dans la "
                     "table des salariés : le fichier n'a pas été créé.")
                     .arg(numero, vb::textOr(valeur(13)));
      c.lignes.clear();
      return c;
    }
    QString ligne;
    ligne.reserve(160);
    ajouterLigne(ligne, valeur, numero);
    if (!encodable(ligne)) {
      QStringList textes;
      for (int k : {0, 1, 2, 4, 11}) textes << vb::Trim(vb::textOr(valeur(k)));
      c.erreur = nonEncodable(ligne, textes,
                              {QStringLiteral("N_SecSoc"), QStringLiteral("nom"), QStringLiteral("prenom"),
                               QStringLiteral("profes"), QStringLiteral("IdFonction")},
                              numero);
      c.lignes.clear();
      return c;
    }
    if (controle)
      controle->ajouter(ligne);
    else
      c.lignes << ligne;
  }
  return c;
}

IssueExport ExporterFichier(platform::Connection& cnx, const DemandeExport& demande) {
  const EnteteExport& entete = demande.entete;
  // The hourglass from the first check to the file written; never over a box.
  common::Sablier sablier;
  sablier.montrer();
  const QString reference = vb::textOr(entete.reference);
  const QString nomFixe = NomFichierFixe(reference);
  validation::Exportation x;
  x.declaration = QStringLiteral("déclaration CI");
  x.cheminFige = demande.cheminFige;
  x.nomFixe = nomFixe;
  x.nomPropose = NomFichierPropose(reference);
  x.titreDialogue = QStringLiteral("Exporter Fichier");
  x.titreRefus = kAbandon;
  x.succes = QStringLiteral("Fichier Liste Nominative exportée avec succès vers ");
  const int annee = platform::ui().today().year();
  x.format = [annee] { return std::make_unique<validation::ci::FormatCi>(annee); };

  // The checks, the lines and the fund's check of their bytes make one long
  // work, opened at once: its window shows within a moment of the click and
  // "Annuler" stops any part of it, before anything is asked or written. Its
  // refusals are said once it is closed.
  std::optional<RefusExport> refus;
  ContenuExport contenu;
  std::optional<validation::ControleEnParallele::Resultat> fait;
  try {
    platform::LongWork travail(QStringLiteral("Exportation CI"),
                               QStringLiteral("Lignes de la déclaration CI %1").arg(vb::Trim(reference)));
    refus = RefusAvantExport(entete, CalculerTotaux(cnx, reference));
    if (!refus && !common::nomFichierSur(nomFixe))
      refus = RefusExport{QStringLiteral("La référence de cette déclaration contient des caractères qui ne peuvent "
                                         "pas former un nom de fichier : le fichier n'a pas été créé."),
                          kAbandon};
    if (!refus) {
      if (demande.relireLignes) demande.relireLignes();
      // The whole file, and the fund's check beside it over its very bytes,
      // before the path is asked: a refused file asks nothing and writes nothing.
      validation::ControleEnParallele controle(x.format(), x.cheminFige ? x.nomFixe : x.nomPropose);
      contenu = ContenuFichier(cnx, entete, &controle);
      if (contenu.erreur.isEmpty()) fait = controle.resultat();
    }
  } catch (const platform::WorkStopped&) {
    common::annoncerExportationArretee(sablier);
    return IssueExport::Arretee;
  }
  sablier.retirer();
  if (refus) {
    platform::MsgBox(refus->message, platform::Buttons::Ok, platform::Icon::Warning, refus->titre);
    return IssueExport::Refusee;
  }
  if (!contenu.erreur.isEmpty()) {
    platform::MsgBox(contenu.erreur, platform::Buttons::Ok, platform::Icon::Warning, kAbandon);
    return IssueExport::Arretee;
  }
  if (!fait->fichier) {
    Affiche_Erreur(fait->erreur);
    return IssueExport::Arretee;
  }
  x.fichier = std::move(fait->fichier);
  x.controle = std::move(fait->controle);
  fait.reset();
  const validation::ResultatEcriture r = validation::encoderControlerEcrire(x, sablier);
  if (r.issue == validation::IssueEcriture::Ecrit) return IssueExport::Exportee;
  return r.issue == validation::IssueEcriture::Refuse ? IssueExport::Refusee : IssueExport::Arretee;
}

}  // namespace ci
