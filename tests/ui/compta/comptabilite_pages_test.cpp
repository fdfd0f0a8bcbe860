/*
 * Runs the accounting pages in a signed-in session and checks what they show and which operations
 * they queue. Each test picks the rights, opens a page, waits for it to load, then clicks or types
 * through helpers that find widgets by object name. What a page sends is read back from the queued
 * payloads, and what it tells the user from the snack message. Widgets are looked up again after
 * each change, because adding, removing or saving can rebuild or renumber the rows.
 */
#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/page_chargee.h"
#include "socle/widgets/navigateur.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "ui/compta/comptabilite_page.h"
#include "ui/compta/comptes_utilises_page.h"
#include "ui/compta/ecriture_manuelle_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/tresorerie/grand_livre_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The accounting pages in a signed-in session of a company in XOF.
class EcranCompta : public EcranReferentiels
{
public:
    // Rights granted by the base screen are wiped first, so the session has exactly those listed.
    // A page must be created after this, once the rights are in place.
    explicit EcranCompta(const QStringList &droits)
    {
        db().supprimerTout(db().droitsLocaux());
        accorder(droits);
        baseEnXof();
    }

    // Looks at the top page again on each try and gives false if it never becomes a visible,
    // loaded PageChargee. Tests assert on it before touching a widget.
    bool charge() const
    {
        return BancSession::attendreQue([this] {
            const auto *page = dynamic_cast<const PageChargee *>(sommet());
            return page && page->isVisible() && page->estChargee();
        });
    }
    // A missing label and a hidden one both give an empty string, so an empty result means that
    // the user sees no such text.
    QString texteDe(const char *nom) const
    {
        const auto *label = trouver<QLabel>(QString::fromUtf8(nom));
        return label && label->isVisible() ? label->text() : QString();
    }
    // Object names in the order of the widget tree, so comparing the list checks the order of the
    // entries too. No list widget gives an empty list.
    QStringList entrees() const
    {
        QStringList noms;
        if (auto *liste = trouver<QWidget>(QStringLiteral("entrees")))
            for (LigneCompte *ligne : lignesDe(liste))
                noms << ligne->objectName();
        return noms;
    }
    std::vector<LigneCompte *> roles() const
    {
        auto *liste = trouver<QWidget>(QStringLiteral("roles"));
        if (!liste)
            return {};
        return lignesDe(liste);
    }
    // LigneCompte has no meta-object of its own: any button would pass for one.
    static std::vector<LigneCompte *> lignesDe(QWidget *liste)
    {
        std::vector<LigneCompte *> lignes;
        for (QAbstractButton *bouton : liste->findChildren<QAbstractButton *>())
            if (auto *ligne = dynamic_cast<LigneCompte *>(bouton))
                lignes.push_back(ligne);
        return lignes;
    }
    void cliquerSur(const char *nom) { cliquer(trouver<QWidget>(QString::fromUtf8(nom))); }
};

TEST(ComptabilitePage, LesEntreesSuiventLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QStringList entrees;
        bool comptabiliser;
    };
    // The right to configure brings the six viewing entries as well as its own two, without the
    // viewing right being granted. The first case holds an unrelated right and sees nothing.
    const Cas cas[] = {
        {"aucun droit", {droits::societe_edit}, {}, false},
        {"consulter", {droits::comptabilite_view},
         {"compta-journal", "compta-balance", "compta-resultat", "compta-bilan", "compta-tva", "grandLivre"}, false},
        {"paramétrer", {droits::comptabilite_config},
         {"compta-journal", "compta-balance", "compta-resultat", "compta-bilan", "compta-tva", "grandLivre",
          "ecritureManuelle", "comptesUtilises"},
         true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new session for each case, so no right carries over from the one before.
        EcranCompta ecran(c.droits);
        ecran.afficher(new ComptabilitePage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.charge());
        EXPECT_EQ(ecran.entrees(), c.entrees);
        // Without the right the button is not created at all, rather than shown disabled.
        EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("comptabiliserMois")) != nullptr, c.comptabiliser);
    }
}

