#include "validation/validation_frame.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <QTemporaryFile>
#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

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
  rejetEntete(texte, titre, platform::Icon::None);
  ajouterMessage(label, QString(texte).replace(u'\r', u'\n'));
}

void Execution::rejetEntete(const QString& texte, const QString& titre, platform::Icon icone, const QString& liste) {
  boiteFaute(texte, titre, icone);
  for (const QString& t : (liste.isEmpty() ? texte : liste).split(u'\r', Qt::SkipEmptyParts)) rejetsEntete << t;
}

Verdict FormatValidation::verdict(const Execution& e) const {
  Verdict v = verdictDuFormat(e);
  v.retourneParLignes = v.retourne;
  v.entete = e.rejetsEntete;
  v.boiteFaute = std::any_of(e.boites.begin(), e.boites.end(), [](const Boite& b) { return b.faute; });
  if (!v.entete.isEmpty() || v.boiteFaute) {
    v.retourne = true;
    v.tolere = false;
  }
  return v;
}

QString texteResume(qint32 rejets, qint32 corriges) {
  return QStringLiteral("Extraction Terminée avec Nombre Erreurs : \r  - De Rejet : ") % QString::number(rejets) %
         QStringLiteral("\r  - Sans Incidence : ") % QString::number(corriges);
}

QString texteComptes(qint32 rejets, qint32 corriges) {
  return QStringLiteral("Nbre Erreurs De Rejet : ") % QString::number(rejets) %
         QStringLiteral(" ,  Sans Incidence : ") % QString::number(corriges) % u'\n';
}

QString texteArret(const QString& nom, qint32 lignes, qint32 rejets, qint32 corriges) {
  return QStringLiteral(
             "Validation du fichier « %1 » arrêtée à votre demande après %2 ligne(s) de détail.\rSeules ces lignes "
             "ont été vérifiées : %3 erreur(s) de rejet et %4 sans incidence y ont été trouvées et sont listées.\rLe "
             "fichier n'a pas été validé en entier : ses totaux ne sont pas comparés. Relancez la validation pour "
             "le vérifier jusqu'au bout.")
      .arg(nom)
      .arg(lignes)
      .arg(rejets)
      .arg(corriges);
}

QString texteArretLabel(qint32 lignes) {
  return QStringLiteral("Validation arrêtée après %1 ligne(s) : fichier non validé en entier.").arg(lignes);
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

// Opens the file under validation; nothing (and *erreur) when it cannot.
using Ouvrir = std::function<std::shared_ptr<QIODevice>(QString* erreur)>;

// The run's own copy of the detail lines that have findings kept compactly:
// their bytes as read, each followed by LF, in a temporary file of the
// program's (kept open, removed when the run's findings go), so the lists
// never depend on what becomes of the clerk's file. Made at the first such
// line; when the system refuses the file or stops writing it, the lines that
// follow are kept in memory instead.
class CopieLignes {
 public:
  // Appends a line; where it is read again from.
  qint64 ajouter(QByteArrayView ligne) {
    const qint64 position = taille_;
    if (!enMemoire_ && !fichier_) ouvrir();
    QByteArray& cible = enMemoire_ ? memoire_ : attente_;
    cible.append(ligne);
    cible.append('\n');
    taille_ += ligne.size() + 1;
    if (!enMemoire_ && attente_.size() >= kAttente) vider();
    return position;
  }
  // The device holding the line at `position`, placed there; nullptr when
  // it cannot be read.
  QIODevice* lire(qint64 position) {
    if (!enMemoire_ || position < debutMemoire_) {
      if (!fichier_ || !vider() || !fichier_->seek(position)) return nullptr;
      return fichier_.get();
    }
    if (!tampon_.isOpen()) {
      tampon_.setBuffer(&memoire_);
      tampon_.open(QIODevice::ReadOnly);
    }
    if (!tampon_.seek(position - debutMemoire_)) return nullptr;
    return &tampon_;
  }

 private:
  static constexpr qsizetype kAttente = qsizetype(1) << 20;

  void ouvrir() {
    auto f = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("velmorant-validation-XXXXXX.tmp")));
    if (f->open())
      fichier_ = std::move(f);
    else
      passerEnMemoire();
  }
  // Writes what waits; false (and the rest kept in memory) when the system
  // stops writing the file.
  bool vider() {
    if (attente_.isEmpty()) return true;
    if (!fichier_->seek(ecrits_) || fichier_->write(attente_) != attente_.size() || !fichier_->flush()) {
      // What did not reach the file stays readable from memory.
      memoire_ = std::move(attente_);
      attente_.clear();
      passerEnMemoire();
      return false;
    }
    ecrits_ += attente_.size();
    attente_.clear();
    return true;
  }
  void passerEnMemoire() {
    enMemoire_ = true;
    debutMemoire_ = ecrits_;
  }

  std::unique_ptr<QTemporaryFile> fichier_;
  QByteArray attente_;  // appended, not written yet
  qint64 ecrits_ = 0;   // bytes in the file
  qint64 taille_ = 0;   // bytes appended
  bool enMemoire_ = false;
  qint64 debutMemoire_ = 0;
  QByteArray memoire_;
  QBuffer tampon_;
};

