/*
 * Guards and performs the copy of one employer's DAC lines from one period into another.
 * refusTransfert returns the first refusal in a fixed order, or nullopt. regleTransfert wraps the
 * same checks as a write rule, so they are made again under the write. copierLignes passes the
 * rules, an employee check over NumSalarie and a per-row copy step to common::CopierLignes.
 * requeteSource gives the query that selects the source lines of an employer and period.
 */
#include "dac/transfert_dac.h"

#include "common/app_title.h"
#include "common/transfer_window.h"
#include "platform/database.h"
#include "platform/vb_values.h"
#include "registers/register_rules.h"

namespace vb = platform::vb;

namespace dac {

// Refusals come in order: no destination chosen (Information icon), destination equal to the
// source, no header for the destination, first header not numbered 1, and lines already at the
// destination (under its own title). Only the first one found is returned.
std::optional<RefusTransfert> refusTransfert(platform::Connection& cnx, const ChoixTransfert& choix) {
  using platform::Icon;
  if (choix.rangDestination < 0)
    return RefusTransfert{QStringLiteral("Veuillez selectionner la période de déstination SVP"), Icon::Information,
                          common::AppTitle};
  if (choix.rangDestination == choix.rangSource)
    return RefusTransfert{QStringLiteral("Transfert impossible, période source doit être différente de la destination"),
                          Icon::Warning, common::AppTitle};
  // The principal header, when there is one, is read first.
  const QVariant type = cnx.scalar(
      QStringLiteral("select Type_Dac from Entete_Dac where Periode = ? and trim(NumEmployeur) = ? order by Type_Dac"),
      {choix.destination, vb::Trim(choix.employeur)});
  // scalar yields the first row's Type_Dac. An invalid value means the destination period has no
  // header for this employer.
  if (!type.isValid())
    return RefusTransfert{QStringLiteral("Veuillez enregistrer l'entête DAC en premier, avant d'effectuer le "
                                         "transfert des écritures !"),
                          Icon::Warning, common::AppTitle};
  if (type.toInt() != 1)
    return RefusTransfert{QStringLiteral("Erreur, Exportation données impossible, entête DAC  :  ") +
                              choix.destination + QStringLiteral(",   non principale !!"),
                          Icon::Warning, common::AppTitle};
  // Counts the destination's lines of every type, not only those of the principal header.
  if (cnx.scalar(QStringLiteral("select count(*) from Ligne_Dac where Periode = ? and trim(NumEmployeur) = ?"),
                 {choix.destination, vb::Trim(choix.employeur)})
          .toInt() > 0)
    return RefusTransfert{QStringLiteral(" Existence de Lignes DAC  pour cette periode, transfert non effectué !"),
                          Icon::Warning, QStringLiteral("Controle transfert DAC")};
  return std::nullopt;
}

platform::WriteRule regleTransfert(const ChoixTransfert& choix) {
  return [choix](platform::Connection& cnx) {
    // Only the text and the icon go into the exception; the refusal's title is dropped.
    if (const auto refus = refusTransfert(cnx, choix)) throw platform::RuleRefusal(refus->texte, refus->icone);
    return QString();
  };
}

void copierLignes(platform::Connection& cnx, platform::Recordset& source, platform::Recordset& cible,
                  const QString& destination, const QList<platform::WriteRule>& regles) {
  common::CopierLignes(
      cnx, source, cible, regles, registres::RefusSalarieDesLignes(QStringLiteral("NumSalarie")),
      [&destination](platform::Recordset& s, platform::Recordset& c) {
        // These eight fields are copied as they are; the period and the employer are then set from
        // outside the source row.
        for (const char* champ :
             {"NumSalarie", "cpt_z", "Type_Dac", "Assiette", "NBJT", "Type_Nbjt", "Date_ES", "Type_ES"}) {
          const QString nom = QString::fromLatin1(champ);
          c.setField(nom, s.field(nom));
        }
        c.setField(QStringLiteral("Periode"), destination);
        // The employer is written trimmed, whatever blanks the source row held.
        c.setField(QStringLiteral("NumEmployeur"), vb::Trim(vb::textOr(s.field(QStringLiteral("NumEmployeur")))));
      });
}

QString requeteSource() {
  return QStringLiteral("select * from Ligne_Dac where Periode = ? and trim(NumEmployeur) = ?");
}

}  // namespace dac
