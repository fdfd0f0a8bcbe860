/*
 * Checks the payroll settings page, where contributions and tax brackets are listed, added,
 * changed and deleted. Rows written to the local database test how stored values are displayed;
 * typed text tests the way back, from the form to the payload of the queued operation. A form can
 * be refused in two places: by the dialog when a field does not read, with an error under that
 * field, or by the service when the value reads but is not allowed, with a message in the snack
 * bar. In both cases nothing is queued and the entry is kept.
 */
#include "tests/ui/rh/ecran_paie.h"

#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/rh/parametrage_paie.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString espace = QString(QChar(0x202F));

QString sansFine(QString texte)
{
    return texte.replace(espace, QStringLiteral(" "));
}

// The page is shown by the constructor, so a test can look for rows and headers as soon as the
// object exists.
struct Parametrage : EcranPaie
{
    Parametrage() { afficher(new ParametragePaie(banc.controleur())); }

    // One string per row, "title / subtitle", in the order shown, so a single comparison checks
    // both the content and the sorting.
    QStringList textesDe(const char *nom)
    {
        QStringList resultat;
        for (LigneCompte *ligne : rangees(nom))
            resultat << sansFine(titre(ligne) + QStringLiteral(" / ") + sousTitre(ligne));
        return resultat;
    }

    QDialog *ouvrirAjout(const char *entete, const char *dialogue)
    {
        // The search starts from the header because the add button has the same name, "ajouter",
        // under the contributions and under the brackets.
        cliquer(trouver<QWidget>(QString::fromLatin1(entete))->findChild<QToolButton *>(QStringLiteral("ajouter")));
        // The qualified name is needed: the parameter called dialogue hides the method of the same
        // name.
        return EcranPaie::dialogue(dialogue);
    }

    // The rank counts from 0 in the order shown on screen, not in the order of insertion.
    QDialog *ouvrirLigne(const char *nom, int rang, const char *dialogue)
    {
        cliquer(rangees(nom).at(rang));
        return EcranPaie::dialogue(dialogue);
    }

    // Needs at least one queued operation, since it reads the last one. The ordered JSON type
    // keeps the keys as they were written, so comparing dump() with a literal also checks their
    // order.
    nlohmann::ordered_json dernier() { return payload(operations().back()); }
};

} // namespace

TEST(ParametragePaie, LesListesMontrentTauxAssiettePlafondEtTranchesCommeStockes)
{
    Parametrage ecran;
    EXPECT_EQ(ecran.textes("aucuneCotisation"), QStringList{"Aucune cotisation. Ajoutez CNPS, CMU, FDFP..."});
    EXPECT_EQ(ecran.textes("aucuneTranche"), QStringList{"Aucune tranche : l'ITS sera nul."});
    auto &db = ecran.db();
    // Rates are stored in thousandths of a percent: 7700 shows as 7.7 %, 6300 as 6.3 %. The
    // ceiling is shown as stored, 2700000 giving 2 700 000 F CFA.
    db.inserer(db.cotisationsLocales(),
               CotisationsLocalesCompanion::insert("c-1", "CNPS_RET", "Retraite",
                                                   {.tauxEmployeurMilli = 7700, .tauxEmployeMilli = 6300,
                                                    .plafondMineur = 2700000, .baseRetenue = QStringLiteral("brut")}));
    // Covers what is left out: no employee rate gives a dash, no ceiling drops that part of the
    // line, and the base falls back to "imposable". The inactive row stays listed, marked as such.
    db.inserer(db.cotisationsLocales(),
               CotisationsLocalesCompanion::insert("c-2", "CMU", "Couverture maladie",
                                                   {.tauxEmployeurMilli = 5000, .actif = false, .ordre = 2}));
    // Inserted before t-1 on purpose: the list must follow the order column, 0, 50000, 130000.
    // With no upper bound the bracket reads "et plus", and 12346 keeps its three decimals as
    // 12.346 %.
    db.inserer(db.baremesItsLocaux(), BaremesItsLocauxCompanion::insert("t-2", 50000, 12346, {.ordre = 50000}));
    // A deductible part of 0 is not displayed, unlike the 1500 of t-3.
    db.inserer(db.baremesItsLocaux(), BaremesItsLocauxCompanion::insert(
                                          "t-1", 0, 0, {.trancheMaxMineur = 50000, .partDeductibleMineur = 0, .ordre = 0}));
    db.inserer(db.baremesItsLocaux(),
               BaremesItsLocauxCompanion::insert("t-3", 130000, 7500,
                                                 {.trancheMaxMineur = 200000, .partDeductibleMineur = 1500, .ordre = 130000}));
    BancSession::attendreQue([&] { return ecran.rangees("tranche").size() == 3; });
    EXPECT_EQ(ecran.textesDe("cotisation"),
              QStringList({"CNPS_RET  -  Retraite / Salarié 6.3 %  -  employeur 7.7 %  -  assiette brut  -  plafond "
                           "2 700 000 F CFA",
                           "CMU  -  Couverture maladie (inactive) / Salarié -  -  employeur 5 %  -  assiette imposable"}));
    EXPECT_EQ(ecran.textesDe("tranche"),
              QStringList({"0 F CFA -> 50 000 F CFA / Taux 0 %", "50 000 F CFA -> et plus / Taux 12.346 %",
                           "130 000 F CFA -> 200 000 F CFA / Taux 7.5 %  -  part déductible 1 500 F CFA"}));
}