// Builds the findings of a line again: reads it from the run's copy and
// checks it with a copy of the format as the header left it.
class Relecture : public RelectureLignes {
 public:
  Relecture(std::unique_ptr<FormatValidation> format, bool utf8) : format_(std::move(format)), utf8_(utf8) {}
  CopieLignes& copie() { return copie_; }
  void constatsDeLigne(qint64 position, int numero, Constats& sortie) const override {
    QString ligne;
    if (position >= 0) {
      QIODevice* source = copie_.lire(position);
      if (!source) throw std::runtime_error("copie illisible");
      LecteurFichier lecteur(*source, source->pos(), numero + 3, utf8_);
      ligne = lecteur.lireLigne();
    }
    Execution e;
    format_->validerLigne(ligne, numero, e);
    sortie = e.constats;
  }

 private:
  std::unique_ptr<FormatValidation> format_;
  mutable CopieLignes copie_;
  bool utf8_;
};

// A detail line longer than the reader reads: one blocking rejection naming
// it (by its first field as far as it was read), no other check, nothing
// added to the totals.
Constat ligneTropLongue(const QString& debut, int numero) {
  const qsizetype fin = debut.indexOf(u';');
  const LigneConstat sujet{numero, fin < 0 ? QString() : debut.first(fin), QString(), QString()};
  const QString raison = u"Ligne trop longue : plus de " % QString::number(LecteurFichier::kLigneMax) %
                         u" octets, plus que le programme ne lit, ligne non vérifiée";
  return constat(Classe::Rejet, true, sujet, prefixe(sujet) % u"  -  " % raison, raison);
}

QString texteMemoire(const QString& nom) {
  return QStringLiteral(
             "Mémoire insuffisante pour valider le fichier « %1 » : fermez d'autres programmes ou "
             "partagez le fichier en plusieurs fichiers plus petits, puis relancez la validation.")
      .arg(nom);
}

