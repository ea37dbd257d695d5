#include "validation/controle_export.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QStringBuilder>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "common/app_title.h"
#include "common/export_file.h"
#include "common/main1.h"
#include "common/sablier.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"

namespace validation {

namespace {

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

}  // namespace

namespace {

// What a run of the format says of the file, as the export reports it.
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

// The check's bytes, handed over by the export in chunks the check then
// owns, through a queue of at most kEnVol chunks: the export waits while the
// check is that far behind. Once the check has stopped reading (its run
// ended early, or it was cut short) nothing more is queued.
class FileDOctets {
 public:
  static constexpr size_t kEnVol = 8;

  // Hands a chunk over; false (the chunk left with the caller) when the
  // check reads no more.
  bool deposer(QByteArray& morceau) {
    std::unique_lock<std::mutex> verrou(mutex_);
    place_.wait(verrou, [this] { return fermee_ || morceaux_.size() < kEnVol; });
    if (fermee_) return false;
    morceaux_.push_back(std::move(morceau));
    morceau = QByteArray();
    pret_.notify_one();
    return true;
  }
  // No chunk will follow.
  void finir() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    fini_ = true;
    pret_.notify_one();
  }
  // The reader stops (cut short, or its run ended): nothing waits on it any more.
  void fermer() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    fermee_ = true;
    pret_.notify_all();
    place_.notify_all();
  }
  // The next chunk (waits for it); nothing at the end or once closed.
  std::optional<QByteArray> prendre() {
    std::unique_lock<std::mutex> verrou(mutex_);
    pret_.wait(verrou, [this] { return fermee_ || fini_ || !morceaux_.empty(); });
    if (fermee_ || morceaux_.empty()) return std::nullopt;
    QByteArray m = std::move(morceaux_.front());
    morceaux_.pop_front();
    place_.notify_one();
    return m;
  }
  // What was queued and not read (after the reader ended), in order.
  std::deque<QByteArray> restants() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    return std::move(morceaux_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable pret_, place_;
  std::deque<QByteArray> morceaux_;
  bool fini_ = false;
  bool fermee_ = false;
};

// The bytes as the check's run reads them: a sequential device over the
// chunks of the queue, kept whole (they are the file's bytes).
class Tuyau : public QIODevice {
 public:
  explicit Tuyau(std::shared_ptr<FileDOctets> file) : file_(std::move(file)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }
  // The bytes read so far (after the run).
  QByteArray lus() { return std::move(octets_); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (octets_.size() == lus_) {
      std::optional<QByteArray> m = file_->prendre();
      if (!m) return 0;
      octets_ += *m;
    }
    const qint64 n = std::min<qint64>(maxSize, octets_.size() - lus_);
    std::memcpy(data, octets_.constData() + lus_, size_t(n));
    lus_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::shared_ptr<FileDOctets> file_;
  QByteArray octets_;
  qint64 lus_ = 0;
};

}  // namespace

ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier, const QByteArray& octets) {
  const Execution e =
      executerValidation(format, nomFichier, [&octets](QString*) { return std::optional<QByteArray>(octets); });
  return controleDe(format, e);
}

struct ControleEnParallele::Impl {
  // Bytes handed over at a time: large enough that the check wakes seldom.
  static constexpr qsizetype kMorceau = 64 * 1024;

  explicit Impl(const QString& nomFichier) : encodeur(nomFichier) {}

  // Hands the bytes encoded so far to the check; kept here once it reads no more.
  void envoyer() {
    if (encodeur.bytes().isEmpty()) return;
    QByteArray morceau = encodeur.take();
    encodeur.reserve(kMorceau + 1024);
    if (!file->deposer(morceau)) gardes += morceau;
  }

  // The export's thread alone:
  platform::LineEncoder encodeur;
  QByteArray gardes;  // bytes the check did not take (it stopped reading), in order
  // Shared through their own locks:
  std::shared_ptr<FileDOctets> file = std::make_shared<FileDOctets>();
  // The check's thread alone, read once it has ended:
  std::shared_ptr<Tuyau> tuyau = std::make_shared<Tuyau>(file);
  ControleFichier controle;
  std::thread fil;
};

ControleEnParallele::ControleEnParallele(std::unique_ptr<FormatValidation> format, const QString& nomFichier)
    : d_(std::make_unique<Impl>(nomFichier)) {
  d_->encodeur.reserve(Impl::kMorceau + 1024);
  // The thread owns the format; the outcome is made there, where the run
  // kept its findings.
  d_->fil = std::thread([d = d_.get(), format = std::move(format), nomFichier]() {
    try {
      const Execution e = executerValidation(*format, nomFichier, d->tuyau);
      d->controle = controleDe(*format, e);
    } catch (const std::exception& x) {
      d->controle = {};
      d->controle.arret = platform::describe(x);
    }
    // A run that ended early reads no more: the export must not wait for it.
    d->file->fermer();
  });
}

ControleEnParallele::~ControleEnParallele() { abandonner(); }