TEST(ComptabilitePage, LeMoisPasseLesAnneesEtLaDemandePorteSurLeMoisEntier)
{
    EcranCompta ecran({droits::comptabilite_config});
    // Starts in December so that one step forward crosses into the next year and one step back
    // returns.
    ecran.afficher(new ComptabilitePage(ecran.banc.controleur(), QDate(2024, 12, 20)));
    ASSERT_TRUE(ecran.charge());
    EXPECT_EQ(ecran.texteDe("mois"), QStringLiteral("12/2024"));
    ecran.cliquerSur("moisSuivant");
    EXPECT_EQ(ecran.texteDe("mois"), QStringLiteral("01/2025"));
    ecran.cliquerSur("moisPrecedent");
    EXPECT_EQ(ecran.texteDe("mois"), QStringLiteral("12/2024"));
    // Ten steps back from 12/2024 lead to 02/2024, a February of a leap year.
    for (int i = 0; i < 10; ++i)
        ecran.cliquerSur("moisPrecedent");
    EXPECT_EQ(ecran.texteDe("mois"), QStringLiteral("02/2024"));
    EXPECT_TRUE(ecran.texteDe("enAttente").isEmpty());

    ecran.cliquerSur("comptabiliserMois");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Demande envoyée : les écritures sont générées à la synchronisation."));
    ASSERT_EQ(ecran.payloads().size(), 1u);
    // The request covers the first to the last day of the month shown, so 29 and not 28 in 2024,
    // whatever day the page was opened with.
    EXPECT_EQ(ecran.payloads().back(), (nlohmann::ordered_json{{"du", "2024-02-01"}, {"au", "2024-02-29"}}));
    EXPECT_EQ(ecran.texteDe("enAttente"),
              QStringLiteral("Comptabilisation en attente de synchronisation (connexion requise)."));
    // Still enabled: a second request is queued too.
    ecran.cliquerSur("comptabiliserMois");
    EXPECT_EQ(ecran.payloads().size(), 2u);

    // Once the queued requests are confirmed, the waiting notice has to go.
    ecran.confirmerEnvoi();
    ecran.cliquerSur("moisSuivant");
    EXPECT_TRUE(ecran.texteDe("enAttente").isEmpty());
}

TEST(ComptabilitePage, LeGrandLivreSOuvreDepuisLesEtats)
{
    // The viewing right alone is enough to open the ledger.
    EcranCompta ecran({droits::comptabilite_view});
    ecran.afficher(new ComptabilitePage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.charge());
    ecran.cliquerSur("grandLivre");
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.page<GrandLivrePage>() != nullptr; }));
}