Execution executer(FormatValidation& format, const QString& nomFichier, const Ouvrir& ouvrir,
                   const SuiviLecture& suivi = {}) {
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

  try {
    QString erreur;
    std::shared_ptr<QIODevice> source = ouvrir(&erreur);
    if (!source) {
      e.issue = Issue::Illisible;
      // Before the file is read: the common error box, whatever the format's
      // own trap says about its lines.
      e.boite(erreur, common::AppTitle);
      return e;
    }
    // Bytes held in memory are read where they are, not copied block by block.
    auto* const tampon = qobject_cast<QBuffer*>(source.get());
    LecteurFichier lecteur = tampon ? LecteurFichier(tampon->data()) : LecteurFichier(*source, nomFichier);
    // A file that stops reading ends the run as one that cannot be opened.
    const auto illisible = [&] {
      if (lecteur.erreur().isEmpty()) return false;
      e.issue = Issue::Illisible;
      e.boite(lecteur.erreur(), common::AppTitle);
      return true;
    };
    try {
      if (lecteur.finAtteinte()) {
        if (illisible()) return e;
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
        if (illisible()) return e;
        e.issue = Issue::Incomplet;
        e.boite(QStringLiteral("FICHIER INCOMPLET !!!!!!!!!!!"), r.titreFichier);
        return e;
      }
      if (!format.lireEntete(lecteur.lireLigne(), e)) {
        e.issue = Issue::Entete;
        return e;
      }

      std::shared_ptr<Relecture> relecture;
      if (std::unique_ptr<FormatValidation> copie = format.copie()) {
        relecture = std::make_shared<Relecture>(std::move(copie), lecteur.enUtf8());
        e.constats.compacter(relecture);
      }
      e.constats.remettreCompteurs();
      e.total = {};
      e.nombreLignes = 0;
      const auto valider = [&](const QString& ligne, int numero, qint64 position) {
        e.constats.debutLigne(numero, position);
        format.validerLigne(ligne, numero, e);
        ++e.nombreLignes;
      };
      // Empty lines are held back until a line follows them: those at the
      // end of the file are no detail lines.
      qint64 vides = 0;
      int premierVide = 0;
      const qint64 taille = source->size();
      qint64 lues = 0;
      bool arretee = false;
      while (!lecteur.finAtteinte()) {
        // Every thousand lines, how far the run is; the clerk may stop it.
        if (suivi && ++lues % 1024 == 0 && !suivi(lecteur.positionLigne(), taille, e.nombreLignes)) {
          arretee = true;
          break;
        }
        const QString ligne = lecteur.lireLigne();
        const int numero = lecteur.ligneCourante() - 3;
        if (ligne.isEmpty()) {
          if (vides++ == 0) premierVide = numero;
          continue;
        }
        for (; vides > 0; --vides) valider(QString(), premierVide++, -1);
        if (lecteur.ligneCoupee()) {
          e.constats.finLignes();
          e.constats.ajouter(ligneTropLongue(ligne, numero));
          ++e.nombreLignes;
          continue;
        }
        valider(ligne, numero, lecteur.positionLigne());
        // The bytes the run checked, kept for the texts of its findings.
        if (relecture && e.constats.ligneRetenue())
          e.constats.placerLigne(relecture->copie().ajouter(lecteur.octetsLigne()));
      }
      e.constats.finLignes();
      if (illisible()) return e;
      if (arretee) {
        // What was read stays listed, and the clerk is told it is not all.
        const qint32 rejets = e.constats.rejets().compte();
        const qint32 corriges = e.constats.corriges().compte();
        e.issue = Issue::Arretee;
        e.boite(texteArret(QFileInfo(nomFichier).fileName(), e.nombreLignes, rejets, corriges), common::AppTitle,
                platform::Icon::Information);
        e.ajouterMessage(r.labelMessages, texteComptes(rejets, corriges));
        // The counts end with their own line break.
        e.libelles[r.labelMessages] += texteArretLabel(e.nombreLignes);
        e.ongletsActives = true;
        return e;
      }

      const qint32 rejets = e.constats.rejets().compte();
      const qint32 corriges = e.constats.corriges().compte();
      e.boite(texteResume(rejets, corriges), common::AppTitle);
      e.ajouterMessage(r.labelMessages, texteComptes(rejets, corriges));
      e.ongletsActives = true;
      format.terminer(e);
      e.issue = Issue::Complete;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& x) {
      e.constats.finLignes();
      e.issue = Issue::Erreur;
      e.boites.push_back(format.boiteErreur(platform::describe(x)));
    }
  } catch (const std::bad_alloc&) {
    // What the run had listed stays; the clerk learns what happened in French.
    e.constats.finLignes();
    e.issue = Issue::Erreur;
    e.boite(texteMemoire(QFileInfo(nomFichier).fileName()), common::AppTitle, platform::Icon::Critical);
  }
  return e;
}

}  // namespace

Execution executerValidation(FormatValidation& format, const QString& chemin, const SuiviLecture& suivi) {
  const QString nom = chemin.isEmpty() ? QString() : QFileInfo(chemin).fileName();
  return executer(
      format, nom,
      [chemin](QString* erreur) -> std::unique_ptr<QIODevice> {
        auto fichier = std::make_unique<QFile>(chemin);
        if (QFileInfo(chemin).isDir() || !fichier->open(QIODevice::ReadOnly)) {
          if (erreur) *erreur = LecteurFichier::texteErreur(*fichier, chemin, true);
          return nullptr;
        }
        return fichier;
      },
      suivi);
}

Execution executerValidation(FormatValidation& format, const QString& nomFichier, const LireFichier& lire) {
  return executer(format, nomFichier, [&lire](QString* erreur) -> std::unique_ptr<QIODevice> {
    std::optional<QByteArray> octets = lire(erreur);
    if (!octets) return nullptr;
    auto tampon = std::make_unique<QBuffer>();
    tampon->setData(std::move(*octets));
    tampon->open(QIODevice::ReadOnly);
    return tampon;
  });
}

Execution executerValidation(FormatValidation& format, const QString& nomFichier, std::shared_ptr<QIODevice> source) {
  return executer(format, nomFichier, [&source](QString*) { return source; });
}

}  // namespace validation
