#include "dac/dac_export.h"

#include <QDir>

#include "common/export_file.h"
#include "common/main1.h"
#include "common/montant.h"
#include "common/sablier.h"
#include "dac/lignes_dac.h"
#include "dac/verif_dac.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "validation/dac_fichier.h"
#include "validation/ecrire_ou_refuser.h"

namespace vb = platform::vb;

namespace dac {

namespace {

enum class Regle {
  TelQuel,         // as stored
  Coupe,           // trimmed
  Date,            // default text of the date
  Montant,         // default text of the amount
  Entier,          // digits
  TelQuelOu,       // as stored; the filler without value or for the empty text
  CoupeOu,         // trimmed; the filler without value or for the empty text
  CoupeVideSiNul,  // trimmed; empty without value
  DateVideSiNul,   // default text of the date; empty without value
  TelQuelVideSiNul,
  Nin,    // as stored; the filler also for a number never typed in
  Email,  // trimmed; the filler also when empty once trimmed
};

struct Champ {
  const char* colonne;  // with its table: "l." the line, "s." the employee
  const char* libelle;  // how the refusals name it
  Regle regle;
  const char* remplissage;
};

const Champ kChamps[] = {
    {"l.NumSalarie", "N° de sécurité sociale", Regle::TelQuel, ""},
    {"s.nom", "Nom", Regle::Coupe, ""},
    {"s.prenom", "Prénom", Regle::Coupe, ""},
    {"s.date_naiss", "Date de naissance", Regle::Date, ""},
    {"s.presume", "Présumé", Regle::TelQuel, ""},
    {"s.NumActeNaiss", "N° d'acte de naissance", Regle::TelQuelOu, "00000"},
    {"s.CommuneNaiss", "Commune de naissance", Regle::TelQuelOu, "0000"},
    {"s.PrenomPere", "Prénom du père", Regle::Coupe, ""},
    {"s.NomMere", "Nom de la mère", Regle::Coupe, ""},
    {"s.PrenomMere", "Prénom de la mère", Regle::Coupe, ""},
    {"s.etranger", "Etranger", Regle::TelQuel, ""},
    {"s.NIN", "NIN", Regle::Nin, "000000000000000000"},
    {"s.num_cpt_ccp", "N° de compte CCP", Regle::CoupeOu, "00000000000000000000"},
    {"s.num_cpt_banc", "N° de compte bancaire", Regle::CoupeOu, "00000000000000000000"},
    {"s.profes", "Profession", Regle::CoupeVideSiNul, ""},
    {"l.Assiette", "Assiette", Regle::Montant, ""},
    {"l.NBJT", "Durée travaillée", Regle::Entier, ""},
    {"l.Type_Nbjt", "Type de durée", Regle::TelQuel, ""},
    {"l.Date_ES", "Date d'entrée ou de sortie", Regle::DateVideSiNul, ""},
    {"l.Type_ES", "Type de mouvement", Regle::TelQuelVideSiNul, ""},
    {"s.Telephone", "Téléphone", Regle::CoupeOu, "0000000000"},
    {"s.Email", "E-mail", Regle::Email, "Non fournie"},
    {"s.CinNumber", "N° de carte d'identité", Regle::CoupeOu, "000000000000000"},
    {"s.IdNat", "Nationalité", Regle::CoupeOu, "000"},
    {"s.adresse", "Adresse", Regle::CoupeVideSiNul, ""},
};
constexpr int kNombreChamps = int(std::size(kChamps));

QString texteDate(const QVariant& v) {
  const QVariant d = dateLue(v);
  if (d.typeId() == QMetaType::QDate) return vb::FormatDate(d.toDate());
  return vb::textOr(d);
}

// The text of one field; nullopt when a field written without a filler has
// no value.
std::optional<QString> valeurChamp(const Champ& c, const QVariant& v) {
  const bool nul = vb::isNull(v);
  const QString brut = vb::textOr(v);
  const QString remplissage = QString::fromUtf8(c.remplissage);
  switch (c.regle) {
    case Regle::TelQuel:
      return nul ? std::nullopt : std::optional(brut);
    case Regle::Coupe:
      return nul ? std::nullopt : std::optional(vb::Trim(brut));
    case Regle::Date:
      return nul ? std::nullopt : std::optional(texteDate(v));
    case Regle::Montant:
      return nul ? std::nullopt : std::optional(vb::CStr(vb::CDbl(v)));
    case Regle::Entier:
      return nul ? std::nullopt : std::optional(QString::number(qlonglong(vb::CDbl(v))));
    case Regle::TelQuelOu:
      return brut.isEmpty() ? remplissage : brut;
    case Regle::CoupeOu:
      return brut.isEmpty() ? remplissage : vb::Trim(brut);
    case Regle::CoupeVideSiNul:
      return vb::Trim(brut);
    case Regle::DateVideSiNul:
      return nul ? QString() : texteDate(v);
    case Regle::TelQuelVideSiNul:
      return brut;
    case Regle::Nin:
      return brut.isEmpty() || brut == QString(18, QLatin1Char('_')) ? remplissage : brut;
    case Regle::Email:
      return vb::Trim(brut).isEmpty() ? remplissage : vb::Trim(brut);
  }
  return brut;
}

QString numeroSalarie(const QString& num) { return num.isEmpty() ? QStringLiteral("?") : num; }

}  // namespace

const QStringList kColonnesDetail = [] {
  QStringList out;
  for (const Champ& c : kChamps) out << QString::fromLatin1(c.colonne).mid(2);
  return out;
}();

QString enregistrementEntete(const EnteteExport& e) {
  const QString employeur = (vb::Trim(e.employeur) + QString(8, QLatin1Char(' '))).left(8);
  return QStringList{employeur,
                     e.periode,
                     QString::number(e.type),
                     vb::CStr(e.assiette),
                     QString::number(e.effectifTotal),
                     QString::number(e.effectifReel),
                     QString()}
      .join(QLatin1Char(';'));
}

Enregistrement enregistrementDetail(const QVector<QVariant>& valeurs) {
  Enregistrement r;
  const QString salarie = QStringLiteral("%1 %2 %3")
                              .arg(numeroSalarie(vb::textOr(valeurs.value(0))), vb::Trim(vb::textOr(valeurs.value(1))),
                                   vb::Trim(vb::textOr(valeurs.value(2))))
                              .trimmed();
  for (int i = 0; i < kNombreChamps; ++i) {
    const Champ& c = kChamps[i];
    auto texte = valeurChamp(c, valeurs.value(i));
    if (texte && common::aNettoyerPourChamp(*texte)) *texte = common::pourChamp(*texte);
    if (!texte) {
      r.refus = QStringLiteral(
                    "Le champ « %1 » du salarié %2 n'a pas de valeur : la DAC ne peut pas être exportée, "
                    "veuillez rectifier SVP !")
                    .arg(QString::fromUtf8(c.libelle), salarie);
      return r;
    }
    if (const QString m = common::verifierEncodable(*texte, QString::fromUtf8(c.libelle), salarie); !m.isEmpty()) {
      r.refus = m;
      return r;
    }
    r.texte += *texte + QLatin1Char(';');
  }
  return r;
}

QString nomFichierFixe(const DeclarationDac& d) {
  return d.employeur + QStringLiteral("_DAC_NOMINATIVE_") + d.periode + QStringLiteral(".txt");
}

QString nomFichierPropose(const DeclarationDac& d) {
  return d.employeur + QStringLiteral("_DAC_NOMINATIVE_") + d.periode + QLatin1Char('_') + QString::number(d.type) +
         QStringLiteral(".txt");
}

QString refusSalarieDisparu(platform::Connection& cnx, const DeclarationDac& d) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select l.NumSalarie, l.cpt_z from Ligne_Dac l left join salarie s on s.cpt_z = l.cpt_z and "
                         "s.num_salarie = l.NumSalarie where trim(l.NumEmployeur) = ? and l.Periode = ? and "
                         "l.Type_Dac = ? and s.num_salarie is null order by l.rowid limit 1"),
          cnx, {d.employeur, d.periode, d.type});
  if (rs.recordCount() == 0) return {};
  return QStringLiteral(
             "La ligne DAC du salarié %1 (compteur %2) ne correspond plus à aucun salarié enregistré : la "
             "DAC ne peut pas être exportée. Recréez ce salarié ou supprimez sa ligne.")
      .arg(numeroSalarie(vb::Trim(vb::textOr(rs.valueAt(0, 0)))), vb::textOr(rs.valueAt(0, 1)));
}

