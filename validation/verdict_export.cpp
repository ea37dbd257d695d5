#include "validation/verdict_export.h"

#include <QStringBuilder>

#include "platform/text_file.h"
#include "platform/ui_service.h"

namespace validation {

namespace {

// Where the rejections the details leave out can be read: the refused file
// was not written, so only a later check lists them.
const QString kVoirLesAutres = QStringLiteral("corrigez ceux-ci et exportez à nouveau pour les voir");

// The rule's text for the line: the long text, less the "Ligne N°: n  -  N°
// SS: ss" the refusal already gives, a character that prints nothing shown
// by its code.
QString texteDeLaLigne(const Constat& k) {
  QString t = k.texte.complet();
  const QString tete =
      QStringLiteral("Ligne N°:") % QString::number(k.ligne) % QStringLiteral("  -  N° SS: ") % k.numSS;
  if (t.startsWith(tete)) t.remove(0, tete.size());
  qsizetype debut = 0;
  while (debut < t.size() && (t[debut] == u' ' || t[debut] == u'-')) ++debut;
  t.remove(0, debut);
  // The name the refusal already gives, when the text repeats it first.
  if (const QString nom = QStringLiteral("Nom : ") % k.nom % QStringLiteral("  -  "); t.startsWith(nom))
    t.remove(0, nom.size());
  t = t.trimmed();
  if (t.isEmpty()) t = k.court.trimmed();
  return platform::readableText(t);
}

QString texteRejet(const RejetBloquant& r) {
  QString t =
      u"Ligne " % QString::number(r.ligne) % u" - salarié " % (r.numSS.isEmpty() ? QStringLiteral("?") : r.numSS);
  if (!r.nom.isEmpty()) t += u' ' % r.nom;
  return t + u" : " % r.texte;
}

// A file name as the clerk cannot mistake it: a blank at either end shown.
QString nomVisible(const QString& nom) {
  QString t = platform::readableText(nom);
  for (qsizetype i = 0; i < t.size() && t[i] == u' '; ++i) t[i] = u'\u2423';
  for (qsizetype i = t.size() - 1; i >= 0 && t[i] == u' '; --i) t[i] = u'\u2423';
  return t;
}

}  // namespace

ControleFichier controleDe(FormatValidation& format, const Execution& e) {
  const Verdict v = format.verdict(e);
  ControleFichier c;
  c.complet = v.complet;
  c.accepte_ = v.accepte();
  if (!c.complet) {
    // The run stopped before its end. At the header (a name that differs from
    // it in employer and year, say) each box gives one reason; otherwise (a
    // failure) the last box says why.
    if (e.issue == Issue::Entete) {
      QStringList raisons;
      for (const Boite& b : e.boites) raisons << b.texte;
      c.arret = raisons.join(u'\n');
    } else {
      c.arret = e.boites.empty() ? QString() : e.boites.back().texte;
    }
    c.arret.replace(u'\r', u'\n');
  }
  c.totauxDifferents = c.complet && v.totauxDifferents;
  if (c.totauxDifferents) c.comparaison = v.comparaison;
  if (c.complet) c.entete = v.entete;
  // The rejections that send the file back: the blocking ones when there
  // are any; else, for a file the format returns all the same (any
  // rejection counted, too many lines without account), every rejection of
  // a detail line. (The header's findings are given apart.) Counted from the kept flags; only those listed are built
  // again (their lines read and checked once more).
  const ListeConstats& rejets = e.constats.rejets();
  qint32 bloquants = 0;
  for (qsizetype i = 0; i < rejets.taille(); ++i)
    if (rejets.bloquant(i)) ++bloquants;
  const bool parBloquants = bloquants > 0;
  if (!parBloquants && !v.retourneParLignes) return c;
  // Without a blocking one, the header's findings are not counted.
  c.bloquants = parBloquants ? bloquants : rejets.compte();
  for (qsizetype i = 0; i < rejets.taille() && c.premiers.size() + c.suivants.size() < size_t(kRejetsDetailles); ++i) {
    if (parBloquants) {
      if (!rejets.bloquant(i)) continue;
    }
    const Constat k = rejets[i];
    if (k.ligne <= 0) continue;  // a header finding
    (c.premiers.size() < size_t(kRejetsListes) ? c.premiers : c.suivants)
        .push_back({k.ligne, platform::readableText(k.numSS.trimmed()), platform::readableText(k.nom.trimmed()),
                    texteDeLaLigne(k)});
  }
  return c;
}

ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier, const QByteArray& octets) {
  const Execution e =
      executerValidation(format, nomFichier, [&octets](QString*) { return std::optional<QByteArray>(octets); });
  return controleDe(format, e);
}

ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier,
                                 std::unique_ptr<QIODevice> source) {
  const Execution e = executerValidation(format, nomFichier, std::shared_ptr<QIODevice>(std::move(source)));
  return controleDe(format, e);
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
  if (!c.entete.isEmpty()) {
    t += u"Le contrôle de la VELMORANT rejette l'entête de cette " % declaration %
         (c.bloquants > 0 || c.totauxDifferents ? QStringLiteral(" :")
                                                : QStringLiteral(" : le fichier n'a pas été écrit."));
    for (const QString& r : c.entete) t += u"\r\n- " % platform::readableText(r);
    if (c.bloquants == 0 && !c.totauxDifferents)
      return t + QStringLiteral("\r\n\r\nCorrigez l'entête de la déclaration avant de l'exporter à nouveau.");
    t += QStringLiteral("\r\n\r\n");
  }
  if (c.bloquants > 0) {
    if (c.bloquants == 1)
      t += u"Le contrôle de la VELMORANT rejette 1 ligne de cette " % declaration % u" (rejet bloquant)";
    else
      t += u"Le contrôle de la VELMORANT trouve " % QString::number(c.bloquants) % u" rejets bloquants dans cette " %
           declaration;
    t += QStringLiteral(" : le fichier n'a pas été écrit.\r\n");
    for (const RejetBloquant& r : c.premiers) t += u"\r\n" % texteRejet(r);
    const qint32 nommes = qint32(c.premiers.size());
    const qint32 detailles = nommes + qint32(c.suivants.size());
    if (c.bloquants > nommes) {
      t += u"\r\n(et " % QString::number(c.bloquants - nommes) % u" autre(s))";
      // The details stop at kRejetsDetailles: the text says so when they do.
      if (c.bloquants <= detailles)
        t += QStringLiteral(" : la liste entière est dans les détails de ce message.");
      else if (!c.suivants.empty())
        t += u" : les détails de ce message listent les " % QString::number(detailles) % u" premiers ; les " %
             QString::number(c.bloquants - detailles) % u" derniers n'y sont pas : " % kVoirLesAutres % u'.';
    }
  }
  if (c.totauxDifferents) {
    if (c.bloquants > 0) t += u"\r\n\r\n";
    t += u"Le contrôle de la VELMORANT trouve que les totaux de l'entête de cette " % declaration %
         u" ne correspondent pas à ses lignes";
    t += c.bloquants > 0 ? QStringLiteral(" :") : QStringLiteral(" : le fichier n'a pas été écrit.");
    t += u"\r\n" % QString(c.comparaison).replace(u'\n', QStringLiteral("\r\n"));
    if (c.bloquants == 0) return t + QStringLiteral("\r\n\r\nCorrigez la déclaration avant de l'exporter à nouveau.");
  }
  t += QStringLiteral("\r\n\r\nCorrigez ces lignes avant d'exporter à nouveau.");
  return t;
}

