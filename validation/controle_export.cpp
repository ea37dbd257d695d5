#include "validation/controle_export.h"

#include <QStringBuilder>

namespace validation {

ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier, const QByteArray& octets) {
  const Execution e =
      executerValidation(format, nomFichier, [&octets](QString*) { return std::optional<QByteArray>(octets); });
  ControleFichier c;
  c.complet = e.issue == Issue::Complete;
  if (!c.complet) {
    // The run stopped before the lines (name, header, a failure): its last box says why.
    c.arret = e.boites.empty() ? QString() : e.boites.back().texte;
    c.arret.replace(u'\r', u'\n');
  }
  // Counted from the kept flags; only the findings listed are built again
  // (their lines read and checked once more).
  const ListeConstats& rejets = e.constats.rejets();
  for (qsizetype i = 0; i < rejets.taille(); ++i) {
    if (!rejets.bloquant(i)) continue;
    ++c.bloquants;
    if (c.premiers.size() < size_t(kRejetsListes)) {
      const Constat k = rejets[i];
      QString texte = k.court.trimmed();
      if (texte.isEmpty()) texte = k.texte.complet().trimmed();
      c.premiers.push_back({k.ligne, k.numSS.trimmed(), k.nom.trimmed(), texte});
    }
  }
  return c;
}

QString texteRefus(const ControleFichier& c, const QString& declaration) {
  QString t;
  if (!c.complet) {
    t = u"Le contrôle de la VELMORANT n'a pas pu lire le fichier de cette " % declaration %
        u" jusqu'au bout : le fichier n'a pas été écrit.";
    if (!c.arret.isEmpty()) t += u"\r\n" % c.arret;
    if (c.bloquants == 0) return t + QStringLiteral("\r\nCorrigez la déclaration avant de l'exporter à nouveau.");
    t += u"\r\n";
  }
  if (c.bloquants == 1)
    t += u"Le contrôle de la VELMORANT rejette 1 ligne de cette " % declaration % u" (rejet bloquant)";
  else
    t += u"Le contrôle de la VELMORANT trouve " % QString::number(c.bloquants) % u" rejets bloquants dans cette " %
         declaration;
  t += QStringLiteral(" : le fichier n'a pas été écrit.\r\n");
  for (const RejetBloquant& r : c.premiers) {
    t +=
        u"\r\nLigne " % QString::number(r.ligne) % u" - salarié " % (r.numSS.isEmpty() ? QStringLiteral("?") : r.numSS);
    if (!r.nom.isEmpty()) t += u' ' % r.nom;
    t += u" : " % r.texte;
  }
  if (c.bloquants > qint32(c.premiers.size()))
    t += u"\r\n(et " % QString::number(c.bloquants - qint32(c.premiers.size())) % u" autre(s))";
  t += QStringLiteral("\r\n\r\nCorrigez ces lignes avant d'exporter à nouveau.");
  return t;
}

}  // namespace validation
