/*
 * Drives the receivables, supplier debts and payment history pages as a user would, against a
 * local database filled by the test. Each test creates its own EcranReglements, inserts rows
 * through it, shows a page, waits with attendreQue for the list to appear, then compares the
 * displayed text with exact strings. The payment and cancellation tests go on to click through the
 * page, wait for the resulting message and read back the stored rows; the payment tests also look
 * at the queued operations. Rows have to be inserted before the page is shown, and waits come
 * before any indexing into the lists.
 */
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "tests/support/impression.h"
#include "tests/ui/tresorerie/ecran_reglements.h"
#include "ui/tresorerie/creances_page.h"
#include "ui/tresorerie/dettes_page.h"
#include "ui/tresorerie/historique_paiements_page.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space. It looks like an ordinary space in a failure message but
// compares as different, so expected amounts go through fcfa rather than being typed by hand.
const QString espace = QString(QChar(0x202F));

// Turns an amount typed with plain spaces into the displayed form: "12 000" becomes 12, U+202F,
// 000, U+202F, "F CFA". The suffix is added after the replacement, so the space inside "F CFA"
// stays an ordinary one.
QString fcfa(const char *texte)
{
    return QString::fromUtf8(texte).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// Title, subtitle and the amount at the right of each group header.
QStringList entetes(EcranReglements &ecran)
{
    // Keeps the order of the headers on screen, so comparing the whole list checks sorting as well
    // as content.
    QStringList resultat;
    for (LigneCompte *entete : ecran.lignesNommees("entete"))
        resultat << EcranReferentiels::titre(entete) + QStringLiteral(" | ") + EcranReferentiels::sousTitre(entete)
                        + QStringLiteral(" | ") + EcranReglements::texte(entete, "resteGroupe");
    return resultat;
}

// Groups are ordered by what is left to pay, largest first: Bamba 6000, Awa (5000 - 2000) + 2000 =
// 5000, unknown client 1000, which makes 12 000 in total.
TEST(CreancesPage, LesClientsParResteAvecLeTotalAEncaisser)
{
    EcranReglements ecran;
    ecran.client(QStringLiteral("awa"), QStringLiteral("Awa"));
    ecran.client(QStringLiteral("bamba"), QStringLiteral("Bamba"));
    ecran.creance(QStringLiteral("a-1"), QStringLiteral("awa"), 5000, 2000, QStringLiteral("2024-03-05"));
    // This date carries a time while the other has none; both must be shown as day/month/year.
    ecran.creance(QStringLiteral("a-2"), QStringLiteral("awa"), 2000, 0, QStringLiteral("2024-03-09T10:00:00"));
    ecran.creance(QStringLiteral("b-1"), QStringLiteral("bamba"), 6000, 0);
    // Settled in full, whatever its status says: not listed.
    ecran.creance(QStringLiteral("soldee"), QStringLiteral("bamba"), 3000, 3000);
    // No client row has this id, so the sale must still be listed and counted, under "Client
    // inconnu".
    ecran.creance(QStringLiteral("x-1"), QStringLiteral("inconnu"), 1000, 0);
    ecran.afficher(new CreancesPage(ecran.banc.controleur()));
    // The size is asserted, not just expected, because the indexes used further down rely on the
    // groups being loaded.
    ASSERT_TRUE(attendreQue([&] { return ecran.lignesNommees("entete").size() == 3; }, "les groupes"));
    EXPECT_EQ(EcranReglements::texte(ecran.sommet(), "montantTotal"), fcfa("12 000"));
    EXPECT_EQ(entetes(ecran), (QStringList{QStringLiteral("Bamba | 1 vente à crédit | ") + fcfa("6 000"),
                                           QStringLiteral("Awa | 2 ventes à crédit | ") + fcfa("5 000"),
                                           QStringLiteral("Client inconnu | 1 vente à crédit | ") + fcfa("1 000")}));
    // The latest sale first inside a group.
    QStringList ventes;
    for (LigneCompte *du : ecran.lignesNommees("du"))
        ventes << EcranReferentiels::titre(du) + QStringLiteral(" | ") + EcranReferentiels::sousTitre(du);
    // Index 0 is Bamba's only sale, since his group comes first; Awa's two sales follow at 1 and
    // 2.
    EXPECT_EQ(ventes[1], QStringLiteral("Vente V-a-2 | 09/03/2024  -  total ") + fcfa("2 000") + QStringLiteral("  -  réglé ")
                             + fcfa("0"));
    EXPECT_EQ(ventes[2], QStringLiteral("Vente V-a-1 | 05/03/2024  -  total ") + fcfa("5 000") + QStringLiteral("  -  réglé ")
                             + fcfa("2 000"));
}

// A fully settled sale is the only row, so this covers a list emptied by filtering, not an empty
// table. The total must be absent altogether rather than shown as zero.
TEST(CreancesPage, SansCreanceOuverteLeTexteVideSeulement)
{
    EcranReglements ecran;
    ecran.creance(QStringLiteral("soldee"), QStringLiteral("awa"), 3000, 3000);
    ecran.afficher(new CreancesPage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreQue([&] { return !ecran.textes("ecranVide").isEmpty(); }, "le texte vide"));
    EXPECT_EQ(ecran.textes("ecranVide"), QStringList{QStringLiteral("Aucune créance à encaisser.")});
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("total")), nullptr);
}

