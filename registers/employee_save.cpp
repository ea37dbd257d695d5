#include "registers/employee_save.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "common/app_title.h"
#include "common/keys.h"
#include "common/main1.h"
#include "common/text_checks.h"
#include "platform/database.h"
#include "platform/rule_write.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;
using platform::Buttons;
using platform::Icon;

namespace {

void informer(const QString& texte) { platform::MsgBox(texte, Buttons::Ok, Icon::Information, common::AppTitle); }

// The texts in which the two windows differ.
struct TextesComptes {
  QString sansCompte;
  QString bancIncomplet;
  QString bancErrone;
};

TextesComptes textes(FenetreSalarie f) {
  if (f == FenetreSalarie::Ajout)
    return {QStringLiteral("Etes vous sur que ce salarié ne possède pas de numéros de compte CCP ou bancaire ?"),
            QStringLiteral("Veuillez compléter le numéro de compte bancaire SVP"),
            QStringLiteral("Votre compte bancaire est erroné !")};
  return {QStringLiteral(" Etes vous sur que ce salarié ne possède pas de numéro de compte CCP ou bancaire ?"),
          QStringLiteral("Veuillez compléter le numéro de compte RIB bancaire SVP"),
          QStringLiteral("Votre compte RIB bancaire est incorrecte, veuillez le corriger SVP !")};
}

// The employee's own row, which a change does not count as another person.
struct LigneSalarie {
  QString numero;
  int cpt = 0;
};

// Another employee holds the account: a row with that account whose name and
// first name both differ from the typed ones (trimmed, upper-cased; a Null
// value differs from nothing).
bool compteDUnAutre(platform::Connection& cnx, const QString& colonne, const QString& compte, const QString& nom,
                    const QString& prenom, const std::optional<LigneSalarie>& soi) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select nom, prenom, Num_Salarie, cpt_z from salarie where %1 = ?").arg(colonne), cnx,
          {compte});
  auto differe = [](const QVariant& v, const QString& saisi) {
    return !vb::isNull(v) && vb::Trim(v.toString()).toUpper() != vb::Trim(saisi).toUpper();
  };
  for (; !rs.eof(); rs.moveNext()) {
    if (soi && vb::Trim(vb::textOr(rs.field(2))) == vb::Trim(soi->numero) && rs.field(3).toInt() == soi->cpt) continue;
    if (differe(rs.field(0), nom) && differe(rs.field(1), prenom)) return true;
  }
  return false;
}

// The accounts of another person: the refusal while another employee holds
// the postal or the bank account (compteDUnAutre), empty otherwise. Checked
// with the accounts as they will be stored, before the save's last step and
// again at its write.
QString refusComptesDAutrui(platform::Connection& cnx, const EmployeeInput& s, const std::optional<LigneSalarie>& soi) {
  const QString zeros = kSansCompteBancaire;
  if (!vb::Trim(s.ccp).isEmpty() && s.ccp != zeros &&
      compteDUnAutre(cnx, QStringLiteral("num_cpt_ccp"), s.ccp, s.nom, s.prenom, soi))
    return QStringLiteral("Ce compte CCP est affecté à un autre employé, vous ne pouvez l'affecter à cet employé !");
  if (!vb::Trim(s.banque).isEmpty() && s.banque != zeros &&
      compteDUnAutre(cnx, QStringLiteral("num_cpt_banc"), s.banque, s.nom, s.prenom, soi))
    return QStringLiteral(
        "Ce compte bancaire est affecté à un autre employé, vous ne pouvez l'affecter à cet employé !");
  return {};
}

platform::WriteRule regleComptes(const EmployeeInput& s, const std::optional<LigneSalarie>& soi) {
  return [s, soi](platform::Connection& cnx) { return refusComptesDAutrui(cnx, s, soi); };
}