ContenuDac contenuDac(const DeclarationDac& d, double assiette, int effectifTotal, int effectifReel) {
  ContenuDac c;
  const QString entete = enregistrementEntete({d.employeur, d.periode, d.type, assiette, effectifTotal, effectifReel});
  if (const QString m = common::verifierEncodable(entete, QStringLiteral("N° employeur ou période"), QString());
      !m.isEmpty()) {
    c.refus = m;
    return c;
  }
  c.lignes << kPremiereLigneDac << entete;
  QStringList colonnes;
  for (const Champ& ch : kChamps) colonnes << QString::fromLatin1(ch.colonne);
  platform::Recordset rs;
  rs.open(QStringLiteral("select ") + colonnes.join(QStringLiteral(", ")) + jointureSalaries(), connexion(),
          {d.employeur, d.periode, d.type});
  for (int i = 1; i <= rs.recordCount(); ++i) {
    // Every few lines the progress window and the clerk's stop are seen.
    if (i % 256 == 0)
      platform::workStep(i, rs.recordCount(),
                         QStringLiteral("Écriture des lignes : %1 sur %2").arg(i).arg(rs.recordCount()));
    rs.setAbsolutePosition(i);
    QVector<QVariant> valeurs(kNombreChamps);
    for (int k = 0; k < kNombreChamps; ++k) valeurs[k] = rs.field(k);
    const Enregistrement e = enregistrementDetail(valeurs);
    if (!e.refus.isEmpty()) {
      c.refus = e.refus;
      c.lignes.clear();
      return c;
    }
    c.lignes << e.texte;
  }
  return c;
}