TEST(ComptesUtilisesPage, UnRoleSeModifieDansSonDialogueEtUnNumeroFauxEstRefuse)
{
    EcranCompta ecran({droits::comptabilite_config});
    ecran.afficher(new ComptesUtilisesPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.charge());
    const auto lignes = ecran.roles();
    ASSERT_EQ(lignes.size(), 14u);
    // The bank role is the fifth row, index 4, and the checks after the change rely on the same
    // position.
    EXPECT_EQ(EcranReferentiels::titre(lignes[4]), QStringLiteral("Banque"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[4]), QStringLiteral("Par défaut (OHADA)"));
    EXPECT_EQ(EcranReferentiels::controle<QLabel>(lignes[4], "compte")->text(), QStringLiteral("512000"));

    // Opens the bank role's dialog, types a number and confirms. It expects 512000 as the starting
    // value, which holds for both calls below: the first is refused and the second opens before
    // its own change is saved.
    const auto modifier = [&](const QString &texte) {
        ecran.cliquerSur("role-compte_banque");
        QDialog *dialogue = nullptr;
        EXPECT_TRUE(BancSession::attendreQue([&] { return (dialogue = ecran.dialogue("dialogueCompte")) != nullptr; }));
        // A failed EXPECT does not stop the function, so this avoids using a null dialog.
        if (!dialogue)
            return;
        // Filled with the number in effect.
        EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QStringLiteral("512000"));
        EcranReferentiels::saisir(dialogue, "champ", texte);
        EcranReferentiels::presser(dialogue, "confirmer");
    };
    // Two digits, one below the minimum of 3: nothing is queued.
    modifier(QStringLiteral("12"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Un numéro de compte comporte 3 à 12 chiffres."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.payloads().empty());

    // The spaces around the number are dropped before it is checked and stored, as the payload
    // below shows.
    modifier(QStringLiteral(" 521000 "));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Compte enregistré."));
    // The rows are read again, since the earlier pointers may belong to widgets replaced by the
    // save.
    const auto apres = ecran.roles();
    ASSERT_EQ(apres.size(), 14u);
    EXPECT_EQ(EcranReferentiels::sousTitre(apres[4]), QStringLiteral("Personnalisé"));
    EXPECT_EQ(EcranReferentiels::controle<QLabel>(apres[4], "compte")->text(), QStringLiteral("521000"));
    EXPECT_EQ(ecran.payloads().back()["valeur"], "521000");
}

// Finds a field by its line's current index, counted from 0, and gives null if there is no such
// line. Indexes shift when a line is removed, so the result should not be kept across that. The
// field name itself must exist in the line.
QLineEdit *zoneDe(EcranCompta &ecran, int ligne, const char *champ)
{
    auto *cadre = ecran.trouver<QWidget>(QStringLiteral("ligne-%1").arg(ligne));
    return cadre ? cadre->findChild<ChampTexte *>(QLatin1StringView(champ))->champ() : nullptr;
}

TEST(EcritureManuellePage, LesTotauxSuiventLaSaisieEtLesLignes)
{
    EcranCompta ecran({droits::comptabilite_config});
    ecran.afficher(new EcritureManuellePage(ecran.banc.controleur(), QDateTime(QDate(2025, 3, 5), QTime(9, 0))));
    ASSERT_TRUE(ecran.charge());
    EXPECT_EQ(ecran.texteDe("texte"), QStringLiteral("Date : 05/03/2025"));
    // The form opens with two lines, the minimum, so neither can be removed.
    EXPECT_EQ(ecran.sommet()->findChildren<QToolButton *>(QStringLiteral("retirer")).size(), 0);
    // Debit and credit are both zero here, yet an empty entry does not count as balanced.
    EXPECT_EQ(ecran.texteDe("equilibre"), QStringLiteral("Non équilibrée"));

    EcranReferentiels::retaper(zoneDe(ecran, 0, "montant"), QStringLiteral("1000"));
    EcranReferentiels::retaper(zoneDe(ecran, 1, "montant"), QStringLiteral("600"));
    EXPECT_EQ(ecran.texteDe("totalDebit"), QStringLiteral("Débit 1\u202F000\u202FF CFA"));
    EXPECT_EQ(ecran.texteDe("totalCredit"), QStringLiteral("Crédit 600\u202FF CFA"));
    EXPECT_EQ(ecran.texteDe("equilibre"), QStringLiteral("Non équilibrée"));

    ecran.cliquerSur("ajouterLigne");
    // With three lines, each of them gets a remove button.
    EXPECT_EQ(ecran.sommet()->findChildren<QToolButton *>(QStringLiteral("retirer")).size(), 3);
    // Typed before the line was added, kept.
    EXPECT_EQ(zoneDe(ecran, 1, "montant")->text(), QStringLiteral("600"));
    // The side of the new line is set explicitly, to bring the credit to 600 + 400 = 1000.
    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("ligne-2"))->findChild<QPushButton *>(
        QStringLiteral("credit")));
    EcranReferentiels::retaper(zoneDe(ecran, 2, "montant"), QStringLiteral("400"));
    EXPECT_EQ(ecran.texteDe("totalCredit"), QStringLiteral("Crédit 1\u202F000\u202FF CFA"));
    EXPECT_EQ(ecran.texteDe("equilibre"), QStringLiteral("Équilibrée"));
    // Unreadable in a currency without decimals: it counts nothing.
    EcranReferentiels::retaper(zoneDe(ecran, 2, "montant"), QStringLiteral("400,5"));
    EXPECT_EQ(ecran.texteDe("totalCredit"), QStringLiteral("Crédit 600\u202FF CFA"));
    EXPECT_EQ(ecran.texteDe("equilibre"), QStringLiteral("Non équilibrée"));

    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("ligne-0"))->findChild<QToolButton *>(
        QStringLiteral("retirer")));
    EXPECT_EQ(ecran.sommet()->findChildren<QToolButton *>(QStringLiteral("retirer")).size(), 0);
    EXPECT_EQ(zoneDe(ecran, 0, "montant")->text(), QStringLiteral("600"));
    // The only debit line is gone; both remaining lines are credits.
    EXPECT_EQ(ecran.texteDe("totalDebit"), QStringLiteral("Débit 0\u202FF CFA"));
}