// The account steps both saves share, in order: family situation, bank
// placeholder, no account at all, bank account, postal account clean-up and
// checks, accounts of another person, identity-card number. Returns false when
// the save ends; focus names the control to give the focus to.
bool reglesComptes(EmployeeInput& s, FenetreSalarie f, platform::Connection& cnx,
                   const std::optional<LigneSalarie>& soi, QString& focus) {
  const TextesComptes t = textes(f);
  const QString zeros = kSansCompteBancaire;

  if (s.sf.toLower() != QStringLiteral("c") && s.sf.toLower() != QStringLiteral("m")) s.sf = QStringLiteral("C");

  if (vb::Val(s.banque) == 0 || vb::Trim(s.banque).isEmpty()) s.banque = zeros;

  if (s.banque == zeros && vb::Trim(s.ccp).isEmpty()) {
    if (s.etranger)
      informer(QStringLiteral("Ce salarié ne possède pas de numéros de compte CCP ou bancaire"));
    else if (platform::MsgBox(t.sansCompte, Buttons::YesNo, Icon::None, common::AppTitle, 1) != platform::Answer::Yes)
      return false;
  }

  if (s.banque.contains(QLatin1Char('_'))) {
    Avertir(t.bancIncomplet);
    focus = QStringLiteral("num_cpt_bancedit");
    return false;
  }
  if (vb::Val(s.banque) != 0) {
    if (vb::Val(Reste_97(vb::Mid(s.banque, 4, 17))) != 0) {
      Avertir(t.bancErrone);
      focus = QStringLiteral("num_cpt_bancedit");
      return false;
    }
    if (vb::Left(s.banque, 3) == QStringLiteral("007")) {
      Avertir(QStringLiteral("Il s'agit d'un compte RIP CCP, veuillez le saisir dans la bonne case SVP"));
      focus = QStringLiteral("num_cpt_bancedit");
      return false;
    }
  }

  const QString propre = nettoyerCcp(s.ccp);
  if (!propre.isEmpty() && propre != s.ccp) {
    informer(QStringLiteral("Numéro ccp modifié en: ") + propre);
    s.ccp = propre;
  }

  // The entry window tests every postal account typed; the modification
  // window every one but an account of zeros only, which employees may be
  // stored with. An account is digits only: the files carry it as it is.
  const QString ccp = vb::Trim(s.ccp);
  const bool queDesZeros =
      !ccp.isEmpty() && std::all_of(ccp.cbegin(), ccp.cend(), [](QChar c) { return c == QLatin1Char('0'); });
  const bool testerCcp = !ccp.isEmpty() && (f == FenetreSalarie::Ajout || !queDesZeros);
  if (testerCcp) {
    focus = QStringLiteral("num_cpt_ccpedit");
    if (ccp.size() > 20 || ccp.size() < 5 || !QueDesChiffres(ccp)) {
      Avertir(QStringLiteral("Numéro de compte CCP incorrect !\r\nVerifiez le numéro ccp!"));
      return false;
    }
    if (ccp.size() == 20) {
      if (Reste_97(vb::Mid(ccp, 4, 17)) != QStringLiteral("0") || vb::Left(ccp, 3) != QStringLiteral("007")) {
        Avertir(QStringLiteral("Compte RIP CCP Incorrecte, veuillez rectifiez SVP"));
        return false;
      }
    } else {
      QString sansCle = vb::Left(ccp, ccp.size() - 2);  // a copy: the key routine rewrites it
      if (vb::Right(ccp, 2) != Cle_CCP(sansCle)) {
        Avertir(QStringLiteral("Compte CCP Incorrecte, veuillez rectifiez SVP"));
        return false;
      }
    }
    focus.clear();
  }

  if (const QString refus = refusComptesDAutrui(cnx, s, soi); !refus.isEmpty()) {
    Avertir(refus);
    return false;
  }

  if (s.cin.size() != 15) s.cin = Completer_Zeros15(vb::Trim(s.cin), 15);
  return true;
}

// Every column of the row from the window's values. ancienCode and
// ancienneProfession are the row's IdFonction and profes before the save
// (Null for a new row).
platform::HeldRow::Values valeursLigne(const QString& numero, int cpt, const EmployeeInput& s,
                                       const QString& codeFonction, FenetreSalarie f, const QVariant& ancienCode,
                                       const QVariant& ancienneProfession) {
  platform::HeldRow::Values v;
  if (const auto profession = professionAEcrire(s.fonction, codeFonction, ancienCode, ancienneProfession))
    v.append({QStringLiteral("profes"), *profession});
  v.append({QStringLiteral("Num_Salarie"), numero});
  v.append({QStringLiteral("cpt_z"), cpt});
  const QVariantMap colonnes = colonnesSalarie(s, codeFonction, f);
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) v.append({it.key(), it.value()});
  return v;
}

