#include "validation/validation_frame_form.h"

#include <QAbstractListModel>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/ui_service.h"

namespace validation {

// One of the five lists of a class over the last run's findings: the long
// texts (the visible list) or one of the four column lists.
class ModeleConstats : public QAbstractListModel {
 public:
  enum class Colonne { Texte, Ligne, NumSS, Nom, Court };
  ModeleConstats(Classe classe, Colonne colonne, QObject* parent)
      : QAbstractListModel(parent), classe_(classe), colonne_(colonne) {}

  void montrer(const Execution* e) {
    beginResetModel();
    liste_ = e ? &e->constats.liste(classe_) : nullptr;
    lignes_.clear();
    if (liste_) {
      if (colonne_ == Colonne::Texte)
        for (const Constat& c : liste_->constats()) lignes_.push_back(&c);
      else
        lignes_ = liste_->colonnes();
    }
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(lignes_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= lignes_.size()) return {};
    const Constat& c = *lignes_[size_t(index.row())];
    switch (colonne_) {
      case Colonne::Texte: return c.texte;
      case Colonne::Ligne: return QString::number(c.ligne);
      case Colonne::NumSS: return c.numSS;
      case Colonne::Nom: return c.nom;
      case Colonne::Court: return c.court;
    }
    return {};
  }