IssueExport exporterDac(const DemandeExport& demande) {
  const DeclarationDac& d = demande.declaration;
  platform::Connection& cnx = connexion();
  // The hourglass from the first check to the file written; never over a box.
  common::Sablier sablier;
  sablier.montrer();
  // 1. The declared values against those of the lines, recomputed now: the
  // stored computed values may lag behind the lines.
  const TotauxDac totaux = calculerTotaux(cnx, d);
  const double assiette = vb::CDbl(demande.assiette);
  const double effectif = vb::CDbl(demande.effectifTotal);
  // An amount beyond what the sums hold exactly cannot be compared, and one
  // beyond the cent would not agree with the fund's totals: refused, named.
  QString horsLimite;
  if (totaux.horsLimite)
    horsLimite = RefusMontant(QStringLiteral("Assiette d'une ligne"), *totaux.horsLimite);
  else if (totaux.horsCentime)
    horsLimite =
        RefusMontant(QStringLiteral("Assiette du salarié %1").arg(totaux.salarieHorsCentime), *totaux.horsCentime);
  else if (!dixMill(assiette))
    horsLimite = RefusMontant(QStringLiteral("Cumul assiette"), assiette);
  if (!horsLimite.isEmpty()) {
    sablier.retirer();
    platform::MsgBox(horsLimite, platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
    return IssueExport::Refusee;
  }
  if (dixMill(assiette) != totaux.assietteDixMill || effectif != totaux.lignes) {
    sablier.retirer();
    platform::MsgBox(QStringLiteral("La somme des assiettes ou le nombre d'employé saisi dans l'en-tête DAC ne") +
                         QStringLiteral(" correspondent pas aux sommes calculées sur les lignes de cette DAC.") +
                         QStringLiteral("\r\n") + QStringLiteral("Verifiez vos lignes DAC SVP"),
                     platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
    return IssueExport::Refusee;
  }
  // A line whose employee is gone would be left out of the file.
  if (const QString refus = refusSalarieDisparu(cnx, d); !refus.isEmpty()) {
    sablier.retirer();
    platform::MsgBox(refus, platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
    return IssueExport::Refusee;
  }
  // 2. The lines read and checked under the hourglass, their messages without it.
  const ResultatVerif verification = evaluerDac(d.employeur, d.periode, d.type);
  sablier.retirer();
  if (!Verif_Dac(verification)) return IssueExport::Refusee;

  try {
    // The whole file before anything is asked or written.
    sablier.montrer();
    ContenuDac contenu;
    try {
      // A long declaration takes a while: "Annuler" stops it before anything
      // is asked or written.
      platform::LongWork travail(
          QStringLiteral("Exportation DAC"),
          QStringLiteral("Lignes de la DAC %1 de l'employeur %2").arg(vb::Trim(d.periode), vb::Trim(d.employeur)));
      contenu = contenuDac(d, assiette, int(effectif), totaux.presents);
    } catch (const platform::WorkStopped&) {
      common::annoncerExportationArretee(sablier);
      return IssueExport::Arretee;
    }
    sablier.retirer();
    if (!contenu.refus.isEmpty()) {
      Affiche_Erreur(contenu.refus);
      return IssueExport::Arretee;
    }
    const QString fixe = nomFichierFixe(d);
    const QString propose = nomFichierPropose(d);
    const QString nom = demande.cheminFige ? fixe : propose;
    if (!common::nomFichierSur(nom)) {
      Affiche_Erreur(
          QStringLiteral("Le nom de fichier « %1 » contient des caractères qui ne sont pas permis : exportation "
                         "impossible.")
              .arg(nom));
      return IssueExport::Arretee;
    }
    // 5 to 10. The fund's check over the very bytes the file will hold,
    // under the name it is written with: a refusal writes nothing and
    // leaves the period unmarked.
    validation::Exportation x;
    x.declaration = QStringLiteral("DAC");
    x.lignes = contenu.lignes;
    x.cheminFige = demande.cheminFige;
    x.nomFixe = fixe;
    x.nomPropose = propose;
    x.titreDialogue = QStringLiteral("Enregistrer sous");
    x.titreRefus = common::AppTitle;
    x.succes = QStringLiteral("DAC NOMINATIVE exportée avec succès vers ");
    x.format = [] { return std::make_unique<validation::dac::FormatDac>(); };
    const validation::ResultatEcriture r = validation::encoderControlerEcrire(x, sablier);
    if (r.issue == validation::IssueEcriture::Refuse) return IssueExport::Refusee;
    if (r.issue != validation::IssueEcriture::Ecrit) return IssueExport::Arretee;
  } catch (const std::exception& e) {
    sablier.retirer();
    Affiche_Erreur(e);
    return IssueExport::Arretee;
  }
  // 11. The period is marked; a failure here changes nothing of the export.
  try {
    cnx.execute(QStringLiteral("update Periode set Etat = 'O' where Code = ?"), {d.periode});
  } catch (const std::exception&) {
  }
  return IssueExport::Exportee;
}

}  // namespace dac
