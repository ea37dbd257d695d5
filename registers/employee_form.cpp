#include "registers/employee_form.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <exception>

#include "common/app_title.h"
#include "common/main1.h"
#include "common/programme.h"
#include "platform/choice_list.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using platform::twipsToPixels;
using registres::placer;

namespace {

platform::MaskEdBox* masque(QWidget* parent, const QString& name, const QString& mask, QChar prompt) {
  auto* m = new platform::MaskEdBox(parent);
  m->setObjectName(name);
  m->setPromptChar(prompt);
  m->setMask(mask);
  return m;
}

QLineEdit* texte(QWidget* parent, const QString& name, int max) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(name);
  t->setMaxLength(max);
  return t;
}

// A column of "caption: control" rows in a frame (twips): the captions as
// wide as the column's widest at the window's font, the controls after them.
class Colonne {
 public:
  Colonne(QWidget* frame, int left, int top, int legendes, int boites)
      : frame_(frame), left_(left), top_(top), legendes_(legendes), boites_(boites) {}
  // A row; width 0 is the column's box width.
  template <typename W>
  W* ligne(const QString& caption, W* w, int height = kHauteur, int width = 0) {
    placer(new QLabel(caption, frame_), QString(), left_, top_ + 30, legendes_, 255);
    return ligneAvec(nullptr, w, height, width);
  }
  // A row whose caption place holds a control of its own (a check box).
  template <typename W>
  W* ligneAvec(QWidget* enTete, W* w, int height = kHauteur, int width = 0) {
    if (enTete) {
      enTete->setParent(frame_);
      enTete->setGeometry(twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(legendes_), twipsToPixels(height));
    }
    w->setParent(frame_);
    w->setGeometry(twipsToPixels(boite()), twipsToPixels(top_), twipsToPixels(width ? width : boites_),
                   twipsToPixels(height));
    top_ += height + kEcart;
    return w;
  }
  // A caption too long for the caption place: on a row of its own, over the column.
  void legende(const QString& caption) {
    placer(new QLabel(caption, frame_), QString(), left_, top_, legendes_ + kEspace + boites_, 255);
    top_ += 255;
  }
  int boite() const { return left_ + legendes_ + kEspace; }
  int droite() const { return boite() + boites_; }
  int top() const { return top_; }

  static constexpr int kHauteur = 315;  // a box
  static constexpr int kEcart = 60;     // between two rows
  static constexpr int kEspace = 60;    // between a caption and its box

 private:
  QWidget* frame_;
  int left_;
  int top_;
  int legendes_;
  int boites_;
};

const QString kVideDate = QStringLiteral("__/__/____");

}  // namespace

FicheSalarie::FicheSalarie(FenetreSalarie fenetre, QWidget* parent) : platform::Form(parent), fenetre_(fenetre) {
  // A separate window over its opener, never a child of the document area.
  setWindowFlag(Qt::Dialog, true);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  setFixedBorder();
  construire();
}

