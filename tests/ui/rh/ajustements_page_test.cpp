/*
 * Drives the page listing an employee's bonuses and deductions through its widgets, checking both
 * the text it shows and the operations it queues. The fixture creates employee e-1 and displays
 * the page. Rows then arrive either by direct insertion into the local table, which queues no
 * operation, or through the add dialogue, which does. The list catches up after a change, so tests
 * wait with attendreQue for a row count before reading rows.
 */
#include "tests/ui/rh/ecran_paie.h"

#include "socle/widgets/champ_texte.h"
#include "data/app_database.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/rh/ajustements_page.h"
#include "ui/rh/employe_detail_page.h"
#include "ui/rh/paie_de.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space expected between thousands. Spelled as a code point because it
// looks like an ordinary space in source.
const QString espace = QString(QChar(0x202F));

struct Ajustements : EcranPaie
{
    Ajustements()
    {
        employe("e-1", "Koné");
        afficher(new AjustementsPage(banc.controleur(), QStringLiteral("e-1")));
    }

    // Writes for e-1, the employee the page was opened on, and keeps the amount at 5000 so that
    // cases differ only in type, label, month and flags.
    void ajustement(const char *uuid, const char *type, const char *libelle, const char *periode, bool imposable,
                    bool recurrent)
    {
        db().inserer(db().ajustementsPaieLocaux(),
                     AjustementsPaieLocauxCompanion::insert(uuid, "e-1", periode, type, libelle, 5000,
                                                            {.imposable = imposable, .recurrent = recurrent}));
    }

    // Joins title and subtitle in row order, so one comparison checks both wording and sorting.
    QStringList lignesAffichees()
    {
        QStringList textes;
        for (LigneCompte *ligne : rangees("ajustement"))
            textes << titre(ligne) + QStringLiteral(" / ") + sousTitre(ligne);
        return textes;
    }

    QDialog *ouvrirAjout()
    {
        cliquer(trouver<BoutonFlottant>(QStringLiteral("ajouter")));
        return dialogue("dialogueAjustement");
    }
};

} // namespace

TEST(AjustementsPage, ListeDernierMoisDAbordAvecTypeMoisEtDrapeaux)
{
    Ajustements ecran;
    // Must be read before the first insertion, while the employee has no entry.
    EXPECT_EQ(ecran.textes("ecranVide"), QStringList{"Aucune prime ni retenue pour cet employé."});
    EXPECT_NE(ecran.sommet()->findChild<BandeauSynchro *>(), nullptr);
    ecran.ajustement("a-1", "prime", "Prime", "2025-01", true, false);
    ecran.ajustement("a-2", "prime", "Prime", "2025-03", false, true);
    ecran.ajustement("a-3", "avance", "Avance", "2024-12", false, false);
    ecran.ajustement("a-4", "bonus", "Inconnu", "2024-11", true, false);
    BancSession::attendreQue([&] { return ecran.rangees("ajustement").size() == 4; });
    // Months come newest first, unlike the insertion order. The unknown type "bonus" is shown as
    // stored, and the advance carries no "non imposable" although its flag is false, whereas the
    // bonus of March does.
    EXPECT_EQ(ecran.lignesAffichees(),
              QStringList({"Prime / Prime  -  mars 2025  -  chaque mois  -  non imposable",
                           "Prime / Prime  -  janvier 2025", "Avance / Avance sur salaire  -  décembre 2024",
                           "Inconnu / bonus  -  novembre 2024"}));
    EXPECT_EQ(ecran.rangees("ajustement").front()->findChild<QLabel *>(QStringLiteral("montant"))->text(),
              QStringLiteral("5") + espace + QStringLiteral("000\u202FF CFA"));

    EcranPaie::cliquer(ecran.rangees("ajustement").front()->findChild<QToolButton *>(QStringLiteral("supprimer")));
    BancSession::attendreQue([&] { return ecran.rangees("ajustement").size() == 3; });
    // The only operation is the deletion, which also proves that the four seeded rows queued
    // nothing.
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations().front().type(), QStringLiteral("paie.ajustement_supprimer"));
}

