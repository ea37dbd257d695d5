#include "validation/validation_frame.h"

#include <QFileInfo>
#include <QStringBuilder>
#include <algorithm>
#include <exception>

#include "common/app_title.h"
#include "platform/vb_error.h"
#include "validation/file_reader.h"

namespace validation {

void Execution::ajouterMessage(const QString& label, const QString& texte) {
  QString& l = libelles[label];
  if (std::any_of(l.begin(), l.end(), [](QChar c) { return c != u' '; })) l += u'\n';
  l += texte;
}

void Execution::messagesEntete(const QString& texte, const QString& titre, const QString& label) {
  if (texte.isEmpty()) return;
  boite(texte, titre);
  ajouterMessage(label, QString(texte).replace(u'\r', u'\n'));
}

QString texteResume(qint32 rejets, qint32 corriges) {
  return QStringLiteral("Extraction Terminée avec Nombre Erreurs : \r  - De Rejet : ") % QString::number(rejets) %
         QStringLiteral("\r  - Sans Incidence : ") % QString::number(corriges);
}

QString texteComptes(qint32 rejets, qint32 corriges) {
  return QStringLiteral("Nbre Erreurs De Rejet : ") % QString::number(rejets) % QStringLiteral(" ,  Sans Incidence : ") %
         QString::number(corriges) % u'\n';
}

Execution executerValidation(FormatValidation& format, const QString& chemin) {
  const QString nom = chemin.isEmpty() ? QString() : QFileInfo(chemin).fileName();
  return executerValidation(format, nom,
                            [chemin](QString* erreur) { return LecteurFichier::lireOctets(chemin, erreur); });
}

namespace {

// The first line as it is compared: blanks at both ends first, then every TAB.
QString premiereLigneNettoyee(const QString& ligne) {
  qsizetype debut = 0;
  qsizetype fin = ligne.size();
  while (debut < fin && ligne[debut] == u' ') ++debut;
  while (fin > debut && ligne[fin - 1] == u' ') --fin;
  QString t = ligne.mid(debut, fin - debut);
  t.remove(u'\t');
  return t.toUpper();
}

}  // namespace

Execution executerValidation(FormatValidation& format, const QString& nomFichier, const LireFichier& lire) {
  const ReglagesFormat& r = format.reglages();
  Execution e;
  e.libelles[r.labelMessages] = QString();
  e.libelles[r.labelComparaison] = QString();
  e.nomChoisi = nomFichier.toUpper();

  if (e.nomChoisi.isEmpty()) {
    e.issue = Issue::PasDeFichier;
    e.boite(QStringLiteral("Aucun fichier n'a été sélectionné !!!"), r.titreChoix);
    return e;
  }
  if (!e.nomChoisi.endsWith(QStringLiteral(".TXT"))) {
    e.issue = Issue::MauvaiseExtension;
    e.boite(QStringLiteral("Format Fichier Sélectionné Incorrect (Différent de .txt) !!!"), r.titreChoix);
    return e;
  }

  QString erreur;
  std::optional<QByteArray> octets = lire(&erreur);
  if (!octets) {
    e.issue = Issue::Illisible;
    // Before the file is read: the common error box, whatever the format's
    // own trap says about its lines.
    e.boite(erreur, common::AppTitle);
    return e;
  }
  LecteurFichier lecteur(std::move(*octets));

  try {
    if (lecteur.finAtteinte()) {
      e.issue = Issue::Vide;
      e.boite(QStringLiteral("FICHIER VIDE !!!!!!!!!!!"), r.titreChoix);
      return e;
    }
    if (!format.accepterPremiereLigne(premiereLigneNettoyee(lecteur.lireLigne()))) {
      e.issue = Issue::PremiereLigne;
      e.boite(r.messagePremiereLigne, r.titreFichier);
      return e;
    }
    if (lecteur.finAtteinte()) {
      e.issue = Issue::Incomplet;
      e.boite(QStringLiteral("FICHIER INCOMPLET !!!!!!!!!!!"), r.titreFichier);
      return e;
    }
    if (!format.lireEntete(lecteur.lireLigne(), e)) {
      e.issue = Issue::Entete;
      return e;
    }

    e.constats.remettreCompteurs();
    e.totalLignes = 0;
    e.nombreLignes = 0;
    while (!lecteur.finAtteinte()) {
      const QString ligne = lecteur.lireLigne();
      if (ligne.isEmpty() && lecteur.finAtteinte()) break;  // an empty last line is no detail line
      format.validerLigne(ligne, lecteur.ligneCourante() - 3, e);
      ++e.nombreLignes;
    }

    const qint32 rejets = e.constats.rejets().compte();
    const qint32 corriges = e.constats.corriges().compte();
    e.boite(texteResume(rejets, corriges), common::AppTitle);
    e.ajouterMessage(r.labelMessages, texteComptes(rejets, corriges));
    e.ongletsActives = true;
    format.terminer(e);
    e.issue = Issue::Complete;
  } catch (const std::exception& x) {
    e.issue = Issue::Erreur;
    e.boites.push_back(format.boiteErreur(platform::describe(x)));
  }
  return e;
}

}  // namespace validation
