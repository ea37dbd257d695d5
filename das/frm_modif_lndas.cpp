/*
 * Edits one DAS line in the shared line window, set up by kReglages as its modification variant.
 * remplir reads the current row of the lines list again into ligne_, looks up that line's employee
 * and fills the salary, movement, reason, date, duration and name labels; a throw inside loadStep
 * keeps the window from opening. cmdok_Click has das::verifierLigne check the entry, writes a
 * das::Modification against the held row, refreshes the lines window's list and totals, and
 * closes. The held row is released each time the window unloads.
 */
#include "das/frm_modif_lndas.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "das/frmlndas.h"
#include "platform/component.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using platform::Buttons;
using platform::Icon;

namespace {

// Names, captions, tooltips and sizes handed to the shared base; the Modification genre selects
// the edit variant of the line window.
const das::ReglagesFenetreLigne kReglages{
    .nom = QStringLiteral("frm_modif_lndas"),
    .titre = QStringLiteral("Modifier Ligne DAS"),
    .largeur = 5280,
    .hauteur = 3510,
    .genre = das::FenetreLigne::Modification,
    .cadreHaut = 60,
    .cadreHauteur = 2640,
    .nomEtiquetteNom = QStringLiteral("LabNom"),
    .nomEtiquettePrenom = QStringLiteral("LabPrenom"),
    .nomDate = QStringLiteral("mskdate"),
    .nomEtiquetteDate = QStringLiteral("Label1"),
    .nomCalendrier = QStringLiteral("clend_naiss"),
    .legendeSalaire = QStringLiteral("Salaire annuel"),
    .legendeDuree = QStringLiteral("Durée de travail"),
    .legendeCalendrier = QStringLiteral("Calendar"),
    .longueurSalaire = 15,
    .texteOk = QStringLiteral("Enregistrer"),
    .bulleOk = QStringLiteral("pour enregistrer les modifications apportées à cette ligne DAS"),
    .bulleAnnuler =
        QStringLiteral("pour fermer cette fenêtre sans enregistrer les modifications apportées à la ligne DAS"),
};

}  // namespace

frm_modif_lndas::frm_modif_lndas(QWidget* parent) : das::FenetreLigneDas(parent, kReglages) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  connect(cmdok, &QPushButton::clicked, this, &frm_modif_lndas::cmdok_Click);
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  // The held row is given up on every unload, whether by Annuler, by the close button or after a
  // save, so each remplir holds only its own row.
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));
  registres::surPerteFocus(sal_annueledit, [this] { sal_annueledit_LostFocus(); });
  platform::onComponentFocusLost(nbj_travailctrl, [this] { nbj_travailctrl_LostFocus(); });
}

void frm_modif_lndas::remplir(platform::Recordset& rs) {
  // A line or an employee that cannot be read (another copy holds the file,
  // or deleted them): the window does not open.
  loadStep([&] { remplirDe(rs); });
}