void FicheSalarie::construire() {
  const bool ajout = fenetre_ == FenetreSalarie::Ajout;
  using registres::largeurTexte;
  // The columns hold their captions whole at the window's font.
  const QString legendesGauche[] = {QStringLiteral("Nom"),
                                    QStringLiteral("Prénom"),
                                    QStringLiteral("Date Naissance"),
                                    ajout ? QStringLiteral("Sit. Fam") : QStringLiteral("Sit. Famille"),
                                    QStringLiteral("Sexe"),
                                    QStringLiteral("Wilaya naissance"),
                                    QStringLiteral("Commune naissance"),
                                    QStringLiteral("N° Acte de Naissance"),
                                    QStringLiteral("Filtre sur la profession"),
                                    QStringLiteral("Profession"),
                                    QStringLiteral("N° Compte CCP"),
                                    QStringLiteral("N° Compte bancaire")};
  const QString legendesDroite[] = {QStringLiteral("Prénom du père"),
                                    QStringLiteral("Nom de la mère"),
                                    QStringLiteral("Prènom de la mère"),
                                    QStringLiteral("Adresse"),
                                    QStringLiteral("Ville"),
                                    QStringLiteral("C.Postal:"),
                                    QStringLiteral("N° Tél"),
                                    QStringLiteral("N Pièce Ident Nle"),
                                    QStringLiteral("E - mail")};
  constexpr int kMarge = 120;  // inside a frame, and between the window and its frames
  int largeurGauche = 0, largeurDroite = 0;
  for (const QString& l : legendesGauche) largeurGauche = std::max(largeurGauche, largeurTexte(this, l));
  for (const QString& l : legendesDroite) largeurDroite = std::max(largeurDroite, largeurTexte(this, l));
  presumeCheck = new QCheckBox(QStringLiteral("Présumé"), this);
  etrangerCheck = new QCheckBox(QStringLiteral("Étranger"), this);
  largeurGauche = std::max(largeurGauche, platform::pixelsToTwips(etrangerCheck->sizeHint().width()));
  // The date box and "Présumé" beside it, or a commune entry, fill a box of the left column.
  // Wide enough for a typed date, whose digits are wider than the prompts.
  const int largeurDate =
      std::max(largeurTexte(this, kVideDate), largeurTexte(this, QStringLiteral("00/00/0000"))) + 240;
  const int boitesGauche =
      std::max(2250, largeurDate + Colonne::kEspace + platform::pixelsToTwips(presumeCheck->sizeHint().width()));
  // The 18 digits of the NIN fill a box of the right column.
  const int boitesDroite = std::max(2000, largeurTexte(this, QString(18, QLatin1Char('0'))) + 240);
  const int gauche = Colonne::kEspace;
  const int droite = gauche + largeurGauche + Colonne::kEspace + boitesGauche + 180;
  largeurCadres_ = droite + largeurDroite + Colonne::kEspace + boitesDroite + kMarge;

  // Frame "N° Sécurité Sociale"
  auto* cadreSS = placer(new QGroupBox(QStringLiteral("N° Sécurité Sociale"), this), QStringLiteral("Frame1"), kMarge,
                         60, largeurCadres_, 735);
  const int largeurNumero = largeurTexte(this, QStringLiteral("N° Sec Soc")) + 60;
  placer(new QLabel(QStringLiteral("N° Sec Soc"), cadreSS), QStringLiteral("Label1"), gauche, 330, largeurNumero, 255);
  num_salmask = placer(masque(cadreSS, QStringLiteral("num_salmask"), QStringLiteral("##########"), QLatin1Char(' ')),
                       QStringLiteral("num_salmask"), gauche + largeurNumero, 285, 1500, 315);
  const int cle = gauche + largeurNumero + 1500 + 120;
  const int largeurCle = largeurTexte(this, QStringLiteral("Clé")) + 60;
  placer(new QLabel(QStringLiteral("Clé"), cadreSS), QStringLiteral("Label2"), cle, 330, largeurCle, 255);
  clemask = placer(masque(cadreSS, QStringLiteral("clemask"), QStringLiteral("##"), QLatin1Char(' ')),
                   QStringLiteral("clemask"), cle + largeurCle, 285, 450, 315);
  blancCheck = placer(new QCheckBox(QStringLiteral("Ce salarié ne possède pas de N° SS"), cadreSS),
                      QStringLiteral("blancCheck"), cle + largeurCle + 570, 285, 1000, 315);
  blancCheck->hide();
  // The two buttons at the right end of the frame, made in their tab order:
  // the save, then "Fermer".
  cmdok = placer(new QPushButton(ajout ? QStringLiteral("Créer") : QStringLiteral("Enregistrer"), cadreSS),
                 QStringLiteral("cmdok"), largeurCadres_ - kMarge - 1300 - 120 - 1300, 285, 1300, 375);
  cmdok->setToolTip(QStringLiteral("Pour enregistrer les modifications"));
  cmdanul = placer(new QPushButton(QStringLiteral("Fermer"), cadreSS), QStringLiteral("cmdanul"),
                   largeurCadres_ - kMarge - 1300, 285, 1300, 375);
  cmdanul->setToolTip(QStringLiteral("Pour fermer sans enregistrer les modifications"));

  // Frame "Fiche Renseignement": a column of identity and birth, a column of
  // family and contact.
  auto* fiche = placer(new QGroupBox(QStringLiteral("Fiche Renseignement"), this), QStringLiteral("Frame2"), kMarge,
                       840, largeurCadres_, 5400);
  Colonne g(fiche, gauche, 285, largeurGauche, boitesGauche);
  NomEdit =
      g.ligne(QStringLiteral("Nom"), texte(fiche, ajout ? QStringLiteral("NomEdit") : QStringLiteral("nomedit"), 50));
  PrenomEdit = g.ligne(QStringLiteral("Prénom"),
                       texte(fiche, ajout ? QStringLiteral("PrenomEdit") : QStringLiteral("prenomedit"), 50));
  MskDate = g.ligne(QStringLiteral("Date Naissance"),
                    masque(fiche, QStringLiteral("MskDate"), QStringLiteral("##/##/####"), QLatin1Char('_')),
                    Colonne::kHauteur, largeurDate);
  presumeCheck->setParent(fiche);
  presumeCheck->setObjectName(QStringLiteral("presumeCheck"));
  presumeCheck->setToolTip(QStringLiteral("cochez si la date de naissance est présumée"));
  presumeCheck->setGeometry(MskDate->geometry().right() + 1 + twipsToPixels(Colonne::kEspace), MskDate->y(),
                            presumeCheck->sizeHint().width(), MskDate->height());
  sfedit = g.ligne(legendesGauche[3], new QComboBox(fiche), Colonne::kHauteur, 800);
  sfedit->setObjectName(QStringLiteral("sfedit"));
  sfedit->addItems({QStringLiteral("C"), QStringLiteral("M")});
  sfedit->setToolTip(QStringLiteral("situation familliale, C pour célibatiare, M pour marié"));
  CmbSexe = g.ligne(QStringLiteral("Sexe"), new QComboBox(fiche), Colonne::kHauteur, 1300);
  CmbSexe->setObjectName(QStringLiteral("CmbSexe"));
  CmbSexe->addItems({QStringLiteral("Masculin"), QStringLiteral("Féminin")});
  // Nothing chosen at load (filling a list chooses its first entry): a window
  // opened from a line shows no family situation or sex the clerk did not choose.
  sfedit->setCurrentIndex(-1);
  CmbSexe->setCurrentIndex(-1);
  // "Étranger" stands where the list's caption would: nothing lies over it.
  etrangerCheck->setObjectName(QStringLiteral("etrangerCheck"));
  CmbNationalite = g.ligneAvec(etrangerCheck, new QComboBox(fiche));
  CmbNationalite->setObjectName(QStringLiteral("CmbNationalite"));
  CmbWilaya = g.ligne(QStringLiteral("Wilaya naissance"), new QComboBox(fiche));
  CmbWilaya->setObjectName(QStringLiteral("CmbWilaya"));
  CmbCommune = g.ligne(QStringLiteral("Commune naissance"), new QComboBox(fiche));
  CmbCommune->setObjectName(QStringLiteral("CmbCommune"));
  // Both boxes were made before their frame: in the tab order they stand
  // where they are shown, not at its end.
  setTabOrder(MskDate, presumeCheck);
  setTabOrder(CmbSexe, etrangerCheck);
  MskNumActeNaiss = g.ligne(QStringLiteral("N° Acte de Naissance"),
                            masque(fiche, QStringLiteral("MskNumActeNaiss"), QStringLiteral("#####"), QLatin1Char('_')),
                            Colonne::kHauteur, 800);
  TxtFiltreFct = g.ligne(QStringLiteral("Filtre sur la profession"), texte(fiche, QStringLiteral("TxtFiltreFct"), 30));
  CmbFonction = g.ligne(QStringLiteral("Profession"), new QComboBox(fiche));
  CmbFonction->setObjectName(QStringLiteral("CmbFonction"));
  // An entry is its name followed by blanks and its code: the name shows
  // whole, without a "…" before the blanks.
  CmbFonction->view()->setTextElideMode(Qt::ElideNone);
  // Shown in the lower part of the frame while a filter is typed: under the
  // trade list, across the left column (captions included), never under the
  // right-hand column.
  List_Fonction = new platform::ChoiceList(fiche);
  List_Fonction->setObjectName(QStringLiteral("List_Fonction"));
  List_Fonction->setTextElideMode(Qt::ElideNone);
  gaucheListe_ = twipsToPixels(gauche);
  largeurListe_ = twipsToPixels(g.droite() - gauche);
  List_Fonction->setGeometry(gaucheListe_, CmbFonction->geometry().bottom() + 3, largeurListe_,
                             twipsToPixels(5400) - CmbFonction->geometry().bottom() - 9);
  List_Fonction->hide();

  Colonne d(fiche, droite, 285, largeurDroite, boitesDroite);
  PrenomPere = d.ligne(QStringLiteral("Prénom du père"), texte(fiche, QStringLiteral("PrenomPere"), 30));
  NomMere = d.ligne(QStringLiteral("Nom de la mère"), texte(fiche, QStringLiteral("NomMere"), 30));
  PrenomMere = d.ligne(QStringLiteral("Prènom de la mère"), texte(fiche, QStringLiteral("PrenomMere"), 30));
  // 50 characters, a line break counting two as the old box counted its CR LF.
  adredit = d.ligne(QStringLiteral("Adresse"), new registres::TexteMultiligne(fiche), 700);
  adredit->setMaxLength(50);
  adredit->setObjectName(QStringLiteral("adredit"));
  villeEdit = d.ligne(QStringLiteral("Ville"), texte(fiche, QStringLiteral("villeEdit"), 50));
  c_postalEdit =
      d.ligne(QStringLiteral("C.Postal:"), texte(fiche, QStringLiteral("c_postalEdit"), 5), Colonne::kHauteur, 800);
  MskNTel = d.ligne(QStringLiteral("N° Tél"),
                    masque(fiche, QStringLiteral("MskNTel"), QStringLiteral("##########"), QLatin1Char('_')),
                    Colonne::kHauteur, 1400);
  TxtPIN = d.ligne(QStringLiteral("N Pièce Ident Nle"), texte(fiche, QStringLiteral("TxtPIN"), 15));
  TxtPIN->setToolTip(QStringLiteral("Compte ccp avec clé"));
  d.legende(QStringLiteral("NIN :  Numéro identification National"));
  MskNin =
      d.ligneAvec(nullptr, masque(fiche, QStringLiteral("MskNin"), QString(18, QLatin1Char('#')), QLatin1Char('_')));
  TxtEmail = d.ligne(QStringLiteral("E - mail"), texte(fiche, QStringLiteral("TxtEmail"), 40));
  TxtEmail->setToolTip(QStringLiteral("Compte ccp avec clé"));

  // Frame "Modalité de paiement"
  auto* paiement = placer(new QGroupBox(QStringLiteral("Modalité de paiement"), this), QStringLiteral("Frame3"), kMarge,
                          6300, largeurCadres_, 1035);
  Colonne p(paiement, gauche, 285, largeurGauche, boitesGauche);
  num_cpt_ccpedit = p.ligne(QStringLiteral("N° Compte CCP"), texte(paiement, QStringLiteral("num_cpt_ccpedit"), 20));
  num_cpt_ccpedit->setToolTip(QStringLiteral("Compte ccp avec clé"));
  num_cpt_bancedit =
      p.ligne(QStringLiteral("N° Compte bancaire"),
              masque(paiement, QStringLiteral("num_cpt_bancedit"), QString(20, QLatin1Char('#')), QLatin1Char('_')));

  // Rules when a box gets or loses the focus.
  for (QWidget* w :
       {static_cast<QWidget*>(num_salmask), static_cast<QWidget*>(MskDate), static_cast<QWidget*>(CmbCommune),
        static_cast<QWidget*>(MskNTel), static_cast<QWidget*>(TxtEmail), static_cast<QWidget*>(TxtPIN),
        static_cast<QWidget*>(NomEdit), static_cast<QWidget*>(PrenomEdit), static_cast<QWidget*>(PrenomPere),
        static_cast<QWidget*>(NomMere), static_cast<QWidget*>(PrenomMere), static_cast<QWidget*>(adredit),
        static_cast<QWidget*>(villeEdit)})
    w->installEventFilter(this);

  // A selection made by code runs the same rule as the user's click.
  connect(CmbWilaya, &QComboBox::currentIndexChanged, this, platform::callback([this](int i) {
            if (i >= 0) CmbWilaya_Click();
          }));
  connect(CmbCommune, &QComboBox::currentIndexChanged, this, platform::callback([this](int i) {
            if (i >= 0) CmbCommune_Click();
          }));
  connect(TxtFiltreFct, &QLineEdit::textChanged, this, platform::callback([this] { TxtFiltreFct_Change(); }));
  // A click, a double-click, Enter or Space chooses; the focus alone never does.
  connect(List_Fonction, &platform::ChoiceList::chosen, this,
          platform::callback([this](int row) { List_Fonction_Click(row); }));
  connect(etrangerCheck, &QCheckBox::toggled, this, platform::callback([this] { etrangerCheck_Click(); }));
}

