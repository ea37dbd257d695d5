#include "das/das_export.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <exception>

#include "common/app_title.h"
#include "common/export_file.h"
#include "common/main1.h"
#include "common/montant.h"
#include "common/sablier.h"
#include "das/verif_das.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "validation/controle_parallele.h"
#include "validation/das_format.h"
#include "validation/ecrire_ou_refuser.h"

namespace vb = platform::vb;

namespace das {

const QString kVersionDas = QStringLiteral("DAS VELMORANT VER 5.0");

const QString kTotauxDifferentsExport = QStringLiteral(
    "La somme des salaires annuels ou le nombre de salaries saisis dans l'en-tête DAS ne correspondent pas aux "
    "sommes calculées sur les lignes de cette DAS.\r\nVerifiez vos lignes DAS SVP");

std::optional<QString> nomFichierDas(const EnteteDas& e) {
  static const QRegularExpression huitChiffres(QStringLiteral("^[0-9]{8}$"));
  const QString numero = vb::Trim(e.num_emp);
  if (!huitChiffres.match(numero).hasMatch() || e.annee < 1000 || e.annee > 9999) return std::nullopt;
  const QString nom = QStringLiteral("%1_DAS_%2.txt").arg(numero).arg(e.annee);
  if (!common::nomFichierSur(nom)) return std::nullopt;
  return nom;
}

namespace {

// Builds one record field by field; the first field that cannot be written
// leaves its message and the rest is skipped. Most fields are copied as they
// are: only a text holding a ";", a line break or a character outside
// Latin-1 takes the slower road.
class Enregistrement {
 public:
  // Written into ligne, emptied first (its room is kept from one record to the next).
  Enregistrement(const QString& salarie, QString& ligne) : salarie_(salarie), ligne_(ligne) { ligne_.resize(0); }

  // A text column: as stored or trimmed; absent gives siAbsent, or stops
  // when the field is required.
  void texte(const QVariant& v, const char* champ, bool trim, bool requis, const QString& siAbsent = QString()) {
    if (vb::isNull(v)) {
      if (requis) return manque(champ);
      return ecrire(siAbsent, champ);
    }
    // A text is read where the value holds it: a copy would cost a count
    // of its line's buffer, 34 times a line.
    const QString autre = v.typeId() == QMetaType::QString ? QString() : vb::CStr(v);
    const QString& t = v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : autre;
    ecrire(trim ? rognee(t) : QStringView(t), champ);
  }
  void date(const QVariant& v, const char* champ, bool requis) {
    if (vb::isNull(v)) return requis ? manque(champ) : ecrire(QString(), champ);
    const QString t = texteDate(v);
    if (t.isEmpty())
      return arreter(QStringLiteral("Le champ « %1 » du salarié %2 n'est pas une date valide : le "
                                    "fichier ne peut pas être écrit. Corrigez-le avant d'exporter.")
                         .arg(QString::fromUtf8(champ), salarie_));
    ecrire(t, champ);
  }
  // A number in its default text form (the locale's decimal separator).
  void nombre(const QVariant& v, const char* champ) {
    if (vb::isNull(v)) return manque(champ);
    const bool numerique = v.typeId() != QMetaType::QString;
    ecrire(numerique ? vb::CStr(v) : vb::CStr(vb::CDbl(v)), champ);
  }
  void vide() {
    if (erreur_.isEmpty()) ligne_ += QLatin1Char(';');
  }

  QString erreur() const { return erreur_; }

 private:
  void ecrire(QStringView t, const char* champ) {
    if (!erreur_.isEmpty()) return;
    bool aRemplacer = false, horsLatin1 = false;
    for (QChar c : t) {
      const char16_t u = c.unicode();
      if (u == u';' || u == u'\r' || u == u'\n')
        aRemplacer = true;
      else if (u > 0xFF || (u >= 0x80 && u < 0xA0))
        horsLatin1 = true;  // same byte in Windows-1252 as in Latin-1 below: this one needs a look
    }
    if (!aRemplacer && !horsLatin1) {
      ligne_ += t;
      ligne_ += QLatin1Char(';');
      return;
    }
    const QString propre = aRemplacer ? common::pourChamp(t) : t.toString();
    if (horsLatin1) {
      const QString refus = common::verifierEncodable(propre, QString::fromUtf8(champ), salarie_);
      if (!refus.isEmpty()) return arreter(refus);
    }
    ligne_ += propre;
    ligne_ += QLatin1Char(';');
  }
  void manque(const char* champ) {
    arreter(QStringLiteral("Le champ « %1 » du salarié %2 n'est pas renseigné : le fichier ne peut pas être écrit. "
                           "Complétez-le avant d'exporter.")
                .arg(QString::fromUtf8(champ), salarie_));
  }
  void arreter(const QString& m) {
    if (erreur_.isEmpty()) erreur_ = m;
  }