TEST(ParametragePaie, LeFormulaireDeTrancheLitMontantsEtTauxOuLeRefuseSansRienEnvoyer)
{
    Parametrage ecran;
    // The four texts go into the form as typed; fautif is the object name of the field expected to
    // carry the error.
    struct Cas
    {
        const char *nom;
        const char *de;
        const char *a;
        const char *taux;
        const char *part;
        const char *fautif;
        const char *message;
    };
    // Unreadable: nothing is sent, the faulty field says why.
    const Cas refuses[] = {
        {"decimales en trop", "1500,5", "", "10", "", "de", "Début de tranche invalide."},
        {"de vide", "", "", "10", "", "de", "Début de tranche invalide."},
        {"a illisible", "0", "beaucoup", "10", "", "a", "Fin de tranche invalide."},
        {"taux vide", "0", "", "", "", "taux", "Taux invalide."},
        {"taux nan", "0", "", "nan", "", "taux", "Taux invalide."},
        {"taux inf", "0", "", "inf", "", "taux", "Taux invalide."},
        {"part negative", "0", "", "10", "-5", "partDeductible", "Part déductible invalide."},
    };
    for (const Cas &c : refuses) {
        SCOPED_TRACE(c.nom);
        QDialog *form = ecran.ouvrirAjout("enteteBareme", "formTranche");
        // Spelling out std::pair in the first element fixes the type of the list; the other braces
        // convert to it.
        for (auto [champ, texte] : {std::pair{"de", c.de}, {"a", c.a}, {"taux", c.taux}, {"partDeductible", c.part}})
            EcranPaie::saisir(form, champ, QString::fromUtf8(texte));
        EcranPaie::presser(form, "enregistrer");
        const auto *fautif = form->findChild<ChampTexte *>(QString::fromLatin1(c.fautif));
        ASSERT_NE(fautif, nullptr);
        EXPECT_EQ(fautif->erreur(), QString::fromUtf8(c.message));
        // focusWidget() gives the child that has the focus inside the dialog, whether or not its
        // window is the active one.
        EXPECT_EQ(form->focusWidget(), fautif->champ());
        EXPECT_TRUE(ecran.operations().empty());
        // Refused, the entry stays as typed.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(EcranPaie::champ(form, "taux"), QString::fromUtf8(c.taux));
        // Closes the refused form, so that the next case starts from a new one.
        EcranPaie::presser(form, "annuler");
    }

    // Read, then refused by the service: its own message.
    QDialog *form = ecran.ouvrirAjout("enteteBareme", "formTranche");
    EcranPaie::saisir(form, "de", "0");
    // Reads as 100.5, a valid number just over the limit, so the dialog lets it through and the
    // refusal comes from the range check.
    EcranPaie::saisir(form, "taux", "100,5");
    EcranPaie::presser(form, "enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Le taux va de 0 à 100 %."));
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(EcranPaie::champ(form, "taux"), QStringLiteral("100,5"));
    EcranPaie::presser(form, "annuler");

    form = ecran.ouvrirAjout("enteteBareme", "formTranche");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nouvelle tranche"));
    // A space between thousands and a decimal comma are both accepted: 50 000 is sent as 50000.0
    // and 12,5 as 12.5.
    EcranPaie::saisir(form, "de", "50 000");
    EcranPaie::saisir(form, "taux", "12,5");
    EcranPaie::presser(form, "enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Tranche enregistrée."));
    // The identifier is generated on saving, so it is taken from the payload itself. The empty end
    // goes out as null and the empty deductible part as 0.0, and a new bracket takes its start,
    // 50000, as its order.
    EXPECT_EQ(ecran.dernier().dump(),
              R"({"uuid":")" + ecran.dernier()["uuid"].get<std::string>()
                  + R"(","libelle":null,"tranche_min":50000.0,"tranche_max":null,"taux":12.5,"part_deductible":0.0,"ordre":50000})");
    BancSession::attendreQue([&] { return ecran.rangees("tranche").size() == 1; });

    // Changed: the fields start from the row, the order stays.
    form = ecran.ouvrirLigne("tranche", 0, "formTranche");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Modifier la tranche"));
    // Fields are filled without thousands separators and with a decimal point, and the stored
    // deductible part of 0 comes back as an empty field.
    EXPECT_EQ(EcranPaie::champ(form, "de"), QStringLiteral("50000"));
    EXPECT_EQ(EcranPaie::champ(form, "a"), QString());
    EXPECT_EQ(EcranPaie::champ(form, "taux"), QStringLiteral("12.5"));
    EXPECT_EQ(EcranPaie::champ(form, "partDeductible"), QString());
    EcranPaie::saisir(form, "de", "10000");
    EcranPaie::saisir(form, "a", "90000");
    EcranPaie::presser(form, "enregistrer");
    EXPECT_EQ(ecran.dernier()["tranche_min"], 10000.0);
    EXPECT_EQ(ecran.dernier()["tranche_max"], 90000.0);
    // The start moved to 10000 but the order is still the 50000 given at creation; it is not
    // computed again on a change.
    EXPECT_EQ(ecran.dernier()["ordre"], 50000);
    // One row still: saving rewrote the bracket instead of adding a second one.
    EXPECT_EQ(ecran.db().selectionner(ecran.db().baremesItsLocaux()).size(), 1u);

    // Deleted at once, without a question.
    EcranPaie::cliquer(ecran.rangees("tranche").at(0)->findChild<QToolButton *>(QStringLiteral("supprimer")));
    BancSession::attendreQue([&] { return ecran.rangees("tranche").empty(); });
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("paie.bareme_supprimer"));
}