// ------------------------------------------------------------------- lists

QString FicheSalarie::entreeLieu(const QString& code, const QString& libelle) {
  return code + QStringLiteral("   ") + vb::Trim(libelle);
}

QString FicheSalarie::entreeFonction(const QString& libelle, const QString& code) {
  return libelle + QString(99, QLatin1Char(' ')) + vb::Trim(code);
}

void FicheSalarie::RemplirWilayas() {
  common::Programme* m = common::Principal();
  if (!m || !m->rs_Wilaya.isOpen() || m->rs_Wilaya.empty()) return;
  // The list chooses its first entry as it is filled: no choice is made
  // here, and no commune read for it.
  const QSignalBlocker sansChoix(CmbWilaya);
  CmbWilaya->clear();
  const int n = m->rs_Wilaya.recordCount();
  for (int i = 1; i <= n; ++i) {
    m->rs_Wilaya.setAbsolutePosition(i);
    CmbWilaya->addItem(entreeLieu(vb::textOr(m->rs_Wilaya.field(QStringLiteral("Code"))),
                                  vb::textOr(m->rs_Wilaya.field(QStringLiteral("Libelle")))));
  }
  CmbWilaya->setCurrentIndex(-1);
}

void FicheSalarie::RemplirFonctions() {
  common::Programme* m = common::Principal();
  if (!m) return;
  auto& rs = m->rs_Metiers_ZUNK;
  rs.close();
  rs.open(QStringLiteral(" select code, libelle from Metiers_ZUNK Order by libelle "), m->cnx);
  for (; !rs.eof(); rs.moveNext())
    CmbFonction->addItem(
        entreeFonction(vb::textOr(rs.field(QStringLiteral("libelle"))), vb::textOr(rs.field(QStringLiteral("code")))));
  CmbFonction->setCurrentIndex(-1);
}