  QString salarie_;
  QString& ligne_;
  QString erreur_;
};

QString nin(const QVariant& v) {
  static const QString zeros = QStringLiteral("000000000000000000");
  if (vb::isNull(v)) return zeros;
  const QString t = v.toString();
  return t.contains(QLatin1Char('_')) ? zeros : t;
}

}  // namespace

namespace {

// The record written into ligne; false (and *erreur) when it cannot be.
bool enregistrer(const LigneJointe& l, QString& ligne, QString* erreur) {
  const QString salarie = vb::textOr(l.num_salarie);
  if (!l.salariePresent) {
    if (erreur)
      *erreur = QStringLiteral(
                    "La ligne DAS du salarié %1 (compteur %2) ne correspond plus à aucun salarié enregistré : la "
                    "DAS ne peut pas être exportée. Recréez ce salarié ou supprimez sa ligne.")
                    .arg(salarie, vb::textOr(l.cpt_z));
    return false;
  }
  Enregistrement e(salarie, ligne);
  e.texte(l.num_salarie, "N° SS", false, true);
  e.texte(l.nom, "nom", true, true);
  e.texte(l.prenom, "prénom", true, true);
  e.texte(l.sf, "situation familiale", false, true);
  e.date(l.date_naiss, "date de naissance", true);
  e.texte(l.lieu_naiss, "lieu de naissance", true, false);
  e.texte(l.adresse, "adresse", true, false);
  e.texte(l.ville, "ville", true, false);
  e.texte(l.c_postal, "code postal", true, false);
  e.texte(l.presume, "présumé", false, true);
  e.texte(l.etranger, "étranger", false, true);
  e.texte(l.num_cpt_ccp, "compte CCP", true, false);
  e.texte(l.num_cpt_banc, "compte bancaire", true, false);
  e.texte(l.banque, "banque", true, false);
  e.texte(l.agence_banque, "agence bancaire", true, false);
  e.vide();  // the former profession field stays empty
  e.nombre(l.sal_annuel, "salaire annuel");
  e.nombre(l.nbj_travail, "durée travaillée");
  e.texte(l.type_dure, "unité de la durée", false, true);
  e.date(l.date_es, "date d'entrée ou de sortie", false);
  e.texte(l.type_date_es, "entrée ou sortie", false, false);
  e.texte(l.SEXE, "sexe", false, false, QStringLiteral("M"));
  e.texte(l.Telephone, "téléphone", true, false);
  e.texte(l.Email, "e-mail", true, false);
  e.texte(l.CinNumber, "N° de carte d'identité", true, false);
  e.texte(l.IdNat, "code nationalité", true, false);
  e.texte(l.PrenomPere, "prénom du père", true, false);
  e.texte(l.NomMere, "nom de la mère", true, false);
  e.texte(l.PrenomMere, "prénom de la mère", true, false);
  e.texte(nin(l.NIN), "NIN", false, false);
  e.texte(l.NumActeNaiss, "N° d'acte de naissance", false, false);
  e.texte(l.IdFonction, "code fonction", true, false);
  e.texte(confirmeEcrit(l.Confirme), "confirmation", false, false);
  e.texte(l.MotifDuree, "motif", true, false);
  if (!e.erreur().isEmpty()) {
    if (erreur) *erreur = e.erreur();
    return false;
  }
  if (erreur) erreur->clear();
  return true;
}

}  // namespace

QString enregistrementDas(const LigneJointe& l, QString* erreur) {
  QString ligne;
  return enregistrer(l, ligne, erreur) ? ligne : QString();
}

QString enregistrementEnteteDas(const EnteteDas& entete) {
  return entete.num_emp + QLatin1Char(';') + QString::number(entete.annee) + QLatin1Char(';') +
         QString::number(entete.Type) + QLatin1Char(';') + vb::CStr(entete.sum_annuel) + QLatin1Char(';') +
         vb::CStr(entete.total_salarie) + QLatin1Char(';');
}

namespace {

// Builds the file's lines record after record, each line its own text. The
// first two lines, the version and the header record, are written by
// terminer, once the checks have passed (the header record reads values a
// refused declaration may lack). The first record that cannot be written
// leaves its message, no line and no record after it.
class FabriqueFichier {
 public:
  // With a check, each record goes to it as it is made and the file keeps
  // only its first two lines (the check holds the file's bytes).
  FabriqueFichier(qsizetype lignes, validation::ControleEnParallele* controle) : controle_(controle) {
    if (!controle_) f_.lignes.reserve(lignes + 2);
    f_.lignes << QString() << QString();
  }
  void ajouter(const LigneJointe& l) {
    if (!f_.erreur.isEmpty()) return;
    if (!enregistrer(l, tampon_, &f_.erreur)) {
      f_.lignes.clear();
      return;
    }
    if (controle_)
      controle_->ajouter(tampon_);
    else
      // A copy of the exact size: the buffer keeps its room for the next record.
      f_.lignes << QString(tampon_.constData(), tampon_.size());
  }
  // The file; its first two lines only when ecrireEntete (the declared
  // totals have values).
  FichierDas terminer(const EnteteDas& entete, bool ecrireEntete) {
    if (f_.erreur.isEmpty() && ecrireEntete) {
      f_.lignes[0] = kVersionDas;
      f_.lignes[1] = enregistrementEnteteDas(entete);
    }
    return std::move(f_);
  }