TEST(AjustementsPage, LeDialogueAjouteUnGainOuUneRetenueEtRefuseUnMontantIllisible)
{
    Ajustements ecran;
    QDialog *dialogue = ecran.ouvrirAjout();
    EXPECT_TRUE(dialogue->findChild<QPushButton *>(QStringLiteral("type-prime"))->isChecked());
    // The expected month comes from the payroll service's own day, so the test holds whatever the
    // date it runs on.
    EXPECT_EQ(EcranPaie::champ(dialogue, "periode"), PaieService::periodeDe(paieDe(ecran.banc.controleur()).aujourdhui()));
    EcranPaie::saisir(dialogue, "libelle", "Prime");
    EcranPaie::saisir(dialogue, "montant", "cinq");
    EcranPaie::presser(dialogue, "ajouter");
    // Unreadable text is reported on the field itself, while a readable but refused value such as
    // 0 is reported in the snack.
    EXPECT_EQ(dialogue->findChild<ChampTexte *>(QStringLiteral("montant"))->erreur(), QStringLiteral("Montant invalide."));
    EXPECT_TRUE(ecran.operations().empty());

    dialogue = ecran.ouvrirAjout();
    EcranPaie::saisir(dialogue, "libelle", "Prime");
    EcranPaie::saisir(dialogue, "montant", "0");
    EcranPaie::presser(dialogue, "ajouter");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Saisissez un montant positif."));

    dialogue = ecran.ouvrirAjout();
    EcranPaie::saisir(dialogue, "libelle", "Prime");
    EcranPaie::saisir(dialogue, "montant", "1");
    // The shape is right but month 13 does not exist. Label and amount are valid here, so only the
    // period can cause the refusal.
    EcranPaie::saisir(dialogue, "periode", "2025-13");
    EcranPaie::presser(dialogue, "ajouter");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Période invalide (AAAA-MM)."));
    EXPECT_TRUE(ecran.operations().empty());

    // Both switches on while a bonus is chosen, then a deduction: neither stays.
    dialogue = ecran.ouvrirAjout();
    // Clicked while the bonus type is still selected, because choosing the deduction hides this
    // switch. The payload below must then carry recurrent as false.
    EcranReferentiels::cliquer(dialogue->findChild<Interrupteur *>(QStringLiteral("chaqueMois")));
    EcranReferentiels::cliquer(dialogue->findChild<QPushButton *>(QStringLiteral("type-retenue")));
    EXPECT_FALSE(dialogue->findChild<Interrupteur *>(QStringLiteral("chaqueMois"))->isVisible());
    EcranPaie::saisir(dialogue, "libelle", " Casse ");
    EcranPaie::saisir(dialogue, "montant", "5 000");
    EcranPaie::saisir(dialogue, "periode", " 2025-03 ");
    EcranPaie::presser(dialogue, "ajouter");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Ajouté."));
    ASSERT_EQ(ecran.operations().size(), 1u);
    const auto payload = ecran.payload(ecran.operations().front());
    // Comparing the whole dump pins key order, the trimmed label and period, and "5 000" read as
    // 5000.0. The uuid differs between runs, so it is copied from the payload.
    EXPECT_EQ(payload.dump(), R"({"uuid":")" + payload["uuid"].get<std::string>()
                                  + R"(","employe_uuid":"e-1","periode":"2025-03","type":"retenue","libelle":"Casse","montant":5000.0,"imposable":false,"recurrent":false})");
    BancSession::attendreQue([&] { return ecran.rangees("ajustement").size() == 1; });
    EXPECT_EQ(ecran.lignesAffichees(), QStringList{"Casse / Retenue  -  mars 2025"});
}

TEST(AjustementsPage, LaFicheDeLEmployeLOuvrePourQuiPrepareLaPaie)
{
    // Starts from the plain screen rather than the fixture, which would already display the page
    // this button has to open.
    EcranPaie ecran;
    ecran.employe("e-1", "Koné");
    ecran.ouvrirDetail("e-1");
    EcranPaie::cliquer(ecran.bouton("ajustements"));
    BancSession::attendreQue([&] { return dynamic_cast<AjustementsPage *>(ecran.sommet()) != nullptr; });
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Primes et retenues"));
}