// The sheet opens on the remainder; what is typed decides what is queued.
TEST(CreancesPage, EncaisserDepuisLaFeuille)
{
    struct Cas
    {
        const char *nom;
        QString saisie;
        const char *message;
        // Zero also marks a refused entry: the loop then expects no queued operation and skips the
        // payload checks.
        qint64 regle; // after the sheet
        bool sansMoyen = false; // no active means but "credit"
    };
    const Cas cas[] = {
        {"le reste, avec une espace", QStringLiteral("12 500"), "Paiement enregistré.", 12500},
        {"une partie", QStringLiteral("2500"), "Paiement enregistré.", 2500},
        {"des décimales qu'il n'a pas", QStringLiteral("12500,5"), "Montant ou mode de paiement invalide.", 0},
        {"plus que le reste", QStringLiteral("12501"), "Le montant dépasse le reste à payer.", 0},
        {"aucun moyen choisi", QStringLiteral("100"), "Montant ou mode de paiement invalide.", 0, true},
    };
    // Each case gets a fresh screen and database, so a payment recorded in one cannot change the
    // remainder seen by the next. A failed ASSERT leaves the whole test, and the cases after it do
    // not run.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranReglements ecran;
        ecran.creance(QStringLiteral("a-1"), QStringLiteral("inconnu"), 12500, 0);
        // Removes all payment means except credit. The amount typed in that case, 100, is valid by
        // itself, so the refusal can only come from the missing means.
        if (c.sansMoyen)
            ecran.db().supprimer(ecran.db().moyensPaiementLocaux(),
                                 ecran.db().moyensPaiementLocaux().code().different(QStringLiteral("credit")));
        ecran.afficher(new CreancesPage(ecran.banc.controleur()));
        ASSERT_TRUE(attendreQue([&] { return ecran.lignesNommees("entete").size() == 1; }, "le groupe"));
        EcranReferentiels::cliquer(ecran.lignesNommees("entete")[0]);
        EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("payer")));
        QDialog *feuille = ecran.dialogue("feuillePaiement");
        ASSERT_NE(feuille, nullptr);
        // The client id has no row here, so the name before the dash is empty and the subtitle
        // begins with the separator.
        EXPECT_EQ(EcranReglements::texte(feuille, "sousTitre"), QStringLiteral(" - vente V-a-1"));
        EXPECT_EQ(EcranReglements::texte(feuille, "reste"), QStringLiteral("Reste à payer : ") + fcfa("12 500"));
        // The field is prefilled with bare digits, unlike the label above it, which groups
        // thousands and adds the currency.
        EXPECT_EQ(EcranReferentiels::champ(feuille, "montant"), QStringLiteral("12500"));
        // Credit must not be offered as a way to settle a credit sale.
        EXPECT_EQ(feuille->findChild<QPushButton *>(QStringLiteral("puce-credit")), nullptr);
        EcranReferentiels::saisir(feuille, "montant", c.saisie);
        if (!c.sansMoyen) {
            // Cash is preselected. Switching to mobile lets the payload check below prove that the
            // chosen means is sent, not the default.
            EXPECT_TRUE(feuille->findChild<QPushButton *>(QStringLiteral("puce-especes"))->isChecked());
            EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("puce-mobile")));
        }
        EcranReferentiels::presser(feuille, "enregistrer");
        // An unreadable amount is refused under its field, the rest on the red bar.
        const QPointer<ChampTexte> montant = feuille->findChild<ChampTexte *>(QStringLiteral("montant"));
        const auto message = [&] {
            return montant && montant->erreur() ? *montant->erreur() : ecran.texteSnack();
        };
        ASSERT_TRUE(attendreQue([&] { return !message().isEmpty(); }, "le message"));
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        // Read again from the database, so the check bears on what was stored and not on what the
        // page shows.
        const CreanceClientLocale apres = *ecran.db().creancesClientsLocales().trouver(QStringLiteral("a-1"));
        EXPECT_EQ(apres.montantRegleMineur(), c.regle);
        if (c.regle == 0) {
            EXPECT_TRUE(ecran.operations().empty());
            continue;
        }
        const auto charge = ecran.payload(ecran.operations().back());
        EXPECT_EQ(charge["mode_paiement"], "mobile");
        EXPECT_EQ(charge["date_paiement"], QDate::currentDate().toString(Qt::ISODate).toStdString());
        // Paying 12500 leaves nothing due; paying 2500 leaves 10000, so that sale has to stay
        // listed.
        if (c.regle == 12500) {
            // Paid in full, it leaves the list.
            EXPECT_TRUE(attendreQue([&] { return !ecran.textes("ecranVide").isEmpty(); }, "la liste vide"));
        } else {
            // Its operation unsent, the sale shows the badge in place of its button.
            EXPECT_TRUE(attendreQue([&] { return ecran.trouver<QPushButton>(QStringLiteral("payer")) == nullptr; },
                                    "le badge"));
            EXPECT_TRUE(EcranReferentiels::enAttente(ecran.lignesNommees("du")[0]));
        }
    }
}