// The identity checks: the trade code they found, or nothing when they
// refuse (r then names the control they gave the focus to).
std::optional<QString> verifier(const EmployeeInput& s, FenetreSalarie f, platform::Connection& cnx,
                                ResultatEnregistrement& r) {
  const ConstatSalarie c = Verif_Salarie(s, f, cnx, platform::ui().today());
  r.codeFonction = c.codeFonction;
  if (c.accepte) return c.codeFonction;
  r.focus = c.focus;
  return std::nullopt;
}

// Whether an employee, under any counter, holds the 12-character number.
bool numeroPris(platform::Connection& cnx, const QString& numero) {
  return cnx.scalar(QStringLiteral("select count(*) from salarie where Num_Salarie = ?"), {numero}).toInt() > 0;
}

const QString kNumeroExiste = QStringLiteral("Ce Numéro de Salarié Existe Déja!");
const QString kNumeroAffecte =
    QStringLiteral("Ce numéro est déja affecté à un autre employé, modification N° SS non autorisée!");

// The rule of a free number: its refusal while an employee holds the number.
// Checked before the questions, then again at the write.
platform::WriteRule regleNumeroLibre(const QString& numero, const QString& refus) {
  return [numero, refus](platform::Connection& c) { return numeroPris(c, numero) ? refus : QString(); };
}

}  // namespace

QString nettoyerCcp(const QString& texte) {
  QString chiffres;
  for (QChar c : texte)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) chiffres += c;
  if (chiffres.size() != 20)
    while (chiffres.startsWith(QLatin1Char('0'))) chiffres.remove(0, 1);
  return chiffres;
}

QString professionDeFonction(const QString& entree) {
  // The entry is the label, 99 blanks and the code.
  const qsizetype fin = entree.lastIndexOf(QString(99, QLatin1Char(' ')));
  const QString libelle =
      fin >= 0 ? entree.left(fin) : vb::Left(entree, int(std::max<qsizetype>(entree.size() - 4, 0)));
  return vb::Left(vb::Trim(libelle), kLargeurProfession);
}

std::optional<QString> professionAEcrire(const QString& entreeFonction, const QString& codeFonction,
                                         const QVariant& ancienCode, const QVariant& ancienneProfession) {
  if (entreeFonction.isEmpty() || codeFonction == QStringLiteral("0000")) return std::nullopt;
  const bool professionStockee = !vb::Trim(vb::textOr(ancienneProfession)).isEmpty();
  if (professionStockee && vb::Trim(vb::textOr(ancienCode)) == codeFonction) return std::nullopt;
  const QString libelle = professionDeFonction(entreeFonction);
  if (libelle.isEmpty()) return std::nullopt;
  return libelle;
}

int remplirProfessions(platform::Connection& cnx) {
  if (!cnx.tableExists(QStringLiteral("salarie")) || !cnx.tableExists(QStringLiteral("Metiers_ZUNK"))) return 0;
  // A database that cannot be written was said at start: the fill waits for
  // a start that can write it.
  if (cnx.readOnly()) return 0;
  // The first trade of that code in table order, as the windows' lists would.
  const QString libelle = QStringLiteral(
                              "(select substr(trim(m.libelle), 1, %1) from Metiers_ZUNK m where trim(m.code) = "
                              "trim(salarie.IdFonction) and trim(m.libelle) <> '' order by m.rowid limit 1)")
                              .arg(kLargeurProfession);
  const QString sql = QStringLiteral(
                          "update salarie set profes = %1 where (profes is null or trim(profes) = '') "
                          "and trim(IdFonction) not in ('', '0000') and %1 is not null")
                          .arg(libelle);
  cnx.beginTrans();
  try {
    const int n = cnx.execute(sql);
    cnx.commitTrans();
    return n;
  } catch (...) {
    cnx.rollbackTrans();
    throw;
  }
}

