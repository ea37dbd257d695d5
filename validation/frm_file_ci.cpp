#include "validation/frm_file_ci.h"

#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "platform/ui_service.h"
#include "validation/ci_fichier.h"

namespace {

validation::ReglagesFenetre reglagesCi() {
  validation::ReglagesFenetre r;
  r.nom = QStringLiteral("FrmFileCI");
  r.titre = QStringLiteral("Validation Fichier Liste Nominative \"Chômage Intempèries\"");
  r.itemMenu = QStringLiteral("wValidListNom");
  r.ongletRejet = QStringLiteral("Erreurs Rejet Liste Nominative");
  r.aide1 = QStringLiteral("1° Onglet :") + QString(35, u' ') +
            QStringLiteral("L' impression des Erreurs de Rejet de Votre Fichier Liste Nominatuve");
  r.entetes = {{QStringLiteral("LabEmpl"), QStringLiteral("N° Employeur :")},
               {QStringLiteral("LabRef"), QStringLiteral("Réference :")},
               {QStringLiteral("LabDateArret"), QStringLiteral("Date arrêt :")},
               {QStringLiteral("LabDateReprise"), QStringLiteral("Date reprise :")},
               {QStringLiteral("LabMtIndemnise"), QStringLiteral("Montant indemnisé :")},
               {QStringLiteral("LabEffectif"), QStringLiteral("Effectif :")},
               {QStringLiteral("LabChg26"), QStringLiteral("Charge SS 26% - VELMORANT")},
               {QStringLiteral("LabCh1221"), QStringLiteral("Charge 12.21% - CP:")},
               {QStringLiteral("LabChg0375"), QStringLiteral("Charge 0.375% - CI :")},
               {QStringLiteral("LabNCompte"), QStringLiteral("N° Compte :")},
               {QStringLiteral("LanBanque"), QStringLiteral("Banque :")}};
  r.legendeTotal = QStringLiteral("Mt Total Salaires Lignes :");
  r.legendeNombre = QStringLiteral("Nb Total Salariés :");
  r.labelMessages = QStringLiteral("LabDAS");
  r.labelComparaison = QStringLiteral("LabDAS2");
  // The CI print-outs carry the DAS titles.
  r.titreRejet = QStringLiteral("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° ");
  r.titreCorrige = QStringLiteral("LISTE DES ERREURS MODIFIEES DAS EMPLOYEUR N° ");
  return r;
}

}  // namespace

FrmFileCI::FrmFileCI(QWidget* parent) : validation::FrmValidation(reglagesCi(), parent) { disposerEntete(); }

// Eleven header values, some of them long (an account of 20 digits, an
// agency name of 30 characters, captions such as "Charge SS 26% -
// VELMORANT"), take three rows at the interface font: the upper frame grows
// and the tabs give it the room.
void FrmFileCI::disposerEntete() {
  using platform::twipsToPixels;
  auto* haut = findChild<QGroupBox*>(QStringLiteral("Frame1"));
  auto* milieu = findChild<QGroupBox*>(QStringLiteral("Frame5"));
  if (!haut || !milieu) return;
  const int plus = twipsToPixels(645);
  haut->resize(haut->width(), haut->height() + plus);
  milieu->setGeometry(milieu->x(), milieu->y() + plus, milieu->width(), milieu->height() - plus);
  SSTab1->resize(SSTab1->width(), SSTab1->height() - plus);
  for (QListView* l : {ListeErrRejet, ListeErrOK}) l->resize(l->width(), l->height() - plus);
  for (QPushButton* b : {CmdImprimer, CmdImprimerOK}) b->move(b->x(), b->y() - plus);

  struct Place {
    const char* nom;
    int rang, largeur;  // twips
  };
  const Place places[] = {{"LabEmpl", 0, 1350},        {"LabRef", 0, 1350},      {"LabDateArret", 0, 1350},
                          {"LabDateReprise", 0, 1350}, {"LabEffectif", 0, 1350}, {"LabMtIndemnise", 1, 1830},
                          {"LabChg26", 1, 2550},       {"LabCh1221", 1, 1875},   {"LabChg0375", 1, 1875},
                          {"LabNCompte", 2, 2700},     {"LanBanque", 2, 3600}};
  int x = 1995;
  int rang = 0;
  for (const Place& p : places) {
    if (p.rang != rang) {
      rang = p.rang;
      x = 1995;
    }
    const QString nom = QString::fromLatin1(p.nom);
    const int y = 240 + p.rang * 600;
    if (auto* legende = haut->findChild<QLabel*>(QStringLiteral("Lab_") + nom))
      legende->setGeometry(twipsToPixels(x), twipsToPixels(y), twipsToPixels(p.largeur), twipsToPixels(240));
    if (auto* valeur = haut->findChild<QLabel*>(nom))
      valeur->setGeometry(twipsToPixels(x), twipsToPixels(y + 255), twipsToPixels(p.largeur), twipsToPixels(300));
    x += p.largeur + 60;
  }
}

std::unique_ptr<validation::FormatValidation> FrmFileCI::nouveauFormat() {
  return std::make_unique<validation::ci::FormatCi>(platform::ui().today().year());
}

void FrmFileCI::viderAvantRun() {
  validation::ecrireLabel(label(QStringLiteral("LabDateArret")), QStringLiteral("__/__/___"));
  validation::ecrireLabel(label(QStringLiteral("LabDateReprise")), QStringLiteral("__/__/____"));
  for (const char* nom : {"LabMtIndemnise", "LabEffectif", "LabChg26", "LabCh1221", "LabChg0375"})
    validation::ecrireLabel(label(QString::fromLatin1(nom)), QStringLiteral("0"));
}