// Only validated notes count: 9000 - 1000 = 8000 for the known supplier plus 500 for the one
// without a row gives 8 500. The note still "encours" would have added 9000 and made the first
// group show two notes.
TEST(DettesPage, LesBonsValidesNonSoldesEtLeurPaiement)
{
    EcranReglements ecran;
    ecran.fournisseur(QStringLiteral("f-1"), QStringLiteral("Grossiste Koné"));
    ecran.bon(QStringLiteral("b-1"), QStringLiteral("f-1"), QStringLiteral("valide"), 9000, 1000);
    ecran.bon(QStringLiteral("encours"), QStringLiteral("f-1"), QStringLiteral("encours"), 9000, 0);
    ecran.bon(QStringLiteral("b-2"), QStringLiteral("absent"), QStringLiteral("valide"), 500, 0);
    ecran.afficher(new DettesPage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreQue([&] { return ecran.lignesNommees("entete").size() == 2; }, "les groupes"));
    EXPECT_EQ(EcranReglements::texte(ecran.sommet(), "montantTotal"), fcfa("8 500"));
    EXPECT_EQ(entetes(ecran),
              (QStringList{QStringLiteral("Grossiste Koné | 1 bon de livraison | ") + fcfa("8 000"),
                           QStringLiteral("Fournisseur inconnu | 1 bon de livraison | ") + fcfa("500")}));
    LigneCompte *note = ecran.lignesNommees("du")[0];
    EXPECT_EQ(EcranReferentiels::titre(note), QStringLiteral("BL N-b-1"));
    EXPECT_EQ(EcranReferentiels::sousTitre(note), QStringLiteral("20/02/2024  -  total ") + fcfa("9 000")
                                                      + QStringLiteral("  -  payé ") + fcfa("1 000"));
    EcranReferentiels::cliquer(ecran.lignesNommees("entete")[0]);
    // The button is looked up inside this note's row, because the other group has a payable note
    // too.
    EcranReferentiels::cliquer(note->findChild<QPushButton *>(QStringLiteral("payer")));
    QDialog *feuille = ecran.dialogue("feuillePaiement");
    ASSERT_NE(feuille, nullptr);
    EXPECT_EQ(feuille->windowTitle(), QStringLiteral("Payer le fournisseur"));
    EXPECT_EQ(EcranReglements::texte(feuille, "sousTitre"), QStringLiteral("Grossiste Koné - N-b-1"));
    EcranReferentiels::saisir(feuille, "montant", QStringLiteral("3000"));
    EcranReferentiels::presser(feuille, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Paiement enregistré."); }, "le succès"));
    const BonLivraisonLocal apres = *ecran.db().bonsLivraisonLocaux().trouver(QStringLiteral("b-1"));
    // The payment adds to what was already paid: 1000 + 3000 = 4000, still short of the 9000
    // total.
    EXPECT_EQ(apres.montantPayeMineur(), 4000);
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("paiement_fournisseur.creer"));
    // No means was picked in the sheet this time, so the preselected cash is what must be sent.
    EXPECT_EQ(ecran.payload(ecran.operations().back())["mode_paiement"], "especes");
}