QVariantMap colonnesSalarie(const EmployeeInput& s, const QString& codeFonction, FenetreSalarie f) {
  const bool ajout = f == FenetreSalarie::Ajout;
  QString adresse = s.adresse;
  adresse.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  adresse = adresse.toUpper();
  if (!ajout) adresse = vb::Left(vb::Trim(adresse), 40);
  // A save that changed nothing keeps the address as it was (the cut to 40
  // would otherwise shorten one typed in the entry window at each save).
  if (s.adresseIntacte) adresse = *s.adresseIntacte;
  auto parent = [ajout](const QString& v) { return ajout ? v : vb::Trim(v); };

  QVariantMap m;
  m[QStringLiteral("nom")] = s.nom.toUpper();
  m[QStringLiteral("prenom")] = s.prenom.toUpper();
  m[QStringLiteral("sf")] = s.sf;
  m[QStringLiteral("date_naiss")] = s.dateNaiss;
  m[QStringLiteral("adresse")] = adresse;
  m[QStringLiteral("ville")] = s.ville.toUpper();
  m[QStringLiteral("c_postal")] = s.codePostal;
  m[QStringLiteral("num_cpt_ccp")] = s.ccp;
  m[QStringLiteral("num_cpt_banc")] = s.banque;
  m[QStringLiteral("IdFonction")] = codeFonction;
  m[QStringLiteral("banque")] = QString();
  m[QStringLiteral("agence_banque")] = QString();
  m[QStringLiteral("etranger")] = s.etranger ? QStringLiteral("O") : QStringLiteral("N");
  m[QStringLiteral("lieu_naiss")] = s.etranger ? QString() : vb::Mid(s.commune, 5).toUpper();
  m[QStringLiteral("CommuneNaiss")] = s.etranger ? QString() : vb::Left(s.commune, 4);
  m[QStringLiteral("presume")] = s.presume ? QStringLiteral("O") : QStringLiteral("N");
  m[QStringLiteral("SEXE")] = s.sexe == 1 ? QStringLiteral("F") : QStringLiteral("M");
  m[QStringLiteral("Telephone")] = vb::Left(s.telephone, 10);
  m[QStringLiteral("CinNumber")] = s.cin;
  m[QStringLiteral("Email")] = vb::Left(s.email, 40);
  m[QStringLiteral("IdNat")] = Completer_Zeros3(QString::number(s.nationalite + 1));
  m[QStringLiteral("NumActeNaiss")] = s.acteNaiss;
  m[QStringLiteral("NIN")] = s.nin;
  m[QStringLiteral("PrenomPere")] = parent(s.prenomPere);
  m[QStringLiteral("NomMere")] = parent(s.nomMere);
  m[QStringLiteral("PrenomMere")] = parent(s.prenomMere);
  return m;
}

int renumeroterLignes(platform::Connection& cnx, const QString& ancien10, const QString& ancienStocke,
                      const QString& nouveau12, int cpt) {
  struct Table {
    const char* nom;
    const char* numero;
    const char* compteur;
  };
  static const Table tables[] = {
      {"ligne_das", "num_salarie", "cpt_z"}, {"Detail_CI", "N_SecSoc", "Cpt_z"}, {"Ligne_Dac", "NumSalarie", "cpt_z"}};
  // A corrected key alone keeps the 10 characters: only the lines carrying the
  // former stored number are the employee's (another employee may share the
  // 10 characters under another key).
  const bool cleSeule = vb::Left(nouveau12, 10) == ancien10;
  const QString ou =
      cleSeule ? QStringLiteral("rtrim(%2) = ?") : QStringLiteral("(substr(%2, 1, 10) = ? or rtrim(%2) = ?)");
  QVariantList valeurs{nouveau12, cpt};
  if (!cleSeule) valeurs << ancien10;
  valeurs << vb::Trim(ancienStocke) << cpt;
  int n = 0;
  for (const auto& t : tables)
    n += cnx.execute((QStringLiteral("update %1 set %2 = ?, %3 = ? where ") + ou + QStringLiteral(" and %3 = ?"))
                         .arg(QLatin1String(t.nom), QLatin1String(t.numero), QLatin1String(t.compteur)),
                     valeurs);
  return n;
}