 private:
  FichierDas f_;
  QString tampon_;
  validation::ControleEnParallele* controle_;
};

QString refusMontantEntete(const EnteteDas& entete) {
  if (vb::isNull(entete.sum_annuel)) return {};
  return RefusMontant(QStringLiteral("Somme des salaires de l'en-tête"), vb::CDbl(entete.sum_annuel));
}

QString refusMontantLigne(const LigneJointe& l) {
  if (vb::isNull(l.sal_annuel) || MontantEnCentimes(vb::CDbl(l.sal_annuel))) return {};
  return RefusMontant(QStringLiteral("Salaire annuel du salarié %1").arg(vb::textOr(l.num_salarie)),
                      vb::CDbl(l.sal_annuel));
}

// The salaries of the lines summed to the ten-thousandth as they come; the
// first line that settles the comparison settles it.
class SommeDesLignes {
 public:
  void ajouter(const LigneJointe& l) {
    ++nombre_;
    if (decide_) return;
    // A line without salary cannot be summed: its own refusal names it.
    if (vb::isNull(l.sal_annuel)) {
      decide_ = false;
      return;
    }
    const auto montant = MontantEnDixMilliemes(vb::CDbl(l.sal_annuel));
    if (!montant || !AjouterSansDebordement(somme_, *montant)) decide_ = true;
  }
  bool differe(const EnteteDas& entete) const {
    // The declared values against the lines as they are now: the stored
    // computed totals may lag behind a transfer or an import.
    if (vb::isNull(entete.sum_annuel) || vb::isNull(entete.total_salarie)) return true;
    if (decide_) return *decide_;
    const auto declare = MontantEnDixMilliemes(vb::CDbl(entete.sum_annuel));
    return !declare || *declare != somme_ || vb::CDbl(entete.total_salarie) != double(nombre_);
  }

