/*
 * Builds the main document window and runs the program's start-up. Main creates MDI_princ and
 * calls Charger, which opens the connection, brings the schema up to date, opens the shared
 * recordsets and fills empty reference tables. It reports the outcome as a FinDemarrage value: the
 * window is deleted unshown when the program ended, and otherwise shown maximized before the event
 * loop runs. Menu actions are kept by object name in items_, and the windows handed to retenir are
 * kept by name in fenetres_ until they emit unloaded. Closing the main window unloads each window
 * still open.
 */
#include "app/mdi_princ.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>

#include "app/install.h"
#include "app/reference_files.h"
#include "app/schema.h"
#include "common/install_folder.h"
#include "common/main1.h"
#include "platform/data_grid.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/employee_save.h"

namespace {

// How long the start-up's check of the database file may take: a large file
// is checked from its beginning as far as this allows.
constexpr int kDureeVerification = 100;

// The document area: white, with the program's picture in its middle.
class ZoneFond : public QMdiArea {
 public:
  // If the picture is missing from the resources, fond_ is null and only the white background is
  // painted.
  explicit ZoneFond(QWidget* parent) : QMdiArea(parent), fond_(QStringLiteral(":/fond.png")) {
    setBackground(Qt::white);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    platform::runCallback([&] {
      QMdiArea::paintEvent(event);
      if (fond_.isNull()) return;
      QPainter p(viewport());
      // Centres the picture: a viewport of 800×600 and a picture of 200×100 give (300, 250). A
      // picture larger than the viewport gets a negative offset and is cut equally on both sides.
      QPoint at((viewport()->width() - fond_.width()) / 2, (viewport()->height() - fond_.height()) / 2);
      p.drawPixmap(at, fond_);
    });
  }

 private:
  QPixmap fond_;
};

using platform::Buttons;
using platform::Icon;

}  // namespace

namespace app {

// The cast is unchecked and only correct when the object common::Principal returns is this class.
MDI_princ* Principal() { return static_cast<MDI_princ*>(common::Principal()); }

QString LegendePrincipale(int major, int minor, int revision) {
  // For example (2, 1, 0) gives "DAS VELMORANT 2.1.0   ".
  return QStringLiteral("DAS VELMORANT %1.%2.%3   ").arg(major).arg(minor).arg(revision);
}

int Main() {
  auto* principal = new MDI_princ;
  // With this attribute, closing the shown window also deletes it.
  principal->setAttribute(Qt::WA_DeleteOnClose);
  FinDemarrage fin = principal->Charger();
  if (fin == FinDemarrage::ProgrammeFini) {
    // The window was never shown, so it is deleted here and the program returns 0 without entering
    // the event loop.
    delete principal;
    return 0;
  }
  // An Interrompu start-up reaches this point too, so the window opens even though some reference
  // steps did not run.
  principal->showMaximized();
  Init_Separateur();
  return QApplication::exec();
}

}  // namespace app

MDI_princ::MDI_princ(QWidget* parent) : QMainWindow(parent), zone_(new ZoneFond(this)) {
  setObjectName(QStringLiteral("MDI_princ"));
  setWindowTitle(QStringLiteral("DAS VELMORANT"));
  zone_->setObjectName(QStringLiteral("zoneMdi"));
  setCentralWidget(zone_);
  // The menu has to exist before the handlers are installed, because they look items up by name
  // through item().
  construireMenu();
  installerGestionnaires();
}

MDI_princ::~MDI_princ() {
  // Forms may outlive this destructor's body as child objects. Disconnecting them stops their
  // unloaded signal from reaching the lambdas of a window that is being destroyed.
  for (auto& f : fenetres_)
    if (f) f->disconnect(this);
  // Cleared only while it still points to this window.
  if (FeuillePrincipale == this) FeuillePrincipale = nullptr;
}

QAction* MDI_princ::ajouter(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
  // A second action with the same name replaces the first in items_. item() then returns only the
  // later one.
  items_.insert(name, a);
  return a;
}