QString detailsRefus(const ControleFichier& c) {
  if (c.suivants.empty()) return {};
  QString t;
  for (const auto* liste : {&c.premiers, &c.suivants})
    for (const RejetBloquant& r : *liste) t += texteRejet(r) % u"\r\n";
  const qint32 listes = qint32(c.premiers.size() + c.suivants.size());
  if (c.bloquants > listes)
    t += u"(et " % QString::number(c.bloquants - listes) % u" autre(s), que cette liste ne montre pas : " %
         kVoirLesAutres % u")\r\n";
  if (c.totauxDifferents) t += u"\r\n" % QString(c.comparaison).replace(u'\n', QStringLiteral("\r\n")) % u"\r\n";
  return t;
}

void montrerRefus(const ControleFichier& c, const QString& declaration, const QString& titre) {
  const QString details = detailsRefus(c);
  if (details.isEmpty())
    platform::MsgBox(texteRefus(c, declaration), platform::Buttons::Ok, platform::Icon::Warning, titre);
  else
    platform::MsgBoxDetails(texteRefus(c, declaration), details, platform::Icon::Warning, titre);
}

QString texteRefusNom(const QString& nomChoisi, const QString& raison, const QString& nomAttendu,
                      const QString& declaration) {
  QString t = u"La VELMORANT refuse le fichier de cette " % declaration % u" sous le nom « " % nomVisible(nomChoisi) %
              u" » : le fichier n'a pas été écrit.";
  if (!raison.isEmpty()) t += u"\r\n" % QString(raison).replace(u'\r', u'\n').replace(u'\n', QStringLiteral("\r\n"));
  return t + u"\r\n\r\nEnregistrez-le sous le nom qu'elle attend : « " % nomAttendu % u" ».";
}

}  // namespace validation