 private:
  Classe classe_;
  Colonne colonne_;
  const ListeConstats* liste_ = nullptr;
  std::vector<const Constat*> lignes_;
};

namespace {

template <typename W>
W* placer(W* w, const QString& nom, int gauche, int haut, int largeur, int hauteur) {
  w->setObjectName(nom);
  w->setGeometry(platform::twipsToPixels(gauche), platform::twipsToPixels(haut), platform::twipsToPixels(largeur),
                 platform::twipsToPixels(hauteur));
  return w;
}

QLabel* valeur(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setFrameShape(QFrame::Box);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, Qt::white);
  l->setPalette(p);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLabel* rouge(QWidget* parent) {
  auto* l = new QLabel(parent);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  l->setPalette(p);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  return l;
}

}  // namespace

void ecrireLabel(QLabel* label, const QString& texte) {
  if (!label) return;
  QString t = texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  label->setText(t);
}

FrmValidation::FrmValidation(ReglagesFenetre reglages, QWidget* parent)
    : platform::Form(parent), reglages_(std::move(reglages)) {
  setObjectName(reglages_.nom);
  setWindowTitle(reglages_.titre);

  // Upper frame: the button and the header labels, a caption over each value.
  auto* haut = placer(new QGroupBox(QStringLiteral("Veuillez Sélectionner le Fichier à Valider S.V.P :"), this),
                      QStringLiteral("Frame1"), 120, 60, 10425, 1455);
  CmdExtFichier = placer(new QPushButton(QStringLiteral("Extraire Fichier"), haut), QStringLiteral("CmdExtFichier"),
                         150, 420, 1695, 495);
  const int parLigne = 6;
  const int nEntetes = int(reglages_.entetes.size());
  const int rangees = (nEntetes + parLigne - 1) / parLigne;
  const int largeur = 1350;
  for (int i = 0; i < nEntetes; ++i) {
    const int col = i % parLigne;
    const int rang = i / parLigne;
    const int x = 1995 + col * (largeur + 60);
    const int y = rangees > 1 ? 240 + rang * 600 : 360;
    auto* legende = placer(new QLabel(reglages_.entetes[size_t(i)].second, haut),
                           QStringLiteral("Lab_") + reglages_.entetes[size_t(i)].first, x, y, largeur, 240);
    legende->setWordWrap(false);
    placer(valeur(haut), reglages_.entetes[size_t(i)].first, x, y + 255, largeur, 300);
  }

  // Middle frame: the help texts and the tabs.
  auto* milieu = placer(new QGroupBox(QStringLiteral("Vous Pouvez Procéder à : "), this), QStringLiteral("Frame5"),
                        120, 1560, 10425, 4935);
  int y = 240;
  for (const auto& [nom, texte] : {std::pair{QStringLiteral("Label3"), reglages_.aide1},
                                   std::pair{QStringLiteral("Label5"), reglages_.aide2},
                                   std::pair{QStringLiteral("Label4"), reglages_.aide3}}) {
    if (nom == QStringLiteral("Label4") && texte.isEmpty()) continue;
    placer(new QLabel(texte, milieu), nom, 150, y, 10125, 240);
    y += 255;
  }
  SSTab1 = placer(new QTabWidget(milieu), QStringLiteral("SSTab1"), 150, y + 60, 10125, 4935 - y - 180);

  struct Onglet {
    Classe classe;
    QString legende, liste, bouton, texteBouton, suffixe;
  };
  const Onglet onglets[] = {
      {Classe::Rejet, reglages_.ongletRejet, QStringLiteral("ListeErrRejet"), QStringLiteral("CmdImprimer"),
       QStringLiteral("Imprimer Erreurs Rejet"), QString()},
      {Classe::Corrige, QStringLiteral("Erreurs / Lignes OK"), QStringLiteral("ListeErrOK"),
       QStringLiteral("CmdImprimerOK"), QStringLiteral("Imprimer Modifications"), QStringLiteral("ok")},
  };
  const int largeurOnglet = platform::pixelsToTwips(SSTab1->width()) - 120;
  const int hauteurOnglet = platform::pixelsToTwips(SSTab1->height()) - 480;
  for (const Onglet& o : onglets) {
    auto* page = new QWidget;
    page->setObjectName(o.liste + QStringLiteral("_page"));
    auto* visible = placer(new QListView(page), o.liste, 60, 60, largeurOnglet - 120, hauteurOnglet - 600);
    visible->setUniformItemSizes(true);
    visible->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* m = new ModeleConstats(o.classe, ModeleConstats::Colonne::Texte, this);
    visible->setModel(m);
    modeles_.push_back(m);
    const std::pair<const char*, ModeleConstats::Colonne> caches[] = {{"ListeO", ModeleConstats::Colonne::Ligne},
                                                                        {"ListeN", ModeleConstats::Colonne::NumSS},
                                                                        {"ListeNP", ModeleConstats::Colonne::Nom},
                                                                        {"ListeE", ModeleConstats::Colonne::Court}};
    for (const auto& [nom, colonne] : caches) {
      auto* liste = placer(new QListView(page), QString::fromLatin1(nom) + o.suffixe, 0, 0, 100, 100);
      auto* mc = new ModeleConstats(o.classe, colonne, this);
      liste->setModel(mc);
      liste->setVisible(false);
      modeles_.push_back(mc);
    }
    auto* bouton = placer(new QPushButton(o.texteBouton, page), o.bouton, (largeurOnglet - 2415) / 2,
                          hauteurOnglet - 480, 2415, 375);
    const Classe classe = o.classe;
    connect(bouton, &QPushButton::clicked, this, [this, classe] { imprimer(classe, Sortie::Imprimante); });
    bouton->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* apercu = new QAction(QStringLiteral("Aperçu avant impression"), bouton);
    apercu->setObjectName(o.bouton + QStringLiteral("_Apercu"));
    connect(apercu, &QAction::triggered, this, [this, classe] { imprimer(classe, Sortie::Apercu); });
    auto* pdf = new QAction(QStringLiteral("Enregistrer en PDF..."), bouton);
    pdf->setObjectName(o.bouton + QStringLiteral("_Pdf"));
    connect(pdf, &QAction::triggered, this, [this, classe] { imprimer(classe, Sortie::Pdf); });
    bouton->addActions({apercu, pdf});
    (o.classe == Classe::Rejet ? CmdImprimer : CmdImprimerOK) = bouton;
    (o.classe == Classe::Rejet ? ListeErrRejet : ListeErrOK) = visible;
    SSTab1->addTab(page, o.legende);
  }

  // Bottom frame: totals and the two red message labels.
  auto* bas = placer(new QGroupBox(this), QStringLiteral("Frame2"), 120, 6540, 10425, 1455);
  LabelTot = placer(new QLabel(reglages_.legendeTotal, bas), QStringLiteral("LabelTot"), 150, 240, 2295, 255);
  LabTotSalaires = placer(valeur(bas), QStringLiteral("LabTotSalaires"), 2490, 210, 2055, 300);
  LabelTotNbSal = placer(new QLabel(reglages_.legendeNombre, bas), QStringLiteral("LabelTotNbSal"), 150, 660, 2295, 255);
  LabTotSalaries = placer(valeur(bas), QStringLiteral("LabTotSalaries"), 2490, 630, 2055, 300);
  labelMessages = placer(rouge(bas), reglages_.labelMessages, 4665, 150, 2835, 1230);
  labelComparaison = placer(rouge(bas), reglages_.labelComparaison, 7560, 150, 2775, 1230);
  cmdexit = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdexit"), 4545, 8040, 1695, 375);

  connect(CmdExtFichier, &QPushButton::clicked, this, &FrmValidation::CmdExtFichier_Click);
  connect(cmdexit, &QPushButton::clicked, this, &FrmValidation::unload);

  // Load step.
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(10785, 8565);
  Centrer_Feuille(this);
  SSTab1->setEnabled(false);
  labelMessages->clear();
  labelComparaison->clear();
  if (common::Programme* p = common::Principal())
    if (QAction* a = p->item(reglages_.itemMenu)) a->setEnabled(false);
}

FrmValidation::~FrmValidation() = default;

void FrmValidation::onUnload() {
  if (common::Programme* p = common::Principal())
    if (QAction* a = p->item(reglages_.itemMenu)) a->setEnabled(true);
}

void FrmValidation::ajouterOnglet(QWidget* page, const QString& legende) { SSTab1->addTab(page, legende); }

QLabel* FrmValidation::label(const QString& nom) const { return findChild<QLabel*>(nom); }

void FrmValidation::vider() {
  for (ModeleConstats* m : modeles_) m->montrer(nullptr);
  execution_ = Execution();
  for (const auto& [nom, legende] : reglages_.entetes) ecrireLabel(label(nom), QString());
  ecrireLabel(LabelTot, reglages_.legendeTotal);
  ecrireLabel(LabelTotNbSal, reglages_.legendeNombre);
  for (QLabel* l : {LabTotSalaires, LabTotSalaries, labelMessages, labelComparaison}) {
    l->clear();
    l->setPalette(QPalette());
  }
  for (QLabel* l : {labelMessages, labelComparaison}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
  }
  viderAvantRun();
}

void FrmValidation::CmdExtFichier_Click() {
  vider();
  platform::FileRequest demande;
  const std::optional<QString> chemin = platform::ui().openFile(demande);
  std::unique_ptr<FormatValidation> format = nouveauFormat();
  execution_ = executerValidation(*format, chemin.value_or(QString()));
  montrer(execution_);
}

void FrmValidation::montrer(const Execution& e) {
  for (const Boite& b : e.boites) platform::MsgBox(b.texte, platform::Buttons::Ok, b.icone, b.titre);
  for (ModeleConstats* m : modeles_) m->montrer(&e);
  for (auto it = e.libelles.cbegin(); it != e.libelles.cend(); ++it) ecrireLabel(label(it.key()), it.value());
  for (const QString& nom : e.libellesRougeFonce) {
    if (QLabel* l = label(nom)) {
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, QColor(192, 0, 0));
      l->setPalette(p);
    }
  }
  if (e.ongletsActives) SSTab1->setEnabled(true);
  apresRun(e);
}

void FrmValidation::imprimer(Classe classe, Sortie sortie) {
  const TitreImpression titre{classe == Classe::Rejet ? reglages_.titreRejet : reglages_.titreCorrige,
                              execution_.employeur, execution_.anneeOuPeriode};
  imprimerListe(execution_.constats.liste(classe), titre, sortie, this);
}

}  // namespace validation