bool FicheSalarie::ChargerNationalites(platform::Connection& cnx, platform::Recordset& rs_nat) {
  rs_nat.open(QStringLiteral("select Libelle from nationalite order by Id"), cnx);
  CmbNationalite->clear();
  if (rs_nat.empty()) return false;
  for (rs_nat.moveFirst(); !rs_nat.eof(); rs_nat.moveNext())
    CmbNationalite->addItem(vb::textOr(rs_nat.field(QStringLiteral("Libelle"))));
  CmbNationalite->setCurrentIndex(CmbNationalite->count() > kNationaliteNationale ? kNationaliteNationale : -1);
  CmbNationalite->setEnabled(false);
  return true;
}

void FicheSalarie::ChoisirFonction(const QString& code) {
  if (CmbFonction->count() == 0) return;
  CmbFonction->setCurrentIndex(0);
  for (int i = 0; i < CmbFonction->count(); ++i)
    if (vb::Right(CmbFonction->itemText(i), 4) == code) {
      CmbFonction->setCurrentIndex(i);
      return;
    }
}

void FicheSalarie::ChoisirNationalite(const QString& idNat) {
  bool ok = false;
  const int code = vb::Trim(idNat).toInt(&ok);
  CmbNationalite->setCurrentIndex(ok && code >= 1 && code <= CmbNationalite->count() ? code - 1 : -1);
}

