/*
 * Takes an export from its bytes to a written file. The bytes come from the export's staged file,
 * or are staged here from its given bytes or its lines. A fresh validator then reads them back
 * from the staged file, and only an accepted file leads to asking for a path. Every early return
 * keeps the default Arrete; a refusal sets Refuse, and only a finished write sets Ecrit and the
 * path. The hourglass is shown around each long step and taken down before any box or dialog
 * appears.
 */
#include "validation/ecrire_ou_refuser.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include "common/app_title.h"
#include "common/export_file.h"
#include "common/main1.h"
#include "common/sablier.h"
#include "platform/ui_service.h"

namespace validation {

ResultatEcriture encoderControlerEcrire(const Exportation& x, common::Sablier& sablier) {
  ResultatEcriture r;
  const QString nomControle = x.cheminFige ? x.nomFixe : x.nomPropose;
  // The bytes once, kept on disc; the check runs over them and they are what
  // is written.
  sablier.montrer();
  QString erreur;
  std::unique_ptr<platform::StagedFile> prepare;
  // Staged here only when the export brought no staged file: bytes it already made are staged as
  // they are, otherwise its lines are encoded; a failure leaves prepare empty with erreur set.
  if (!x.fichier)
    prepare = x.octets ? common::preparerExport(nomControle, *x.octets, &erreur)
                       : common::preparerExport(nomControle, x.lignes, &erreur);
  const platform::StagedFile* fichier = x.fichier ? x.fichier.get() : prepare.get();
  if (!fichier) {
    sablier.retirer();
    Affiche_Erreur(erreur);
    return r;
  }
  // Each call builds a new validator and reopens the staged file, so a second check under another
  // name reads the same bytes from their start with nothing left over from the first; a file that
  // will not open gives a check holding only its stop text.
  const auto controler = [&](const QString& nom) {
    const std::unique_ptr<FormatValidation> format = x.format();
    std::unique_ptr<QIODevice> lecture = fichier->open(&erreur);
    if (!lecture) {
      ControleFichier c;
      c.arret = erreur;
      return c;
    }
    return controlerFichier(*format, nom, std::move(lecture));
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
      // A check stopped before the end (arret set, for instance when the staged file would not
      // open) has no findings: its stop text stands as the reason and no details box is offered.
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
  const bool ecrit = fichier->writeTo(*chemin, &erreur);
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