TEST(ParametragePaie, LeFormulaireDeCotisationEnvoieCeQuIlNeMontrePasTelQueStocke)
{
    Parametrage ecran;
    QDialog *form = ecran.ouvrirAjout("enteteCotisations", "formCotisation");
    // Defaults of a new contribution: taxable base, active.
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("baseImposable"))->isChecked());
    EXPECT_TRUE(form->findChild<Interrupteur *>(QStringLiteral("active"))->isChecked());
    EcranPaie::presser(form, "annuler");

    // Each field that does not read is named under itself, the first one taking the cursor.
    struct Refus
    {
        const char *nom;
        const char *salarie;
        const char *employeur;
        const char *plafond;
        const char *fautif;
        const char *message;
    };
    // A rate or ceiling left empty is not an error, so the first case fails on its employee rate
    // alone. In the second, the valid "5" must not take the error away from the employer rate.
    const Refus refus[] = {
        {"taux salarié infini", "inf", "", "", "tauxSalarie", "Taux salarié invalide."},
        {"taux employeur illisible", "5", "cinq", "", "tauxEmployeur", "Taux employeur invalide."},
        {"plafond en lettres", "", "", "mille", "plafond", "Plafond invalide."},
        // The employee rate comes first.
        {"deux taux illisibles", "abc", "nan", "", "tauxSalarie", "Taux salarié invalide."},
    };
    for (const Refus &r : refus) {
        SCOPED_TRACE(r.nom);
        form = ecran.ouvrirAjout("enteteCotisations", "formCotisation");
        EcranPaie::saisir(form, "code", " CMU ");
        EcranPaie::saisir(form, "libelle", "Couverture maladie");
        // Kept in one array because the same pairs serve twice, to fill the fields and then to
        // check that the refusal left them untouched.
        const std::pair<const char *, const char *> tapes[] = {
            {"tauxSalarie", r.salarie}, {"tauxEmployeur", r.employeur}, {"plafond", r.plafond}};
        for (auto [champ, texte] : tapes)
            EcranPaie::saisir(form, champ, QString::fromUtf8(texte));
        EcranPaie::presser(form, "enregistrer");
        const auto *fautif = form->findChild<ChampTexte *>(QString::fromLatin1(r.fautif));
        ASSERT_NE(fautif, nullptr);
        EXPECT_EQ(fautif->erreur(), QString::fromUtf8(r.message));
        EXPECT_EQ(form->focusWidget(), fautif->champ());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(ecran.operations().empty());
        // Refused, the entry stays as typed.
        EXPECT_EQ(EcranPaie::champ(form, "code"), QStringLiteral(" CMU "));
        for (auto [champ, texte] : tapes)
            EXPECT_EQ(EcranPaie::champ(form, champ), QString::fromUtf8(texte));
        EcranPaie::presser(form, "annuler");
    }

    form = ecran.ouvrirAjout("enteteCotisations", "formCotisation");
    // Every text field that needs reading is empty and therefore passes; the missing code is what
    // gets refused, through the snack bar.
    EcranPaie::presser(form, "enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Le code est obligatoire."));
    EcranPaie::presser(form, "annuler");

    form = ecran.ouvrirAjout("enteteCotisations", "formCotisation");
    // The spaces around the code are trimmed on saving: the payload below has "CMU".
    EcranPaie::saisir(form, "code", " CMU ");
    EcranPaie::saisir(form, "libelle", "Couverture maladie");
    EcranPaie::saisir(form, "tauxSalarie", "5");
    EcranPaie::saisir(form, "plafond", "1 500");
    EcranReferentiels::cliquer(form->findChild<QPushButton *>(QStringLiteral("baseBrut")));
    // The switch starts on, so one click turns the contribution off and "actif" is sent as false.
    EcranReferentiels::cliquer(form->findChild<Interrupteur *>(QStringLiteral("active")));
    EcranPaie::presser(form, "enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Cotisation enregistrée."));
    // An empty rate is sent as null, not as 0. The fixed amounts, which are not typed here, go out
    // as null, and the allowance as 100.0.
    EXPECT_EQ(ecran.dernier().dump(),
              R"({"uuid":")" + ecran.dernier()["uuid"].get<std::string>()
                  + R"(","code":"CMU","libelle":"Couverture maladie","taux_employeur":null,"taux_employe":5.0,"plafond":1500.0,"abattement_pourcentage":100.0,"base_retenue":"brut","montant_fixe_employeur":null,"montant_fixe_employe":null,"actif":false,"ordre":0})");

    auto &db = ecran.db();
    // Gives values to the allowance and the fixed amounts, then saves the form without typing
    // anything, to prove that a change does not wipe them. 80000 thousandths must come back as
    // 80.0.
    db.inserer(db.cotisationsLocales(),
               CotisationsLocalesCompanion::insert("c-9", "FDFP", "Formation",
                                                   {.tauxEmployeurMilli = 1200, .tauxEmployeMilli = 5000,
                                                    .abattementMilli = 80000, .fixeEmployeurMineur = 250,
                                                    .fixeEmployeMineur = 150, .ordre = 4}));
    BancSession::attendreQue([&] { return ecran.rangees("cotisation").size() == 2; });
    // Rank 1, because order 4 places it after the contribution added above, whose order is 0.
    form = ecran.ouvrirLigne("cotisation", 1, "formCotisation");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Modifier la cotisation"));
    // The form keeps one decimal, "5.0", where the list writes the same kind of rate as "5 %".
    EXPECT_EQ(EcranPaie::champ(form, "tauxSalarie"), QStringLiteral("5.0"));
    EXPECT_EQ(EcranPaie::champ(form, "tauxEmployeur"), QStringLiteral("1.2"));
    EXPECT_EQ(EcranPaie::champ(form, "plafond"), QString());
    EcranPaie::presser(form, "enregistrer");
    EXPECT_EQ(ecran.dernier().dump(),
              R"({"uuid":"c-9","code":"FDFP","libelle":"Formation","taux_employeur":1.2,"taux_employe":5.0,"plafond":null,"abattement_pourcentage":80.0,"base_retenue":"imposable","montant_fixe_employeur":250.0,"montant_fixe_employe":150.0,"actif":true,"ordre":4})");

    // Deleting asks first; "Annuler" keeps it.
    const auto avant = ecran.operations().size();
    EcranPaie::cliquer(ecran.rangees("cotisation").at(1)->findChild<QToolButton *>(QStringLiteral("supprimer")));
    ecran.repondre(false);
    EXPECT_EQ(ecran.operations().size(), avant);
    // The row is still at rank 1 after the refusal, which is what lets the same click be repeated.
    EcranPaie::cliquer(ecran.rangees("cotisation").at(1)->findChild<QToolButton *>(QStringLiteral("supprimer")));
    ecran.repondre(true);
    BancSession::attendreQue([&] { return ecran.rangees("cotisation").size() == 1; });
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("paie.cotisation_supprimer"));
}