void ControleEnParallele::abandonner() {
  if (!d_->fil.joinable()) return;
  d_->file->fermer();
  d_->fil.join();
}

void ControleEnParallele::ajouter(const QString& ligne) {
  if (d_->encodeur.failed() || !d_->fil.joinable()) return;
  if (!d_->encodeur.append(ligne)) {
    // The file cannot be written: the check reads what came before, then ends.
    d_->file->finir();
    return;
  }
  if (d_->encodeur.bytes().size() >= Impl::kMorceau) d_->envoyer();
}

ControleEnParallele::Resultat ControleEnParallele::resultat() {
  Resultat r;
  if (!d_->fil.joinable()) {
    r.erreur = QStringLiteral("Le contrôle du fichier a été interrompu.");
    return r;
  }
  if (!d_->encodeur.failed()) d_->envoyer();
  d_->file->finir();
  d_->fil.join();
  if (d_->encodeur.failed()) {
    r.erreur = d_->encodeur.error();
    return r;
  }
  // The file's bytes: those the check read, those it left in the queue, those kept here.
  QByteArray octets = d_->tuyau->lus();
  for (const QByteArray& m : d_->file->restants()) octets += m;
  octets += d_->gardes;
  r.octets = std::move(octets);
  r.controle = std::move(d_->controle);
  return r;
}

namespace {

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
    if (c.bloquants > qint32(c.premiers.size())) {
      t += u"\r\n(et " % QString::number(c.bloquants - qint32(c.premiers.size())) % u" autre(s))";
      if (!c.suivants.empty()) t += QStringLiteral(" : la liste entière est dans les détails de ce message.");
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
    t += u"(et " % QString::number(c.bloquants - listes) % u" autre(s), que cette liste ne montre pas)\r\n";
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

ResultatEcriture encoderControlerEcrire(const Exportation& x, common::Sablier& sablier) {
  ResultatEcriture r;
  const QString nomControle = x.cheminFige ? x.nomFixe : x.nomPropose;
  // The bytes once; the check runs over them and they are what is written.
  sablier.montrer();
  QString erreur;
  const std::optional<QByteArray> octets = x.octets ? x.octets : common::octetsExport(nomControle, x.lignes, &erreur);
  if (!octets) {
    sablier.retirer();
    Affiche_Erreur(erreur);
    return r;
  }
  const auto controler = [&](const QString& nom) {
    const std::unique_ptr<FormatValidation> format = x.format();
    return controlerFichier(*format, nom, *octets);
  };
  // A refused file asks for no path.
  const ControleFichier controle = x.controle ? *x.controle : controler(nomControle);
  sablier.retirer();
  if (!controle.accepte()) {
    montrerRefus(controle, x.declaration, x.titreRefus);
    r.issue = IssueEcriture::Refuse;
    return r;
  }

  const std::optional<QString> chemin = common::cheminExport(x.cheminFige, x.nomFixe, x.nomPropose, x.titreDialogue);
  if (!chemin) return r;  // the dialog was cancelled
  if (chemin->isEmpty()) {
    platform::MsgBox(QStringLiteral("Nom de fichier incorrect"), platform::Buttons::Ok, platform::Icon::None,
                     common::AppTitle);
    return r;
  }
  const QFileInfo cible(*chemin);
  if (x.dossierIntrouvable && !cible.absoluteDir().exists()) {
    Affiche_Erreur(
        QStringLiteral("Chemin d'accès introuvable : %1").arg(QDir::toNativeSeparators(cible.absolutePath())));
    return r;
  }
  // The check holds for the name the file is written under.
  if (const QString nomEcrit = cible.fileName(); nomEcrit != nomControle) {
    sablier.montrer();
    const ControleFichier sousCeNom = controler(nomEcrit);
    sablier.retirer();
    if (!sousCeNom.accepte()) {
      const QString raison = sousCeNom.complet ? texteRefus(sousCeNom, x.declaration) : sousCeNom.arret;
      const QString texte = texteRefusNom(nomEcrit, raison, nomControle, x.declaration);
      if (const QString details = sousCeNom.complet ? detailsRefus(sousCeNom) : QString(); !details.isEmpty())
        platform::MsgBoxDetails(texte, details, platform::Icon::Warning, x.titreRefus);
      else
        platform::MsgBox(texte, platform::Buttons::Ok, platform::Icon::Warning, x.titreRefus);
      r.issue = IssueEcriture::Refuse;
      return r;
    }
  }
  sablier.montrer();
  const bool ecrit = common::ecrireOctetsExport(*chemin, *octets, &erreur);
  sablier.retirer();
  if (!ecrit) {
    Affiche_Erreur(erreur);
    return r;
  }
  platform::MsgBox(x.succes + QDir::toNativeSeparators(*chemin), platform::Buttons::Ok, platform::Icon::Information,
                   common::AppTitle);
  r.issue = IssueEcriture::Ecrit;
  r.chemin = *chemin;
  return r;
}

}  // namespace validation