// The sale's settled 7000 is the sum of the two active payments, 4000 + 3000; the cancelled 500 is
// not part of it. Rows are inserted out of date order so that the expected order, latest first,
// has to come from sorting.
TEST(HistoriquePaiementsPage, LesPaiementsEtLeurAnnulation)
{
    EcranReglements ecran;
    ecran.creance(QStringLiteral("a-1"), QStringLiteral("awa"), 9000, 7000);
    ecran.db().inserer(ecran.db().paiementsClientsLocaux(),
                       PaiementsClientsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("a-1"),
                                                               QStringLiteral("especes"), 4000, QStringLiteral("2024-03-02"),
                                                               {.code = QStringLiteral("PAY-7")}));
    ecran.db().inserer(ecran.db().paiementsClientsLocaux(),
                       PaiementsClientsLocauxCompanion::insert(QStringLiteral("p-2"), QStringLiteral("a-1"),
                                                               QStringLiteral("mobile"), 3000, QStringLiteral("2024-03-04"),
                                                               {.reference = QStringLiteral("MM 44")}));
    ecran.db().inserer(ecran.db().paiementsClientsLocaux(),
                       PaiementsClientsLocauxCompanion::insert(QStringLiteral("p-0"), QStringLiteral("a-1"),
                                                               QStringLiteral("especes"), 500, QStringLiteral("2024-03-01"),
                                                               {.statut = QStringLiteral("annule")}));
    // The flag selects the side: true lists client payments, false supplier payments.
    ecran.afficher(new HistoriquePaiementsPage(ecran.banc.controleur(), true));
    ASSERT_TRUE(attendreQue([&] { return ecran.lignesNommees("paiement").size() == 3; }, "les paiements"));
    const std::vector<LigneCompte *> lignes = ecran.lignesNommees("paiement");
    // This payment was inserted without a code, so "Nouveau" stands in its place; the next one
    // shows its own, PAY-7.
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("Nouveau  -  ") + fcfa("3 000"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("04/03/2024  -  mobile  -  MM 44"));
    EXPECT_EQ(EcranReferentiels::titre(lignes[1]), QStringLiteral("PAY-7  -  ") + fcfa("4 000"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[2]), QStringLiteral("01/03/2024  -  especes  -  ANNULÉ"));
    EXPECT_TRUE(EcranReferentiels::barre(lignes[2]));
    // A payment already cancelled stays listed but offers no second cancellation.
    EXPECT_EQ(EcranReferentiels::controle<QWidget>(lignes[2], "annuler"), nullptr);

    EcranReferentiels::cliquer(EcranReferentiels::controle<QWidget>(lignes[1], "annuler"));
    // Cancelling asks for confirmation first; this answers yes.
    ecran.repondre(true);
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Paiement annulé."); }, "le succès"));
    EXPECT_EQ(ecran.db().paiementsClientsLocaux().trouver(QStringLiteral("p-1"))->statut(), QStringLiteral("annule"));
    // The cancelled 4000 is taken back off the sale: 7000 - 4000 = 3000 settled.
    EXPECT_EQ(ecran.db().creancesClientsLocales().trouver(QStringLiteral("a-1"))->montantRegleMineur(), 3000);
    // Struck through, and waiting to be sent: no action left on it.
    ASSERT_TRUE(attendreQue([&] { return EcranReferentiels::enAttente(ecran.lignesNommees("paiement")[1]); }, "le badge"));
    // Rows are fetched anew after the cancellation instead of reusing the earlier pointers, as the
    // list may have been rebuilt. Index 1 still holds p-1 because its date, and so its place, has
    // not changed.
    EXPECT_EQ(EcranReferentiels::controle<QWidget>(ecran.lignesNommees("paiement")[1], "annuler"), nullptr);
    EXPECT_TRUE(EcranReferentiels::sousTitre(ecran.lignesNommees("paiement")[1]).endsWith(QStringLiteral("  -  ANNULÉ")));
}

// Nothing is inserted, so the supplier side must show its empty text and not wait for rows.
TEST(HistoriquePaiementsPage, SansPaiementFournisseur)
{
    EcranReglements ecran;
    ecran.afficher(new HistoriquePaiementsPage(ecran.banc.controleur(), false));
    ASSERT_TRUE(attendreQue([&] { return !ecran.textes("ecranVide").isEmpty(); }, "le texte vide"));
    EXPECT_EQ(ecran.textes("ecranVide"), QStringList{QStringLiteral("Aucun paiement.")});
}

} // namespace
