#include "dac/dac_export.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <vector>

#include "common/export_file.h"
#include "common/main1.h"
#include "common/montant.h"
#include "common/sablier.h"
#include "dac/lignes_dac.h"
#include "dac/verif_dac.h"
#include "platform/column_reading.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/statement.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "validation/controle_parallele.h"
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

namespace {

// The walk's columns: the record's, then the line's counter, whether its
// employee is there, and the line's rowid.
QString requeteMarche(const QString& fin) {
  QStringList colonnes;
  for (const Champ& ch : kChamps) colonnes << QString::fromLatin1(ch.colonne);
  return QStringLiteral("select ") + colonnes.join(QStringLiteral(", ")) +
         QStringLiteral(
             ", l.cpt_z as l_cpt_z, s.num_salarie as s_present, l.rowid as l_rowid "
             "from Ligne_Dac l left join salarie s on s.cpt_z = l.cpt_z and s.num_salarie = l.NumSalarie ") +
         fin;
}
constexpr int kCompteur = kNombreChamps;
constexpr int kPresence = kNombreChamps + 1;
constexpr int kRowid = kNombreChamps + 2;

// The lines of the declaration walked once, in table order, each with its
// employee; every value read as a recordset reads it (by its declared type).
class MarcheDac {
 public:
  MarcheDac(platform::Connection& cnx, const QString& fin) : st_(cnx, requeteMarche(fin)) {
    for (int c = 0; c < st_.columnCount(); ++c) lecture_.emplace_back(st_.declaredType(c));
    valeurs_.resize(kNombreChamps);
  }
  void start(const QVariantList& params) { st_.start(params); }
  bool suivante() {
    if (!st_.next()) return false;
    for (int k = 0; k < kNombreChamps; ++k) valeurs_[k] = lu(k);
    return true;
  }
  QVariant lu(int c) const { return lecture_[size_t(c)](st_.value(c)); }
  bool salariePresent() const { return !st_.isNull(kPresence); }
  const QVector<QVariant>& valeurs() const { return valeurs_; }
  // The line as the checks read it.
  LigneVerif ligneVerif() const {
    const QVector<QVariant>& v = valeurs_;
    LigneVerif l;
    l.NumSalarie = vb::textOr(v[0]);
    l.nom = v[1];
    l.prenom = v[2];
    l.date_naiss = dateLue(v[3]);
    l.NumActeNaiss = v[5];
    l.CommuneNaiss = v[6];
    l.PrenomPere = v[7];
    l.NomMere = v[8];
    l.PrenomMere = v[9];
    l.etranger = v[10];
    l.NIN = v[11];
    l.num_cpt_ccp = v[12];
    l.num_cpt_banc = v[13];
    l.profes = v[14];
    l.Type_ES = v[19];
    l.IdNat = v[23];
    l.adresse = v[24];
    return l;
  }

 private:
  platform::Statement st_;
  std::vector<platform::ColumnReading> lecture_;
  QVector<QVariant> valeurs_;
};

// What the walk over the lines decides, each in the order the command says it.
struct ExamenDac {
  QString sansSalarie;  // the first line whose employee is gone
  ResultatVerif verification;
  QString refus;  // the first record that cannot be written
};

// One walk over the lines: the lines without their employee, Verif_Dac's
// checks, and the records, handed to the fund's check as they are made
// (nothing of a line is kept but the checks' fingerprints). `attendues`: the
// number of lines the progress window counts on. A header record that
// cannot be written (refusEntete) is the file's first refusal: no check
// then.
ExamenDac examinerLignes(platform::Connection& cnx, const DeclarationDac& d, qint64 attendues,
                         validation::ControleEnParallele* controle, const QString& refusEntete) {
  ExamenDac e;
  e.refus = refusEntete;
  QHash<QString, bool> communes;
  ParcoursDac parcours([&cnx, &communes](const QString& code) {
    const auto it = communes.constFind(code);
    if (it != communes.constEnd()) return *it;
    const bool existe = cnx.scalar(QStringLiteral("select count(*) from Commune where Code = ?"), {code}).toInt() > 0;
    communes.insert(code, existe);
    return existe;
  });
  parcours.attendre(attendues);
  MarcheDac lignes(cnx, QStringLiteral("where trim(l.NumEmployeur) = ? and l.Periode = ? and l.Type_Dac = ? "
                                       "order by l.rowid"));
  lignes.start({d.employeur, d.periode, d.type});
  qint64 n = 0;
  while (lignes.suivante()) {
    // Every few lines the progress window and the clerk's stop are seen.
    if (++n % 256 == 0)
      platform::workStep(n, std::max(n, attendues),
                         QStringLiteral("Écriture des lignes : %1 sur %2").arg(n).arg(std::max(n, attendues)));
    // A line whose employee is gone would be left out of the file: the
    // export is refused, nothing more is looked at.
    if (!lignes.salariePresent()) {
      e.sansSalarie =
          QStringLiteral(
              "La ligne DAC du salarié %1 (compteur %2) ne correspond plus à aucun salarié enregistré : la "
              "DAC ne peut pas être exportée. Recréez ce salarié ou supprimez sa ligne.")
              .arg(numeroSalarie(vb::Trim(vb::textOr(lignes.valeurs()[0]))), vb::textOr(lignes.lu(kCompteur)));
      return e;
    }
    parcours.examiner(lignes.ligneVerif(), lignes.lu(kRowid).toLongLong());
    if (!e.refus.isEmpty()) continue;
    const Enregistrement r = enregistrementDetail(lignes.valeurs());
    if (!r.refus.isEmpty())
      e.refus = r.refus;
    else if (controle)
      controle->ajouter(r.texte);
  }
  // The lines whose account fingerprints agree are read again by their rowid.
  MarcheDac relue(cnx, QStringLiteral("where l.rowid = ?"));
  e.verification = parcours.fin([&relue](const QVector<qint64>& ids) {
    QList<LigneVerif> out;
    for (qint64 id : ids) {
      relue.start({id});
      if (relue.suivante()) out << relue.ligneVerif();
    }
    return out;
  });
  return e;
}

}  // namespace