void MDI_princ::construireMenu() {
  auto sousMenu = [this](QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    // Submenus are also registered by name, through their menu action, so a whole submenu can be
    // hidden or disabled like any single item, as is done for wdecmentrim.
    items_.insert(name, m->menuAction());
    return m;
  };
  auto haut = [this](const QString& name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    items_.insert(name, m->menuAction());
    return m;
  };

  QMenu* fich = haut(QStringLiteral("wFich"), QStringLiteral("&Fichier"));
  ajouter(fich, QStringLiteral("wannee"), QStringLiteral("Table Campagne"), QStringLiteral("Ctrl+P"));
  ajouter(fich, QStringLiteral("wImp"), QStringLiteral("Table employeur"), QStringLiteral("Ctrl+E"));
  ajouter(fich, QStringLiteral("wsal"), QStringLiteral("Table Salarié"), QStringLiteral("Ctrl+S"));
  ajouter(fich, QStringLiteral("wbnq"), QStringLiteral("Table Banque"), QStringLiteral("Ctrl+B"));
  ajouter(fich, QStringLiteral("wPeriode"), QStringLiteral("Table Periode"))->setEnabled(false);
  QMenu* imp = sousMenu(fich, QStringLiteral("wimport"), QStringLiteral("Importer Données"));
  ajouter(imp, QStringLiteral("wImpFichSal"), QStringLiteral("Fichier Salariés"), QStringLiteral("Ctrl+R"))
      ->setVisible(false);
  ajouter(imp, QStringLiteral("wImpTabNat"), QStringLiteral("Fichier nationalité"));
  ajouter(imp, QStringLiteral("wImpDas"), QStringLiteral("Fichier salarié"), QStringLiteral("Ctrl+L"));
  ajouter(fich, QStringLiteral("wquit"), QStringLiteral("Quitter"), QStringLiteral("Ctrl+Q"));

  QMenu* decl = haut(QStringLiteral("wDecl"), QStringLiteral("Déclarations"));
  QMenu* das = sousMenu(decl, QStringLiteral("das"), QStringLiteral("&DAS"));
  ajouter(das, QStringLiteral("wdas"), QStringLiteral("Traitement des DAS"), QStringLiteral("Ctrl+T"));
  ajouter(das, QStringLiteral("wTransfLgDas"), QStringLiteral("Transfert Lignes DAS"), QStringLiteral("Ctrl+G"));
  ajouter(das, QStringLiteral("wdetail"), QStringLiteral("Détail Das"))->setVisible(false);
  QMenu* ci = sousMenu(decl, QStringLiteral("wci"), QStringLiteral("Chômage Intempérie"));
  ajouter(ci, QStringLiteral("wTraitCi"), QStringLiteral("Traitement CI"), QStringLiteral("Ctrl+I"));
  QMenu* dac = sousMenu(decl, QStringLiteral("wdecmentrim"), QStringLiteral("Déclaration mensuelle ou trimestrielle"));
  dac->menuAction()->setVisible(false);
  ajouter(dac, QStringLiteral("wTraitDecNom"), QStringLiteral("Traitement Déclaration Nominative"));
  ajouter(dac, QStringLiteral("wTransLgDac"), QStringLiteral("Transfert Ligne Dac"));

  QMenu* outil = haut(QStringLiteral("woutil"), QStringLiteral("&Outils"));
  ajouter(outil, QStringLiteral("wvalidate"), QStringLiteral("Validation du fichier DAS"), QStringLiteral("Ctrl+O"));
  ajouter(outil, QStringLiteral("wValidListNom"), QStringLiteral("Validation du Fichier Liste Nominative"));
  ajouter(outil, QStringLiteral("wValideDac"), QStringLiteral("Validation de la DAC NOMINATIVE"))->setVisible(false);
  ajouter(outil, QStringLiteral("wGen"), QStringLiteral("Générerateur de clés"));
  ajouter(outil, QStringLiteral("whelp"), QStringLiteral("&Aide"))->setVisible(false);
  ajouter(outil, QStringLiteral("wman"), QStringLiteral("Manuel d'utilisation"))->setVisible(false);

  // Quitter goes through close(), so it runs the same closeEvent as the window's close button.
  connect(item(QStringLiteral("wquit")), &QAction::triggered, this, &QWidget::close);
}