ResultatEnregistrement enregistrerNouveauSalarie(EmployeeInput& s, platform::Connection& cnx,
                                                 platform::Recordset& rs_sal) {
  ResultatEnregistrement r;
  try {
    const auto codeFonction = verifier(s, FenetreSalarie::Ajout, cnx, r);
    if (!codeFonction) return r;
    const QString numero = vb::Trim(s.numSS) + s.cle;
    const platform::WriteRule numeroLibre = regleNumeroLibre(numero, kNumeroExiste);
    if (const QString refus = numeroLibre(cnx); !refus.isEmpty()) {
      Avertir(refus);
      return r;
    }
    // The whole table again: an open employee list follows the shared recordset.
    rs_sal.open(QStringLiteral("salarie"), cnx);

    if (!reglesComptes(s, FenetreSalarie::Ajout, cnx, std::nullopt, r.focus)) return r;

    // Another copy may have taken the number, or given an account to
    // another employee, while the questions waited.
    platform::writeKeepingRules(cnx, {numeroLibre, regleComptes(s, std::nullopt)}, [&] {
      rs_sal.addNew();
      try {
        for (const auto& [nom, valeur] :
             valeursLigne(numero, 1, s, *codeFonction, FenetreSalarie::Ajout, QVariant(), QVariant()))
          rs_sal.setField(nom, valeur);
        rs_sal.update();
      } catch (...) {
        rs_sal.cancelUpdate();  // no half-made row stays pending
        throw;
      }
    });
    rs_sal.requery();
    r.enregistre = true;
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
  return r;
}

ResultatEnregistrement enregistrerSalarieModifie(EmployeeInput& s, const QString& ancienNumSS,
                                                 const QString& ancienneCleSS, platform::Connection& cnx,
                                                 platform::HeldRow& ligne, platform::Recordset& rs_sal) {
  ResultatEnregistrement r;
  try {
    // The employee is the one the window holds, whatever row the list is on.
    ligne.requireSavable();
    const int cpt = ligne.value(QStringLiteral("cpt_z")).toInt();
    const QString ancienStocke = vb::textOr(ligne.value(QStringLiteral("Num_Salarie")));

    const auto codeFonction = verifier(s, FenetreSalarie::Modification, cnx, r);
    if (!codeFonction) return r;
    const QString numero = vb::Trim(s.numSS) + s.cle;
    auto restaurer = [&] {
      s.numSS = ancienNumSS;
      s.cle = ancienneCleSS;
    };
    QList<platform::WriteRule> regles;
    if (s.numSS != ancienNumSS) {
      if (ancienNumSS != QStringLiteral("0000000000") &&
          platform::MsgBox(QStringLiteral("confirmez vous le changement du numéro SS de cet employé (Oui/Non) ? "),
                           Buttons::YesNo, Icon::None, common::AppTitle, 1) != platform::Answer::Yes) {
        restaurer();
        return r;
      }
      regles << regleNumeroLibre(numero, kNumeroAffecte);
      if (const QString refus = regles.last()(cnx); !refus.isEmpty()) {
        Avertir(refus);
        restaurer();
        return r;
      }
    }

    if (!reglesComptes(s, FenetreSalarie::Modification, cnx, LigneSalarie{ancienStocke, cpt}, r.focus)) return r;
    regles << regleComptes(s, LigneSalarie{ancienStocke, cpt});

    // The row and the lines that name the employee change together or not at
    // all, and a new number is checked again as they are written.
    try {
      platform::writeKeepingRules(cnx, regles, [&] {
        // The trade and profession as stored now (this program may have
        // filled the profession since the window opened); another user's
        // change of the row refuses the write below anyway.
        QVariant ancienCode = ligne.value(QStringLiteral("IdFonction"));
        QVariant ancienneProfession = ligne.value(QStringLiteral("profes"));
        platform::Recordset stocke;
        stocke.open(QStringLiteral("select IdFonction, profes from salarie where Num_Salarie = ? and cpt_z = ?"), cnx,
                    {ancienStocke, cpt});
        if (!stocke.empty()) {
          ancienCode = stocke.valueAt(0, 0);
          ancienneProfession = stocke.valueAt(0, 1);
        }
        ligne.update(
            valeursLigne(numero, cpt, s, *codeFonction, FenetreSalarie::Modification, ancienCode, ancienneProfession));
        if (vb::Trim(ancienStocke) != numero) renumeroterLignes(cnx, ancienNumSS, ancienStocke, numero, cpt);
      });
    } catch (const platform::RuleRefusal& refus) {
      // A number taken meanwhile: as when it was found taken before the questions.
      if (refus.description() == kNumeroAffecte) restaurer();
      throw;
    }
    if (rs_sal.isOpen()) rs_sal.requery();
    r.enregistre = true;
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
  return r;
}