 private:
  qint64 somme_ = 0;
  long long nombre_ = 0;
  std::optional<bool> decide_;
};

}  // namespace

ExamenLignes examinerLignes(platform::Connection& cnx, const EnteteDas& entete,
                            validation::ControleEnParallele* controle) {
  ExamenLignes e;
  e.refusMontant = refusMontantEntete(entete);
  SommeDesLignes somme;
  ParcoursDas verification;
  FabriqueFichier fichier(qsizetype(std::clamp(entete.total_calc.toInt(), 0, 1000000)), controle);
  // One walk over the lines. Read ahead on a connection of the reading
  // thread's own, unless the caller's transaction holds changes only its
  // connection sees (or the database is not a file another can open).
  const qint64 attendues = std::max(0, entete.total_calc.toInt());
  std::optional<LecteurEnAvance> enAvance;
  std::optional<LecteurLignesJointes> ici;
  if (!cnx.inTransaction() && !cnx.path().isEmpty())
    enAvance.emplace(cnx.path(), entete);
  else
    ici.emplace(cnx, entete);
  while (const LigneJointe* suivante = enAvance ? enAvance->suivante() : ici->suivante()) {
    const LigneJointe& l = *suivante;
    ++e.nombre;
    // Every few lines the progress window and the clerk's stop are seen.
    if (e.nombre % 256 == 0)
      platform::workStep(e.nombre, attendues, QStringLiteral("Lecture des lignes : %1 lignes lues").arg(e.nombre));
    if (e.refusMontant.isEmpty()) e.refusMontant = refusMontantLigne(l);
    somme.ajouter(l);
    // A line whose employee is gone would leave the file short of the header's count.
    if (e.sansSalarie.isEmpty() && !l.salariePresent) enregistrementDas(l, &e.sansSalarie);
    verification.examiner(l);
    fichier.ajouter(l);
  }
  e.totauxDifferents = somme.differe(entete);
  e.verification = verification.fin(e.nombre);
  // Declared totals with values: the header record can be written.
  e.fichier = fichier.terminer(entete, !e.totauxDifferents);
  return e;
}

QString refusNumeroDeclaration(const EnteteDas& entete) {
  if (entete.Type > 0) return {};
  return QStringLiteral(
             "Le numéro de cette DAS (Type) est %1 : le contrôle de la VELMORANT refuse le fichier (« %2 »). "
             "Une DAS porte un numéro supérieur à 0 : modifiez son entête (principale ou complémentaire) "
             "avant d'exporter SVP.")
      .arg(entete.Type)
      .arg(entete.Type == 0 ? QStringLiteral("Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!")
                            : QStringLiteral("Numéro DAS Non Numérique ou Négatif!!!"));
}

std::optional<QString> exporterDeclaration(platform::Connection& cnx, const DemandeExport& demande) {
  const EnteteDas& entete = demande.entete;
  // The hourglass while the rows are read and the file built; never over a box.
  common::Sablier sablier;
  try {
    // Older data: a declaration number the fund's check refuses, named first.
    if (const QString refus = refusNumeroDeclaration(entete); !refus.isEmpty()) {
      Avertir(refus);
      return std::nullopt;
    }
    // The fund's check runs beside the walk over the lines, on the lines as
    // they are made, when the file can be named and its header written.
    const std::optional<QString> nom = nomFichierDas(entete);
    ExamenLignes examen;
    std::unique_ptr<validation::ControleEnParallele> controle;
    if (nom && !vb::isNull(entete.sum_annuel) && !vb::isNull(entete.total_salarie)) {
      controle = std::make_unique<validation::ControleEnParallele>(std::make_unique<validation::FormatDas>(), *nom);
      controle->ajouter(kVersionDas);
      controle->ajouter(enregistrementEnteteDas(entete));
    }
    sablier.montrer();
    try {
      // A long declaration takes a while: "Annuler" stops the walk, before
      // anything is asked or written.
      platform::LongWork travail(QStringLiteral("Exportation DAS"),
                                 QStringLiteral("Lecture des lignes de la DAS %1 de l'employeur %2")
                                     .arg(entete.annee)
                                     .arg(vb::Trim(entete.num_emp)));
      examen = examinerLignes(cnx, entete, controle.get());
    } catch (const platform::WorkStopped&) {
      common::annoncerExportationArretee(sablier);
      return std::nullopt;
    }
    sablier.retirer();
    if (!examen.refusMontant.isEmpty()) {
      Avertir(examen.refusMontant);
      return std::nullopt;
    }
    if (examen.totauxDifferents) {
      Avertir(kTotauxDifferentsExport);
      return std::nullopt;
    }
    if (!examen.sansSalarie.isEmpty()) {
      Avertir(examen.sansSalarie);
      return std::nullopt;
    }
    if (!Verif_Das(examen.verification)) return std::nullopt;

    if (!nom) {
      Avertir(QStringLiteral("Le numéro d'employeur « %1 » de cette DAS n'est pas un numéro de 8 chiffres : le "
                             "fichier ne peut pas être nommé. Corrigez le numéro de l'employeur avant d'exporter.")
                  .arg(entete.num_emp));
      return std::nullopt;
    }
    if (!examen.fichier.erreur.isEmpty()) {
      Affiche_Erreur(examen.fichier.erreur);
      return std::nullopt;
    }
    // The fund's check over the very bytes the file will hold, under the
    // name it is written with, last.
    validation::Exportation x;
    x.declaration = QStringLiteral("DAS");
    x.lignes = std::move(examen.fichier.lignes);
    x.cheminFige = demande.cheminFige;
    x.nomFixe = *nom;
    x.nomPropose = *nom;
    x.titreDialogue = QStringLiteral("Enregistrer sous");
    x.titreRefus = common::AppTitle;
    x.succes = QStringLiteral("DAS exportée avec succès vers ");
    x.dossierIntrouvable = true;
    x.format = [] { return std::make_unique<validation::FormatDas>(); };
    if (controle) {
      sablier.montrer();
      validation::ControleEnParallele::Resultat fait = controle->resultat();
      sablier.retirer();
      if (!fait.fichier) {
        Affiche_Erreur(fait.erreur);
        return std::nullopt;
      }
      x.fichier = std::move(fait.fichier);
      x.controle = std::move(fait.controle);
    }
    const validation::ResultatEcriture r = validation::encoderControlerEcrire(x, sablier);
    if (r.issue != validation::IssueEcriture::Ecrit) return std::nullopt;
    return r.chemin;
  } catch (const std::exception& e) {
    sablier.retirer();
    Affiche_Erreur(e);
    return std::nullopt;
  }
}

}  // namespace das
