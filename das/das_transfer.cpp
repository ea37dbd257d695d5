/*
 * Checks and carries out the transfer of one employer's DAS lines into another campaign year.
 * verifier runs its checks in a fixed order and stops at the first refusal. message turns that
 * refusal into a box's text, icon choice and title. regle wraps both into a write rule that throws
 * instead of returning text, so the copy's transaction can check again under its lock. copier
 * hands the source lines to common::CopierLignes with a field-by-field copy that stamps the
 * destination year and declaration 1.
 */
#include "das/das_transfer.h"

#include "common/transfer_window.h"
#include "platform/database.h"
#include "registers/register_rules.h"

namespace das_transfert {

// Two parameters bind in order, the year and then the trimmed employer number; the column is
// trimmed so that padded numbers still match.
QString requeteLignes() { return QStringLiteral("select * from ligne_das where annee = ? and trim(num_emp) = ?"); }

Refus verifier(platform::Connection& cnx, const QString& numEmp, int indexSource, int indexDestination,
               int anneeDestination) {
  // The index checks need no database and come first, so a source and destination both at index 2
  // give MemeAnnee without a query. A missing header is reported before a non-principal one.
  if (indexDestination < 0) return Refus::DestinationManquante;
  if (indexDestination == indexSource) return Refus::MemeAnnee;
  const QString emp = numEmp.trimmed();
  if (!cnx.scalar(QStringLiteral("select 1 from entete_das where trim(num_emp) = ? and annee = ? limit 1"),
                  {emp, anneeDestination})
           .isValid())
    return Refus::SansEntete;
  // The principal declaration is looked for among all the headers, whatever
  // order they come back in.
  if (!cnx.scalar(QStringLiteral("select 1 from entete_das where trim(num_emp) = ? and annee = ? and Type = 1 limit 1"),
                  {emp, anneeDestination})
           .isValid())
    return Refus::NonPrincipale;
  // Any line of the employer in the destination year refuses, whatever its declaration number,
  // since type_das is not filtered.
  if (cnx.scalar(QStringLiteral("select 1 from ligne_das where trim(num_emp) = ? and annee = ? limit 1"),
                 {emp, anneeDestination})
          .isValid())
    return Refus::LignesExistantes;
  return Refus::Aucun;
}

Message message(Refus refus, int anneeDestination) {
  switch (refus) {
    case Refus::Aucun:
      return {};
    case Refus::DestinationManquante:
      return {QStringLiteral("Veuillez selectionner l'année de déstination SVP"), true, {}};
    case Refus::MemeAnnee:
      return {QStringLiteral("Transfert impossible, l'année source doit être différente de la destination"), false, {}};
    case Refus::SansEntete:
      return {QStringLiteral(
                  "Veuillez enregistrer l'entête DAS en premier, avant d'effectuer le transfert des écritures !"),
              false,
              {}};
    case Refus::NonPrincipale:
      return {QStringLiteral("Erreur, Exportation données impossible, entête das de la campage  :  ") +
                  QString::number(anneeDestination) + QStringLiteral(",   non principale !!"),
              false,
              {}};
    case Refus::LignesExistantes:
      return {QStringLiteral(" Existence de Lignes DAS  pour cette campagne, transfert non effectué !"), false,
              QStringLiteral("Controle transfert")};
  }
  // Reached only for a value outside the enum, and then means no refusal.
  return {};
}

platform::WriteRule regle(const QString& numEmp, int indexSource, int indexDestination, int anneeDestination) {
  // The arguments are captured by copy, so the rule can run later inside the write after the
  // caller's values are gone.
  return [=](platform::Connection& cnx) {
    const Refus refus = verifier(cnx, numEmp, indexSource, indexDestination, anneeDestination);
    if (refus == Refus::Aucun) return QString();
    const Message m = message(refus, anneeDestination);
    // The rule never returns refusal text: it throws, and only DestinationManquante, the one
    // message flagged as information, gets the information icon.
    throw platform::RuleRefusal(m.texte, m.information ? platform::Icon::Information : platform::Icon::Warning);
  };
}

int copier(platform::Connection& cnx, platform::Recordset& source, int anneeDestination,
           const QList<platform::WriteRule>& regles) {
  // The new lines are added through a list of their own (it lists none).
  platform::Recordset cible;
  // "where 0" matches no row, so the recordset opens with the table's columns and is empty, ready
  // for new rows.
  cible.open(QStringLiteral("select * from ligne_das where 0"), cnx);
  return common::CopierLignes(
      cnx, source, cible, regles, registres::RefusSalarieDesLignes(QStringLiteral("num_salarie")),
      [anneeDestination](platform::Recordset& s, platform::Recordset& c) {
        // Only these fields are carried from the source line. annee and type_das are set below,
        // and no other column is set here.
        for (const char* champ :
             {"num_salarie", "cpt_z", "num_emp", "sal_annuel", "nbj_travail", "type_dure", "date_es", "type_date_es"}) {
          const QString nom = QString::fromLatin1(champ);
          c.setField(nom, s.field(nom));
        }
        c.setField(QStringLiteral("annee"), anneeDestination);
        c.setField(QStringLiteral("type_das"), 1);
      });
}

}  // namespace das_transfert