IssueExport exporterDac(const DemandeExport& demande) {
  const DeclarationDac& d = demande.declaration;
  platform::Connection& cnx = connexion();
  // The hourglass from the first check to the file written; never over a box.
  common::Sablier sablier;
  sablier.montrer();
  const double assiette = vb::CDbl(demande.assiette);
  const double effectif = vb::CDbl(demande.effectifTotal);
  const QString fixe = nomFichierFixe(d);
  const QString propose = nomFichierPropose(d);
  const QString nom = demande.cheminFige ? fixe : propose;

  // The checks, the lines and the fund's check of their bytes make one long
  // work, opened at once: its window shows within a moment of the click and
  // "Annuler" stops any part of it, before anything is asked or written. Its
  // refusals are said once it is closed.
  QString refus;  // a refusal of the totals (a warning)
  ExamenDac examen;
  std::optional<validation::ControleEnParallele::Resultat> fait;
  try {
    platform::LongWork travail(
        QStringLiteral("Exportation DAC"),
        QStringLiteral("Lignes de la DAC %1 de l'employeur %2").arg(vb::Trim(d.periode), vb::Trim(d.employeur)));
    // 1. The declared values against those of the lines, recomputed now: the
    // stored computed values may lag behind the lines.
    const TotauxDac totaux = calculerTotaux(cnx, d);
    // An amount beyond what the sums hold exactly cannot be compared, and one
    // beyond the cent would not agree with the fund's totals: refused, named.
    if (totaux.horsLimite)
      refus = RefusMontant(QStringLiteral("Assiette d'une ligne"), *totaux.horsLimite);
    else if (totaux.horsCentime)
      refus =
          RefusMontant(QStringLiteral("Assiette du salarié %1").arg(totaux.salarieHorsCentime), *totaux.horsCentime);
    else if (!dixMill(assiette))
      refus = RefusMontant(QStringLiteral("Cumul assiette"), assiette);
    else if (dixMill(assiette) != totaux.assietteDixMill || effectif != totaux.lignes)
      refus = QStringLiteral("La somme des assiettes ou le nombre d'employé saisi dans l'en-tête DAC ne") +
              QStringLiteral(" correspondent pas aux sommes calculées sur les lignes de cette DAC.") +
              QStringLiteral("\r\n") + QStringLiteral("Verifiez vos lignes DAC SVP");
    if (refus.isEmpty()) {
      // 2. The lines' employees, the checks and the records in one walk;
      // the fund's check runs beside it over the file's bytes.
      const QString entete =
          enregistrementEntete({d.employeur, d.periode, d.type, assiette, int(effectif), totaux.presents});
      const QString refusEntete =
          common::verifierEncodable(entete, QStringLiteral("N° employeur ou période"), QString());
      std::optional<validation::ControleEnParallele> controle;
      if (refusEntete.isEmpty()) {
        controle.emplace(std::make_unique<validation::dac::FormatDac>(), nom);
        controle->ajouter(kPremiereLigneDac);
        controle->ajouter(entete);
      }
      examen = examinerLignes(cnx, d, totaux.lignes, controle ? &*controle : nullptr, refusEntete);
      if (controle && examen.sansSalarie.isEmpty() && examen.verification.accepte && examen.refus.isEmpty())
        fait = controle->resultat();
    }
  } catch (const platform::WorkStopped&) {
    common::annoncerExportationArretee(sablier);
    return IssueExport::Arretee;
  }
  sablier.retirer();
  auto refuser = [](const QString& texte) {
    platform::MsgBox(texte, platform::Buttons::Ok, platform::Icon::Warning, common::AppTitle);
    return IssueExport::Refusee;
  };
  if (!refus.isEmpty()) return refuser(refus);
  if (!examen.sansSalarie.isEmpty()) return refuser(examen.sansSalarie);
  if (!Verif_Dac(examen.verification)) return IssueExport::Refusee;

  try {
    if (!examen.refus.isEmpty()) {
      Affiche_Erreur(examen.refus);
      return IssueExport::Arretee;
    }
    if (!common::nomFichierSur(nom)) {
      Affiche_Erreur(
          QStringLiteral("Le nom de fichier « %1 » contient des caractères qui ne sont pas permis : exportation "
                         "impossible.")
              .arg(nom));
      return IssueExport::Arretee;
    }
    if (!fait || !fait->fichier) {
      Affiche_Erreur(fait ? fait->erreur : QStringLiteral("Le contrôle du fichier a été interrompu."));
      return IssueExport::Arretee;
    }
    // 5 to 10. The fund's check over the very bytes the file will hold,
    // under the name it is written with: a refusal writes nothing and
    // leaves the period unmarked.
    validation::Exportation x;
    x.declaration = QStringLiteral("DAC");
    x.cheminFige = demande.cheminFige;
    x.nomFixe = fixe;
    x.nomPropose = propose;
    x.titreDialogue = QStringLiteral("Enregistrer sous");
    x.titreRefus = common::AppTitle;
    x.succes = QStringLiteral("DAC NOMINATIVE exportée avec succès vers ");
    x.format = [] { return std::make_unique<validation::dac::FormatDac>(); };
    x.fichier = std::move(fait->fichier);
    x.controle = std::move(fait->controle);
    fait.reset();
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