void frm_modif_lndas::remplirDe(platform::Recordset& rs) {
  ligne_.hold(rs);  // read again: what the window shows and the save compares against
  auto champ = [this](const char* nom) { return ligne_.value(QString::fromLatin1(nom)); };
  const QString numero = vb::textOr(champ("num_salarie"));
  // The employee is found by the line's employee number together with its cpt_z value; no match
  // throws NoCurrentRecord, which loadStep reports.
  const auto salarie = das::chercherSalarie(common::Principal()->cnx, numero, champ("cpt_z").toInt());
  if (!salarie)
    throw platform::VbError(
        platform::err::NoCurrentRecord,
        QStringLiteral("Le salarié %1 de cette ligne n'existe plus dans la table des salariés.").arg(vb::Trim(numero)));
  sal_annueledit->setText(vb::CStr(champ("sal_annuel")));
  // A line without date has no movement, whatever its type ("E" is written
  // for a line without movement): the options let it be saved as it is.
  const QString mouvement = vb::textOr(champ("type_date_es"));
  const bool sansDate = vb::isNull(champ("date_es"));
  // For example, a null date_es with type "S" gives Aucun; a set date with "E" gives Entree; a set
  // date with any type other than "E" or "S" gives Aucun.
  choisirMouvement(sansDate                          ? das::Mouvement::Aucun
                   : mouvement == QLatin1String("E") ? das::Mouvement::Entree
                   : mouvement == QLatin1String("S") ? das::Mouvement::Sortie
                                                     : das::Mouvement::Aucun);
  // Both the stored reason and the list entries are trimmed before comparing, so padding on either
  // side still matches; an empty reason clears and locks the combo.
  const QString motif = vb::Trim(vb::textOr(champ("MotifDuree")));
  if (!motif.isEmpty()) {
    CmbMotif->setEnabled(true);
    for (int i = 0; i < CmbMotif->count(); ++i)
      if (vb::Trim(CmbMotif->itemText(i)) == motif) {
        CmbMotif->setCurrentIndex(i);
        break;
      }
  } else {
    CmbMotif->setCurrentIndex(-1);
    CmbMotif->setEnabled(false);
  }
  const QVariant date = champ("date_es");
  // A date held as anything other than a QDate shows the empty mask and leaves the calendar's
  // selection as it was.
  if (vb::isNull(date) || date.typeId() != QMetaType::QDate) {
    dateBox->setText(QStringLiteral("__/__/____"));
  } else {
    calendrier->setSelectedDate(date.toDate());
    dateBox->setText(vb::FormatDate(date.toDate()));
  }
  setduree(champ("nbj_travail").toInt(), vb::textOr(champ("type_dure")));
  etiquetteNom->setText(QStringLiteral("Nom      :") + salarie->nom);
  etiquettePrenom->setText(QStringLiteral("Prénom  : ") + salarie->prenom);
  Lab_date_naiss->setText(vb::isNull(salarie->date_naiss) ? QString() : vb::CStr(salarie->date_naiss));
}

void frm_modif_lndas::sal_annueledit_LostFocus() {
  // Only warns: the text stays as typed, and the save still goes through verifierLigne.
  if (!vb::IsNumeric(sal_annueledit->text())) Avertir(QStringLiteral("Veuillez saisir un nombre!"));
}

// A positive duration, for example 12, clears and locks the reason; zero or less unlocks it
// without choosing an entry.
void frm_modif_lndas::nbj_travailctrl_LostFocus() {
  if (duree() > 0) {
    CmbMotif->setCurrentIndex(-1);
    CmbMotif->setEnabled(false);
  } else {
    CmbMotif->setEnabled(true);
  }
}

void frm_modif_lndas::cmdok_Click() {
  try {
    common::Programme& m = *common::Principal();
    frmlndas* lignes = lignes_;
    // Without a lines window attached the click does nothing.
    if (!lignes) return;
    // A line another user changed or deleted: refused before any question.
    ligne_.requireSavable();
    das::SaisieLigne s = saisie();
    s.annee = lignes->declaration().annee;
    // True only when the lines list is open and holds at least one row.
    s.lignesPresentes = m.rs_lndas.isOpen() && !m.rs_lndas.empty();
    das::Controle c;
    // The duration is read only when the check asks for it, and the check's questions go through
    // demander so it can ask the user.
    c.duree = [this] { return lireDuree(); };
    c.question = &FenetreLigneDas::demander;
    const das::Verdict v = das::verifierLigne(das::FenetreLigne::Modification, s, c);
    // A refused entry shows its reason and keeps the window open with what was typed.
    if (!v.accepte) {
      montrerRefus(v);
      return;
    }
    das::Modification mod;
    mod.sal_annuel = v.salaire;
    mod.nbj_travail = v.duree.D;
    mod.type_dure = v.duree.U;
    // With no movement, mod's date and movement type are not assigned.
    if (s.mouvement != das::Mouvement::Aucun) {
      mod.date_es = vb::CDate(s.date);
      mod.type_date_es = s.mouvement == das::Mouvement::Entree ? QStringLiteral("E") : QStringLiteral("S");
    }
    mod.Confirme = v.Confirme;
    mod.MotifDuree = v.MotifDuree;
    das::modifierLigne(m.cnx, ligne_, mod);
    lignes->relierListe();
    lignes->totaux();
    lignes->relierListe();
    // The window unloads, releasing the held row, before the success box appears.
    unload();
    platform::MsgBox(QStringLiteral("Ligne DAS modifiée avec succès!"), Buttons::Ok, Icon::Information,
                     common::AppTitle);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