TEST(EcritureManuellePage, UnMontantIlisibleArreteEtUneEcritureEquilibreePartEtFerme)
{
    EcranCompta ecran({droits::comptabilite_config});
    // A plain page underneath gives the form something to return to when it closes.
    ecran.afficher(new QWidget);
    auto *page = new EcritureManuellePage(ecran.banc.controleur(), QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    ecran.navigateur->empiler(page);
    ASSERT_TRUE(ecran.charge());
    EcranReferentiels::retaper(ecran.champ("libelle")->champ(), QStringLiteral("Achat comptant"));
    EcranReferentiels::retaper(zoneDe(ecran, 0, "compte"), QStringLiteral("601000"));
    EcranReferentiels::retaper(zoneDe(ecran, 1, "compte"), QStringLiteral("571000"));
    EcranReferentiels::retaper(zoneDe(ecran, 0, "montant"), QStringLiteral("1500"));
    ecran.cliquerSur("enregistrer");
    // The empty amount is the second line's, refused under it.
    auto *vide = zoneDe(ecran, 1, "montant")->parentWidget();
    ASSERT_NE(qobject_cast<ChampTexte *>(vide), nullptr);
    EXPECT_EQ(qobject_cast<ChampTexte *>(vide)->erreur(), QStringLiteral("Montant invalide."));
    // The focus goes to the field at fault, so the user can correct it at once.
    EXPECT_EQ(zoneDe(ecran, 1, "montant")->window()->focusWidget(), zoneDe(ecran, 1, "montant"));
    EXPECT_TRUE(ecran.payloads().empty());

    // The service's refusal leaves the form as it is.
    EcranReferentiels::retaper(zoneDe(ecran, 1, "montant"), QStringLiteral("1000"));
    ecran.cliquerSur("enregistrer");
    // Both amounts are readable now, but 1500 against 1000 does not balance, so the refusal comes
    // as a message and not under a field.
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("L'écriture doit avoir autant au débit qu'au crédit."));
    EXPECT_EQ(zoneDe(ecran, 1, "montant")->text(), QStringLiteral("1000"));

    EcranReferentiels::retaper(zoneDe(ecran, 1, "montant"), QStringLiteral("1500"));
    ecran.cliquerSur("enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Écriture enregistrée."));
    // Three presses on save, but only the balanced entry was queued.
    ASSERT_EQ(ecran.payloads().size(), 1u);
    // Compared as text, so the order of the keys and of the lines counts, as does the amount being
    // written as a decimal number.
    EXPECT_EQ(ecran.payloads().back().dump(),
              R"({"date":"2025-03-05","libelle":"Achat comptant","lignes":[{"compte":"601000","sens":"debit","montant":1500.0},{"compte":"571000","sens":"credit","montant":1500.0}]})");
    // A saved entry closes its page, which is then no longer on top of the navigator.
    EXPECT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<EcritureManuellePage *>(ecran.sommet()) == nullptr; }));
}

} // namespace