// ---------------------------------------------------------------- cascades

void FicheSalarie::CmbWilaya_Click() {
  try {
    RemplirCommunes();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void FicheSalarie::RemplirCommunes() {
  common::Programme* m = common::Principal();
  if (!m) return;
  const QString wilaya = vb::Left(vb::Trim(CmbWilaya->currentText()), 2);
  auto& rs = m->rs_Commune;
  rs.close();
  rs.open(QStringLiteral("select Code, Libelle from Commune where substr(Code, 1, 2) = ? order by Code"), m->cnx,
          {wilaya});
  CmbCommune->clear();
  for (; !rs.eof(); rs.moveNext())
    CmbCommune->addItem(
        entreeLieu(vb::textOr(rs.field(QStringLiteral("Code"))), vb::textOr(rs.field(QStringLiteral("Libelle")))));
  CmbCommune->setCurrentIndex(-1);
}

void FicheSalarie::CmbCommune_Click() {
  if (fenetre_ == FenetreSalarie::Ajout && CmbWilaya->currentIndex() < 0)
    platform::MsgBox(QStringLiteral("Veuillez sélectionner la wilaya en premier !"), platform::Buttons::Ok,
                     platform::Icon::Warning, common::AppTitle);
}

void FicheSalarie::TxtFiltreFct_Change() {
  const QString filtre = vb::Trim(TxtFiltreFct->text());
  if (filtre.isEmpty()) {
    List_Fonction->hide();
    return;
  }
  placerListeFonctions();
  List_Fonction->show();
  common::Programme* m = common::Principal();
  if (!m) return;
  try {
    // The typed text is a bound value of the pattern, never part of the SQL.
    auto& rs = m->rs_Metiers_ZUNK;
    rs.close();
    rs.open(QStringLiteral("select Code, Libelle from Metiers_ZUNK where Libelle like ? order by Libelle"), m->cnx,
            {QStringLiteral("%") + filtre + QStringLiteral("%")});
    QStringList entrees;
    for (; !rs.eof(); rs.moveNext())
      entrees << entreeFonction(vb::textOr(rs.field(QStringLiteral("Libelle"))),
                                vb::textOr(rs.field(QStringLiteral("Code"))));
    List_Fonction->clear();
    List_Fonction->addItems(entrees);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void FicheSalarie::placerListeFonctions() {
  // Under the trade list as the window's font placed it, to the frame's bottom.
  const int haut = CmbFonction->geometry().bottom() + 3;
  const int bas = List_Fonction->parentWidget()->contentsRect().bottom() - 3;
  List_Fonction->setGeometry(gaucheListe_, haut, largeurListe_,
                             std::max(bas - haut, 3 * List_Fonction->fontMetrics().height()));
}

void FicheSalarie::List_Fonction_Click(int row) {
  if (List_Fonction->isHidden() || row < 0 || row >= List_Fonction->count()) return;
  const QString code = vb::Right(List_Fonction->item(row)->text(), 4);
  // Chosen with the keyboard: it goes on from the trade list, which shows the choice.
  if (List_Fonction->hasFocus()) CmbFonction->setFocus(Qt::OtherFocusReason);
  List_Fonction->hide();
  ChoisirFonction(code);
  TxtFiltreFct->clear();
}

void FicheSalarie::etrangerCheck_Click() {
  const bool etranger = etrangerCheck->isChecked();
  if (etranger) {
    CmbNationalite->setEnabled(true);
    CmbNationalite->setCurrentIndex(-1);
    MskNumActeNaiss->setText(QStringLiteral("00000"));
    MskNin->setText(QString(18, QLatin1Char('0')));
    CmbWilaya->setCurrentIndex(-1);
    CmbCommune->setCurrentIndex(-1);
  } else {
    CmbNationalite->setEnabled(false);
    CmbNationalite->setCurrentIndex(CmbNationalite->count() > kNationaliteNationale ? kNationaliteNationale : -1);
  }
  MskNumActeNaiss->setEnabled(!etranger);
  MskNin->setEnabled(!etranger);
  CmbWilaya->setEnabled(!etranger);
  CmbCommune->setEnabled(!etranger);
}

// ------------------------------------------------------------- focus rules

void FicheSalarie::numSalGotFocus() {
  QPointer<platform::MaskEdBox> box(num_salmask);
  // After the click that gave the focus has placed the cursor.
  QTimer::singleShot(0, num_salmask, platform::callback([box] {
                       if (box) box->setSelection(0, 10);
                     }));
  num_salmask->setSelection(0, 10);
}

void FicheSalarie::MskDate_LostFocus() {
  if (dateEnAlerte_) return;
  const QString t = MskDate->Text();
  if (t != kVideDate && vb::IsDate(t)) return;
  dateEnAlerte_ = true;
  platform::MsgBox(QStringLiteral("Veuillez saisir une date correcte SVP"), platform::Buttons::Ok,
                   platform::Icon::Warning, common::AppTitle);
  dateEnAlerte_ = false;
  QPointer<platform::MaskEdBox> box(MskDate);
  QTimer::singleShot(0, MskDate, platform::callback([box] {
                       if (box) box->setFocus();
                     }));
}

bool FicheSalarie::eventFilter(QObject* watched, QEvent* event) {
  return platform::runCallback(bool(), [&]() -> bool {
    // The window's focus rules run from Qt's event delivery: nothing they
    // throw goes up through it. A box left for another window ends them early.
    [&] {
      const bool modif = fenetre_ == FenetreSalarie::Modification;
      if (event->type() == QEvent::FocusIn) {
        if (watched == num_salmask) {
          numSalGotFocus();
        } else if (modif && (watched == MskNTel || watched == TxtEmail || watched == TxtPIN)) {
          auto* box = static_cast<QLineEdit*>(watched);
          QPointer<QLineEdit> guard(box);
          QTimer::singleShot(0, box, platform::callback([guard] {
                               if (guard) guard->selectAll();
                             }));
          box->selectAll();
        } else if (modif && watched == CmbCommune && CmbWilaya->currentIndex() < 0) {
          platform::MsgBox(QStringLiteral("Veuillez sélectionnez la wilaya en premier !"), platform::Buttons::Ok,
                           platform::Icon::Information, common::AppTitle);
          QPointer<QComboBox> wilaya(CmbWilaya);
          QTimer::singleShot(0, CmbWilaya, platform::callback([wilaya] {
                               if (wilaya) wilaya->setFocus();
                             }));
        }
      } else if (event->type() == QEvent::FocusOut) {
        // A box that another window (a message box) takes the focus from is not left.
        if (registres::autreFenetre(static_cast<QFocusEvent*>(event)->reason())) return;
        if (watched == MskDate) {
          MskDate_LostFocus();
        } else if (watched == adredit) {
          if (!modif) adredit->setPlainText(adredit->toPlainText().toUpper());
        } else if (watched == NomEdit || watched == PrenomEdit || watched == PrenomPere || watched == NomMere ||
                   watched == PrenomMere || watched == villeEdit) {
          auto* box = static_cast<QLineEdit*>(watched);
          box->setText(box->text().toUpper());
        }
      }
    }();
    return platform::Form::eventFilter(watched, event);
  });
}

void FicheSalarie::showEvent(QShowEvent* event) {
  platform::runCallback([&] {
    platform::Form::showEvent(event);
    // Placed at the font the window was laid out for.
    if (!List_Fonction->isHidden()) placerListeFonctions();
    if (premierAffichage_) return;
    premierAffichage_ = true;
    // The number box is first in the tab order: it has the focus as the window
    // opens, unless the window opens on what is left to type.
    if (num_salmask->isEnabled() && !opensOnFirstEmptyField()) {
      num_salmask->setFocus();
      numSalGotFocus();
    }
  });
}

void FicheSalarie::dimensionner(int largeur, int hauteur) {
  setSizeTwips(std::max(largeur, largeurCadres_ + 240), hauteur);
}

void FicheSalarie::donnerFocus(const QString& controle) {
  if (controle.isEmpty()) return;
  if (auto* w = findChild<QWidget*>(controle)) w->setFocus();
}

// ------------------------------------------------------------------ values

EmployeeInput FicheSalarie::saisie() const {
  EmployeeInput s;
  s.numSS = num_salmask->Text();
  s.cle = clemask->Text();
  s.dateNaiss = MskDate->Text();
  s.presume = presumeCheck->isChecked();
  s.sf = sfedit->currentIndex() >= 0 ? sfedit->currentText() : QString();
  s.sexe = CmbSexe->currentIndex();
  s.etranger = etrangerCheck->isChecked();
  s.nationalite = CmbNationalite->currentIndex();
  s.commune = CmbCommune->currentIndex() >= 0 ? CmbCommune->currentText() : QString();
  s.acteNaiss = MskNumActeNaiss->Text();
  s.nin = MskNin->Text();
  s.fonction = CmbFonction->currentIndex() >= 0 ? CmbFonction->currentText() : QString();
  s.nom = NomEdit->text();
  s.prenom = PrenomEdit->text();
  s.prenomPere = PrenomPere->text();
  s.nomMere = NomMere->text();
  s.prenomMere = PrenomMere->text();
  s.adresse = adredit->toPlainText();
  s.adresseIntacte = adredit->texteIntact();
  s.ville = villeEdit->text();
  s.codePostal = c_postalEdit->text();
  s.telephone = MskNTel->Text();
  s.cin = TxtPIN->text();
  s.email = TxtEmail->text();
  s.ccp = num_cpt_ccpedit->text();
  s.banque = num_cpt_bancedit->Text();
  return s;
}

void FicheSalarie::reprendre(const EmployeeInput& a) {
  if (sfedit->currentIndex() < 0 && !a.sf.isEmpty()) sfedit->setCurrentIndex(sfedit->findText(a.sf));
  if (num_cpt_bancedit->Text() != a.banque) num_cpt_bancedit->setText(a.banque);
  if (num_cpt_ccpedit->text() != a.ccp) num_cpt_ccpedit->setText(a.ccp);
  if (TxtPIN->text() != a.cin) TxtPIN->setText(a.cin);
  if (num_salmask->Text() != a.numSS) num_salmask->setText(a.numSS);
  if (clemask->Text() != a.cle) clemask->setText(a.cle);
}