QAction* MDI_princ::item(const QString& name) const { return items_.value(name); }

platform::Form* MDI_princ::fenetre(const QString& name) const {
  auto f = fenetres_.value(name);
  // Returns nullptr both when the QPointer was cleared by deletion and when the form is unloaded
  // but not yet deleted.
  return (f && !f->isUnloaded()) ? f.data() : nullptr;
}

void MDI_princ::retenir(const QString& name, platform::Form* form) {
  // A window that is not a document child is a separate window owned by the
  // main one: a dialog to the window manager, it stays above the main window
  // and goes with it (a plain top-level window would not).
  if (!form->isMdiChild() && form->windowType() != Qt::Dialog)
    form->setWindowFlags((form->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  // Registering a second form under the same name replaces the first in the hash.
  fenetres_.insert(name, form);
  connect(form, &platform::Form::unloaded, this, platform::callback([this, name, form] {
            // The entry is removed only if the name still maps to this form, so a newer form
            // registered under the same name is kept.
            if (fenetres_.value(name) == form) fenetres_.remove(name);
            form->deleteLater();
            // The document subwindow that framed the form is deleted along with it.
            if (auto* sub = form->subWindow()) sub->deleteLater();
          }));
}

void MDI_princ::afficherEnfant(platform::Form* form) { form->showInMdi(zone_); }

void MDI_princ::closeEvent(QCloseEvent* event) {
  platform::runCallback([&] {
    // Each open window runs its own closing step, then the program ends.
    const auto open = fenetres_.values();
    for (const auto& f : open)
      if (f) f->unload();
    event->accept();
    platform::ui().endProgram();
  });
}

app::FinDemarrage MDI_princ::Charger() {
  using app::FinDemarrage;
  namespace schema = app::schema;
  namespace ref = app::reference;
  // Shared by every failure after the connection opens: it shows the error, ends the program and
  // gives ProgrammeFini to return.
  auto arret = [](const std::exception& e) {
    Affiche_Erreur(e);
    platform::ui().endProgram();
    return FinDemarrage::ProgrammeFini;
  };

  // A grid row that cannot be read, a window that could not load: the common
  // error box.
  platform::setFailureReport([](const QString& texte) { Affiche_Erreur(texte); });

  // 1. Caption with the version.
  setWindowTitle(app::LegendePrincipale(DAS_VERSION_MAJOR, DAS_VERSION_MINOR, DAS_VERSION_PATCH));

  // The open and save dialogs start in the installation folder.
  platform::setDefaultDialogFolder(common::installFolder());

  // 2. The connection.
  try {
    cnx.open(common::databasePath());
  } catch (const std::exception& e) {
    // A file that is there but cannot be used (another copy holding it, a
    // damaged first page, not a database) is told as the engine says it.
    platform::MsgBox(QFileInfo::exists(common::databasePath())
                         ? platform::describe(e)
                         : QStringLiteral("Source de données inaccéssible ou introuvable"),
                     Buttons::Ok, Icon::Warning, common::AppTitle);
    platform::ui().endProgram();
    return FinDemarrage::ProgrammeFini;
  }
  // What would otherwise surface only at the first save, or at the first
  // read of a damaged page, is said now; the program goes on (reading works).
  try {
    const QString fichier = QDir::toNativeSeparators(cnx.path());
    // Neither warning stops the start-up.
    if (cnx.readOnly())
      platform::MsgBox(QStringLiteral("La base de données « %1 » est en lecture seule : vous pouvez consulter les "
                                      "registres et les déclarations, mais aucune saisie ni modification ne pourra "
                                      "être enregistrée. Faites donner le droit d'écriture sur ce fichier et sur son "
                                      "dossier, puis relancez le programme.")
                           .arg(fichier),
                       Buttons::Ok, Icon::Warning, common::AppTitle);
    // A quickCheck failure is reported but does not stop the start-up either.
    if (!cnx.quickCheck(kDureeVerification))
      platform::MsgBox(QStringLiteral("La base de données « %1 » est endommagée : une partie du fichier est "
                                      "illisible. Les commandes qui liront ces données s'arrêteront avec un message "
                                      "et n'écriront rien. Gardez une copie du fichier, puis restaurez la dernière "
                                      "sauvegarde ou faites réparer le fichier.")
                           .arg(fichier),
                       Buttons::Ok, Icon::Critical, common::AppTitle);
  } catch (const std::exception& e) {
    return arret(e);
  }

  try {
    // 3. Employees, brought to 29 columns.
    rs_sal.open(QStringLiteral("salarie"), cnx);
    const int colonnes = int(rs_sal.fieldNames().size());
    // No list at all means an unknown column count, which ends the program. An empty list means
    // the table already has its 29 columns, so nothing is run.
    auto migration = schema::migrationSalarie(colonnes);
    if (!migration) {
      platform::MsgBox(QStringLiteral("Format fichier incorrecte !"), Buttons::Ok, Icon::Critical, common::AppTitle);
      platform::ui().endProgram();
      return FinDemarrage::ProgrammeFini;
    }
    if (!migration->isEmpty()) {
      cnx.beginTrans();
      try {
        for (const auto& sql : *migration) cnx.execute(sql);
        cnx.commitTrans();
      } catch (...) {
        // Each migration statement is undone together, and the rethrown error reaches arret
        // through the outer catch.
        cnx.rollbackTrans();
        throw;
      }
      // Lets rs_sal see the columns just added.
      rs_sal.refreshFields();
    }
    // 4. Widening of nom and prenom.
    schema::elargirNomPrenom(cnx);
    // 5. DAS lines, extended when they still have their first ten columns
    // and rebuilt without the key of an earlier version.
    if (cnx.tableExists(QStringLiteral("ligne_das"))) schema::mettreAJourLigneDas(cnx);
    // Opened only after mettreAJourLigneDas, so the recordset sees the updated columns.
    rs_lndas.open(QStringLiteral("ligne_das"), cnx);
    // 6. DAS headers, and the indexes of the declaration windows.
    rs_EntDas.open(QStringLiteral("Select * from entete_das order by num_emp desc, annee desc "), cnx);
    // Runs after every table it may index has been created or updated.
    schema::creerIndex(cnx);
  } catch (const std::exception& e) {
    return arret(e);
  }

  // Opens a table that the start-up creates when it is missing.
  auto ouvrirOuCreer = [this](platform::Recordset& rs, const QString& source, schema::Creation creation) {
    const QStringList tables = schema::tablesOf(creation);
    bool manque = false;
    // After the first missing table, the other tables are no longer looked up.
    for (const auto& t : tables) manque = manque || !cnx.tableExists(t);
    if (manque) {
      schema::creer(cnx, creation);
      platform::MsgBox(schema::creationMessage(creation), Buttons::Ok, Icon::Information, common::AppTitle);
      // After creating the tables the program stops with a message rather than opening them, so
      // the next start finds them. The caller turns this false into ProgrammeFini.
      platform::ui().endProgram();
      return false;
    }
    rs.open(source, cnx);
    return true;
  };

  try {
    // 7.
    if (!ouvrirOuCreer(rs_EntCi, QStringLiteral("Select * from entete_ci order by n_employeur desc, date_arret desc "),
                       schema::Creation::Ci))
      return FinDemarrage::ProgrammeFini;
    Rs_LnCi.open(QStringLiteral("Detail_Ci"), cnx);
  } catch (const std::exception& e) {
    return arret(e);
  }
  try {
    rs_annee.open(QStringLiteral("Select * from annee order by  annee desc"), cnx);
    rs_emp.open(QStringLiteral("employeur"), cnx);
  } catch (const std::exception& e) {
    return arret(e);
  }
  // 8.
  FeuillePrincipale = this;
  cmd = std::make_unique<common::Commande>();
  try {
    // 9.
    if (rs_annee.empty() || rs_emp.empty()) item(QStringLiteral("wdas"))->setEnabled(false);
    // 10 to 12.
    if (!ouvrirOuCreer(rs_periode, QStringLiteral("Select * from periode order by Code desc"),
                       schema::Creation::Periode))
      return FinDemarrage::ProgrammeFini;
    if (!ouvrirOuCreer(
            rs_EntDac,
            QStringLiteral("Select * from Entete_Dac order by NumEmployeur desc, Periode desc, type_dac asc"),
            schema::Creation::Dac))
      return FinDemarrage::ProgrammeFini;
    rs_lndac.open(QStringLiteral("Select * from Ligne_Dac order by NumEmployeur, Periode, type_dac desc"), cnx);
    if (!ouvrirOuCreer(rs_nat, QStringLiteral("Nationalite"), schema::Creation::Nationalite))
      return FinDemarrage::ProgrammeFini;
    // 13. Banks.
    if (!ouvrirOuCreer(rs_Banque, QStringLiteral("Banque"), schema::Creation::Banque))
      return FinDemarrage::ProgrammeFini;
    // The file is loaded only into an empty table. Any result but Charge ends the start-up as
    // Interrompu, which skips the later steps but still shows the window.
    if (rs_Banque.empty() && ref::charger(ref::Fichier::Banques, common::installPath(QStringLiteral("Banques.txt")),
                                          cnx, rs_Banque) != ref::Resultat::Charge)
      return FinDemarrage::Interrompu;
    // 14. Communes.
    if (!ouvrirOuCreer(rs_Commune, QStringLiteral("Commune"), schema::Creation::Commune))
      return FinDemarrage::ProgrammeFini;
    if (rs_Commune.empty() && ref::charger(ref::Fichier::Communes, common::installPath(QStringLiteral("Communes.txt")),
                                           cnx, rs_Commune) != ref::Resultat::Charge)
      return FinDemarrage::Interrompu;
    // 15. The control table only has to exist.
    {
      // A local recordset that is dropped at the closing brace; opening it only proves that the
      // table exists.
      platform::Recordset ctrl;
      if (!ouvrirOuCreer(ctrl, QStringLiteral("Select * from CtrlFile"), schema::Creation::CtrlFile))
        return FinDemarrage::ProgrammeFini;
    }
    // 16. Wilayas.
    if (!ouvrirOuCreer(rs_Wilaya, QStringLiteral("Wilaya"), schema::Creation::Wilaya))
      return FinDemarrage::ProgrammeFini;
    if (rs_Wilaya.empty() && ref::charger(ref::Fichier::Wilayas, common::installPath(QStringLiteral("Wilayas.txt")),
                                          cnx, rs_Wilaya) != ref::Resultat::Charge)
      return FinDemarrage::Interrompu;
    // 17. Trades.
    if (!ouvrirOuCreer(rs_Metiers_ZUNK, QStringLiteral("Metiers_ZUNK"), schema::Creation::Metiers))
      return FinDemarrage::ProgrammeFini;
    // Unlike the other reference files, the trade rule is applied on every start, even when the
    // table already has rows.
    if (ref::appliquerRegleMetiers(common::installPath(QStringLiteral("Liste_Metiers_ZUNK.txt")), cnx,
                                   rs_Metiers_ZUNK) != ref::Resultat::Charge)
      return FinDemarrage::Interrompu;
  } catch (const std::exception& e) {
    return arret(e);
  }
  // 18. Employees stored with a trade and no profession get the trade's
  // label, which the declaration files carry. A failure leaves them as they
  // were and does not stop the program.
  try {
    // rs_sal is re-queried only when some rows were filled, so it shows the new professions.
    if (remplirProfessions(cnx) > 0) rs_sal.requery();
  } catch (const std::exception& e) {
    // The error is shown, but the start-up still returns Complet.
    Affiche_Erreur(e);
  }
  return FinDemarrage::Complet;
}
