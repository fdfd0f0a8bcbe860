/*
 * Checks the payment page from its loading to the stored sale, through what a cashier sees and
 * does. Data is seeded before the page opens, because the total, means and client are loaded at
 * that point; table-driven tests build a fresh screen for each case. Typing or tapping then
 * changes the summary, the problem line and the button, and a validation is followed into the
 * sales, payments, basket and outbox tables. Unless a test changes it, 10 000 francs are due. The
 * language is shared by the whole process, so tests that switch it set French back before they
 * end.
 */
#include "gestion/droits.h"
#include "tests/ui/caisse_paiement/ecran_paiement.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "ui/caisse/paiement_page.h"
#include "ui/caisse/ticket_page.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/scanner_page.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/base/langue.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "sync/planificateur_synchro.h"
#include "session/session_controller.h"
#include "data/tables/outbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using LigneResume = EcranPaiement::LigneResume;

// What the page writes in an entry and shows in its summary.
const QString dixMille = QStringLiteral("10\u202F000\u202FFCFA");

// Turns a readable amount into what the page shows: "10 000" becomes the same digits with narrow
// no-break spaces (U+202F) between the groups and before "FCFA". A plain space in an expected text
// would never match.
QString fcfa(const char *montant)
{
    return QString::fromUtf8(montant).replace(QLatin1Char(' '), QChar(0x202F)) + QStringLiteral("\u202FFCFA");
}

// The colour of a plain summary row: neither red nor green.
QRgb couleurNormale(const EcranPaiement &ecran)
{
    // The first row is "Total", which the cases below expect in the plain colour whatever is
    // typed. Reading it from the page avoids tying the tests to one theme colour.
    return ecran.resume().front().couleur;
}

std::vector<QString> codesDesCartes(const EcranPaiement &ecran)
{
    std::vector<QString> codes;
    // The cards come in the order of the widget tree, which is what lets the loading test compare
    // the result with the rank of the means.
    for (QWidget *carte : ecran.formulaire()->findChildren<QWidget *>(QStringLiteral("moyen")))
        codes.push_back(carte->property("code").toString());
    return codes;
}

QStringList elements(const QComboBox *liste)
{
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i)
        textes << liste->itemText(i);
    return textes;
}

std::vector<VentePaiementLocal> paiementsStockes(AppDatabase &db)
{
    return db.selectionner(db.ventePaiementsLocaux());
}

// Keeps the operations that create a sale, since the outbox may hold other types. They are moved
// out of the list obtained by this call, which is not used afterwards.
std::vector<OutboxOp> ventesEnvoyees(EcranGestion &ecran)
{
    std::vector<OutboxOp> ventes;
    for (OutboxOp &operation : ecran.operations()) {
        if (operation.type() == QLatin1String("vente.creer"))
            ventes.push_back(std::move(operation));
    }
    return ventes;
}

QComboBox *choixClient(const EcranPaiement &ecran)
{
    // Usable only while the form is shown: formulaire() is null during the loading and under the
    // receipt or the scanner.
    return ecran.formulaire()->findChild<QComboBox *>(QStringLiteral("client"));
}

TEST(PaiementPage, chargeLeTotalLesMoyensActifsDansLeurOrdreEtLeClientDuPanier)
{
    EcranPaiement ecran;
    ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"));
    ecran.client(QStringLiteral("c-2"), QStringLiteral("Boutique Yao"));
    // The till keeps the basket's client under this state key. It is written before the page is
    // built, so that the loading finds "c-2" and selects Boutique Yao.
    ecran.db().ecrireEtat(QStringLiteral("panier_client_uuid"), QStringLiteral("c-2"));
    // ouvrir() is not used here because it returns once the form is there, too late to see the
    // spinner. The page is pushed by hand and looked at before events have run.
    ecran.afficher(new QWidget);
    auto *page = new PaiementPage(ecran.banc.controleur());
    NavigationGlobale::empiler(page);
    // Before its loading, the page is its title and a spinner.
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Paiement"));
    QWidget *chargement = page->findChild<QWidget *>(QStringLiteral("chargement"));
    ASSERT_NE(chargement, nullptr);
    EXPECT_NE(chargement->findChild<IndicateurProgression *>(), nullptr);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaire() != nullptr; }));

    EXPECT_EQ(ecran.texte("libelleAPayer"), QStringLiteral("À payer"));
    EXPECT_EQ(ecran.texte("totalDu"), dixMille);
    // No display currency is set in this test, so there is no equivalent to show under the total.
    EXPECT_TRUE(ecran.formulaire()->findChild<QLabel *>(QStringLiteral("equivalentDevise"))->isHidden());
    EXPECT_EQ(ecran.texte("aucunMoyen"), QString());
    // The inactive cheque has no card; the others go by their order.
    EXPECT_EQ(codesDesCartes(ecran), (std::vector<QString>{QStringLiteral("especes"), QStringLiteral("carte"),
                                                           QStringLiteral("orange"), QStringLiteral("credit")}));
    QWidget *carte = ecran.carte(QStringLiteral("carte"));
    EXPECT_EQ(carte->findChild<QLabel *>(QStringLiteral("nom"))->text(), QStringLiteral("Carte bancaire"));
    EXPECT_EQ(carte->findChild<QPushButton *>(QStringLiteral("reste"))->text(), QStringLiteral("Reste"));
    EXPECT_EQ(carte->findChild<QToolButton *>(QStringLiteral("montantExact"))->toolTip(),
              QStringLiteral("Montant exact"));
    EXPECT_EQ(carte->findChild<ChampTexte *>(QStringLiteral("montant"))
                  ->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))
                  ->text(),
              QStringLiteral("Montant (FCFA)"));
    EXPECT_EQ(ecran.texte("libelleClient"), QStringLiteral("Client (obligatoire pour le crédit)"));
    EXPECT_EQ(elements(choixClient(ecran)),
              QStringList({QStringLiteral("Aucun"), QStringLiteral("Awa Traore"), QStringLiteral("Boutique Yao")}));
    EXPECT_EQ(choixClient(ecran)->currentText(), QStringLiteral("Boutique Yao"));
    EXPECT_EQ(ecran.formulaire()->findChild<QToolButton *>(QStringLiteral("scannerClient"))->toolTip(),
              QStringLiteral("Scanner la carte de fidélité"));
    // With nothing typed, what remains is bold but keeps the plain colour. It turns red only in
    // the cases further down where a readable amount leaves a part unpaid.
    const QRgb normale = couleurNormale(ecran);
    EXPECT_NE(normale, couleurs::rouge);
    EXPECT_EQ(ecran.resume(), (std::vector<LigneResume>{{QStringLiteral("Total"), dixMille, normale, false},
                                                        {QStringLiteral("Déjà saisi"), fcfa("0"), normale, false},
                                                        {QStringLiteral("Reste à payer"), dixMille, normale, true}}));
    EXPECT_EQ(ecran.texte("probleme"), QString());
    EXPECT_EQ(ecran.boutonValider()->text(), QStringLiteral("Valider la vente"));
    // The whole 10 000 is still due, so the sale cannot be validated yet.
    EXPECT_FALSE(ecran.boutonValider()->isEnabled());
}

TEST(PaiementPage, leLibelleDuClientDitSIlEstObligatoire)
{
    struct Cas
    {
        const char *nom;
        bool avecCredit;
        const char *libelle;
    };
    const Cas cas[] = {
        {"credit actif", true, "Client (obligatoire pour le crédit)"},
        {"sans credit actif", false, "Client (fidélité)"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        // The credit means exists in both cases and only its active flag changes, so the label
        // must follow the means that can be used and not those that are stored.
        ecran.moyens({{"especes", "Especes", 1}, {"credit", "Credit client", 2, c.avecCredit}});
        ecran.ouvrir();
        EXPECT_EQ(ecran.texte("libelleClient"), QString::fromUtf8(c.libelle));
    }
}

TEST(PaiementPage, sansMoyenActifLeMessageRougeRemplaceLesCartes)
{
    struct Cas
    {
        const char *nom;
        const char *langue;
        const char *message;
    };
    const Cas cas[] = {
        {"en francais", "fr",
         "Aucun moyen de paiement actif. Le propriétaire doit en activer dans Paramètres > Moyens de paiement."},
        {"en anglais", "en", "No active payment method. The owner must enable one in Settings > Payment methods."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        // Replaces the default means with a single inactive one: the table is not empty, yet no
        // card may appear.
        ecran.moyens({{"especes", "Especes", 1, false}});
        // The language is set before the page opens, so that its texts are built in that language.
        attendre(Langue::instance().definir(QString::fromUtf8(c.langue), ecran.banc.appareil.secrets));
        ecran.ouvrir();
        // Text and colour are copied while the case's language is on; French is then set back
        // before the comparisons, so the next case starts from the same state.
        const QString message = ecran.texte("aucunMoyen");
        const QRgb couleur = ecran.couleur("aucunMoyen");
        attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets));

        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(couleur, couleurs::rouge);
        EXPECT_TRUE(codesDesCartes(ecran).empty());
        EXPECT_FALSE(ecran.boutonValider()->isEnabled());
    }
}

TEST(PaiementPage, enAnglaisLesTextesDeLaPageSontTraduitsEtLesAutresRestentEnFrancais)
{
    EcranPaiement ecran;
    attendre(Langue::instance().definir(QStringLiteral("en"), ecran.banc.appareil.secrets));
    ecran.ouvrir();
    QWidget *carte = ecran.carte(QStringLiteral("carte"));
    // All the texts are gathered while English is on, then compared once French is back. The names
    // of the means are left out, since they come from the database.
    const QStringList textes = {
        ecran.sommet()->findChild<QLabel *>(QStringLiteral("titre"))->text(),
        ecran.texte("libelleAPayer"),
        carte->findChild<QPushButton *>(QStringLiteral("reste"))->text(),
        carte->findChild<QToolButton *>(QStringLiteral("montantExact"))->toolTip(),
        carte->findChild<ChampTexte *>(QStringLiteral("reference"))
            ->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))
            ->text(),
        choixClient(ecran)->itemText(0),
        ecran.formulaire()->findChild<QToolButton *>(QStringLiteral("scannerClient"))->toolTip(),
        ecran.boutonValider()->text(),
        ecran.texte("libelleClient"),
        ecran.resume().front().libelle,
    };
    attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets));

    // The client label is expected in French in the middle of the English texts, and "Total" reads
    // the same in both languages. The order here must follow that of the list above.
    EXPECT_EQ(textes, QStringList({"Payment", "To pay", "Remaining", "Exact amount", "Transaction reference (optional)",
                                   "None", "Scan the loyalty card", "Complete the sale",
                                   "Client (obligatoire pour le crédit)", "Total"}));
}

// Follows one rule through its cases: what counts as entered never exceeds the total. Cash of 15
// 000 for 10 000 due shows 10 000 entered and 5 000 to give back. With 4 000 by card and 10 000 in
// cash, the cash covers the missing 6 000 and 4 000 is change. The button needs a complete payment
// and no unreadable entry.
TEST(PaiementPage, leResumeEtLeBoutonSuiventCeQuiEstSaisi)
{
    enum class Teinte { normale, verte, rouge };
    struct Ligne
    {
        const char *libelle;
        const char *valeur;
        Teinte teinte;
        bool gras;
    };
    struct Cas
    {
        const char *nom;
        // Means and text, typed in this order. The order matters, because a means other than cash
        // is limited by what the earlier ones left.
        std::vector<std::pair<const char *, const char *>> saisies;
        std::vector<Ligne> resume;
        const char *probleme;
        bool validable;
    };
    // Credit without a client counts for 0, so the full total remains in red. An unreadable amount
    // also counts for 0 but leaves the remaining row plain. In the last case the cash alone pays
    // everything and the summary says so, yet the bad mobile money entry still blocks the sale.
    const Cas cas[] = {
        {"especes avec monnaie a rendre",
         {{"especes", "15000"}},
         {{"Total", "10 000", Teinte::normale, false},
          {"Déjà saisi", "10 000", Teinte::normale, false},
          {"Monnaie à rendre", "5 000", Teinte::verte, true}},
         "",
         true},
        {"especes insuffisantes",
         {{"especes", "3000"}},
         {{"Total", "10 000", Teinte::normale, false},
          {"Déjà saisi", "3 000", Teinte::normale, false},
          {"Reste à payer", "7 000", Teinte::rouge, true}},
         "",
         false},
        {"carte et mobile money exacts",
         {{"carte", "6000"}, {"orange", "4000"}},
         {{"Total", "10 000", Teinte::normale, false},
          {"Déjà saisi", "10 000", Teinte::normale, false},
          {"Paiement complet", "OK", Teinte::verte, true}},
         "",
         true},
        {"especes apres la carte",
         {{"carte", "4000"}, {"especes", "10000"}},
         {{"Total", "10 000", Teinte::normale, false},
          {"Déjà saisi", "10 000", Teinte::normale, false},
          {"Monnaie à rendre", "4 000", Teinte::verte, true}},
         "",
         true},
        {"credit sans client",
         {{"credit", "10000"}},
         {{"Total", "10 000", Teinte::normale, false},
          {"Déjà saisi", "0", Teinte::normale, false},
          {"Reste à payer", "10 000", Teinte::rouge, true}},
         "Choisissez le client pour vendre à crédit.",
         false},
        // More decimals than the currency has: no amount, and the sale waits.
        {"montant illisible",
         {{"especes", "10000,5"}},
         {{"Total", "10 000", Teinte::normale, false},
          {"Déjà saisi", "0", Teinte::normale, false},
          {"Reste à payer", "10 000", Teinte::normale, true}},
         "Montant invalide.",
         false},
        {"montant illisible a cote d'un montant suffisant",
         {{"especes", "10000"}, {"orange", "1.2.3"}},
         {{"Total", "10 000", Teinte::normale, false},
          {"Déjà saisi", "10 000", Teinte::normale, false},
          {"Paiement complet", "OK", Teinte::verte, true}},
         "Montant invalide.",
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        ecran.ouvrir();
        // Taken before anything is typed, as the reference for the rows expected in the plain
        // colour.
        const QRgb normale = couleurNormale(ecran);
        for (const auto &[code, texte] : c.saisies)
            ecran.taper(QString::fromUtf8(code), QString::fromUtf8(texte));
        std::vector<LigneResume> attendu;
        for (const Ligne &ligne : c.resume) {
            const QRgb couleur = ligne.teinte == Teinte::verte   ? couleurs::vert
                                 : ligne.teinte == Teinte::rouge ? couleurs::rouge
                                                                 : normale;
            // "OK" stands in the value column without being an amount, so it gets no currency and
            // no special space.
            const QString valeur = QString::fromUtf8(ligne.valeur) == QLatin1String("OK") ? QStringLiteral("OK")
                                                                                           : fcfa(ligne.valeur);
            attendu.push_back({QString::fromUtf8(ligne.libelle), valeur, couleur, ligne.gras});
        }
        EXPECT_EQ(ecran.resume(), attendu);
        EXPECT_EQ(ecran.texte("probleme"), QString::fromUtf8(c.probleme));
        // The colour is compared only when a message is expected; in the other cases the line must
        // simply read as empty.
        if (*c.probleme) {
            EXPECT_EQ(ecran.couleur("probleme"), couleurs::rouge);
        }
        EXPECT_EQ(ecran.boutonValider()->isEnabled(), c.validable);
    }
}

// A typed amount is read whole or not at all: no letter is dropped on the way
// to leave an amount the cashier did not type.
TEST(PaiementPage, unMontantSeLitEnEntierOuPasDuTout)
{
    struct Cas
    {
        const char *nom;
        const char *tape;
        const char *dejaSaisi;
        const char *probleme;
    };
    // "25OO" ends in two letters O: dropping them would leave 25, an amount nobody typed. It must
    // count for 0 and raise the message instead. Plain spaces are accepted as group separators, so
    // "2 500" is read as 2500.
    const Cas cas[] = {
        {"la lettre O pour des zéros", "25OO", "0", "Montant invalide."},
        {"lettres et signes mêlés", "1a5-0e00 0,", "0", "Montant invalide."},
        {"le symbole après", "2500F", "0", "Montant invalide."},
        {"des groupes d'espaces", "2 500", "2 500", ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        ecran.ouvrir();
        ecran.taper(QStringLiteral("especes"), QString::fromUtf8(c.tape));
        // The entry keeps the text just as typed, mistakes included, so the cashier can see what
        // to correct.
        EXPECT_EQ(ecran.montant(QStringLiteral("especes"))->text(), QString::fromUtf8(c.tape));
        // Row 1 of the summary is "Déjà saisi", after "Total".
        EXPECT_EQ(ecran.resume().at(1).valeur, fcfa(c.dejaSaisi));
        EXPECT_EQ(ecran.texte("probleme"), QString::fromUtf8(c.probleme));
        // Holds for the readable case as well: 2 500 is short of the 10 000 due.
        EXPECT_FALSE(ecran.boutonValider()->isEnabled());
    }
}

// Only cash can exceed what is due, since change is given on it. The text is typed key by key:
// 1200 by card still fits, and the last zero makes 12000, which the page rewrites to 10000. After
// 6 000 by card, 5000 in mobile money becomes 4000.
TEST(PaiementPage, unMoyenHorsEspecesEstRameneAuReste)
{
    struct Cas
    {
        const char *nom;
        std::vector<std::pair<const char *, const char *>> saisies;
        // The text of the last entry typed once the page rewrote it.
        const char *texte;
    };
    const Cas cas[] = {
        {"carte au-dela du total", {{"carte", "12000"}}, "10000"},
        {"mobile money au-dela du reste apres la carte", {{"carte", "6000"}, {"orange", "5000"}}, "4000"},
        {"especes au-dela du total", {{"especes", "15000"}}, "15000"},
        {"credit au-dela du total", {{"credit", "10001"}}, "10000"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        ecran.ouvrir();
        for (const auto &[code, texte] : c.saisies)
            ecran.taper(QString::fromUtf8(code), QString::fromUtf8(texte));
        QLineEdit *champ = ecran.montant(QString::fromUtf8(c.saisies.back().first));
        EXPECT_EQ(champ->text(), QString::fromUtf8(c.texte));
        // After a rewrite the cursor must be at the end, otherwise the next key would land in the
        // middle of the new amount.
        EXPECT_EQ(champ->cursorPosition(), champ->text().size());
    }
}

TEST(PaiementPage, leFocusDUneSaisieVideProposeLeReste)
{
    EcranPaiement ecran;
    ecran.ouvrir();
    // 10 000 due less 6 000 by card leaves 4 000, the amount the empty mobile money entry should
    // propose.
    ecran.taper(QStringLiteral("carte"), QStringLiteral("6000"));
    ecran.focaliser(QStringLiteral("orange"));
    EXPECT_EQ(ecran.montant(QStringLiteral("orange"))->text(), QStringLiteral("4000"));
    EXPECT_EQ(ecran.montant(QStringLiteral("orange"))->selectedText(), QStringLiteral("4000"));

    // An entry that holds a text keeps it.
    ecran.taper(QStringLiteral("carte"), QStringLiteral("5000"));
    // The card now leaves 5 000 to the mobile money, but its entry already holds 4000 and the
    // focus must not replace it.
    ecran.focaliser(QStringLiteral("orange"));
    EXPECT_EQ(ecran.montant(QStringLiteral("orange"))->text(), QStringLiteral("4000"));

    // Nothing left to pay: nothing to propose.
    ecran.taper(QStringLiteral("carte"), QStringLiteral("6000"));
    // Card 6 000 and mobile money 4 000 cover the total, so the empty cash entry stays empty
    // instead of showing a zero.
    ecran.focaliser(QStringLiteral("especes"));
    EXPECT_EQ(ecran.montant(QStringLiteral("especes"))->text(), QString());
}

// Two shortcuts that differ in reach. "reste" fills its own entry with what the others leave, or
// leaves it empty when nothing remains. "montantExact" puts the whole total on its card and
// empties the other amounts.
TEST(PaiementPage, resteEtMontantExactRemplissentLaSaisieDeLeurCarte)
{
    EcranPaiement ecran;
    ecran.ouvrir();
    ecran.taper(QStringLiteral("carte"), QStringLiteral("6000"));
    ecran.presser(QStringLiteral("orange"), "reste");
    EXPECT_EQ(ecran.montant(QStringLiteral("orange"))->text(), QStringLiteral("4000"));
    // Typed so that the end of the test can show that the exact amount clears amounts but not
    // references.
    ecran.taperReference(QStringLiteral("orange"), QStringLiteral("OM-1"));

    // Nothing remains for the cash once card and mobile money cover it all.
    ecran.presser(QStringLiteral("especes"), "reste");
    EXPECT_EQ(ecran.montant(QStringLiteral("especes"))->text(), QString());

    ecran.presser(QStringLiteral("especes"), "montantExact");
    EXPECT_EQ(ecran.montant(QStringLiteral("especes"))->text(), QStringLiteral("10000"));
    EXPECT_EQ(ecran.montant(QStringLiteral("carte"))->text(), QString());
    EXPECT_EQ(ecran.montant(QStringLiteral("orange"))->text(), QString());
    EXPECT_EQ(ecran.reference(QStringLiteral("orange"))->text(), QStringLiteral("OM-1"));
    // Had the 10 000 of the card and the mobile money still counted beside the cash, this row
    // would show change to give back.
    EXPECT_EQ(ecran.resume().back().libelle, QStringLiteral("Paiement complet"));
}

TEST(PaiementPage, seulsLesMoyensAReferenceLaDemandentEtUneFoisUnMontantSaisi)
{
    struct Cas
    {
        const char *code;
        bool reference;
    };
    const Cas cas[] = {{"especes", false}, {"credit", false}, {"carte", true}, {"orange", true}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        EcranPaiement ecran;
        ecran.ouvrir();
        const QString code = QString::fromUtf8(c.code);
        EXPECT_FALSE(ecran.referenceMontree(code));
        ecran.taper(code, QStringLiteral("5000"));
        EXPECT_EQ(ecran.referenceMontree(code), c.reference);
        // Zero counts as no amount, so the reference that appeared with 5000 must go away again,
        // even for the means that ask for one.
        ecran.taper(code, QStringLiteral("0"));
        EXPECT_FALSE(ecran.referenceMontree(code));
    }
}

TEST(PaiementPage, laValidationEnregistreLaVenteDemandeUnEnvoiEtCedeSaPlaceAuTicket)
{
    // True makes the scheduler run at once when asked, which the check on its last launch further
    // down needs.
    EcranPaiement ecran(true);
    PaiementPage *page = ecran.ouvrir();
    // A guarded pointer, because the page leaves the navigator during the validation: it turns
    // null if the page is deleted, where a raw pointer would dangle.
    const QPointer<QWidget> paiement(page);
    ecran.taper(QStringLiteral("especes"), QStringLiteral("6000"));
    ecran.taper(QStringLiteral("orange"), QStringLiteral("4000"));
    // Typed in lower case, with a blank after it.
    ecran.taperReference(QStringLiteral("orange"), QStringLiteral("om-778 "));
    ecran.valider();

    EXPECT_NE(dynamic_cast<TicketPage *>(ecran.sommet()), nullptr);
    // The till and the receipt: the receipt took the place of the payment instead of being pushed
    // over it, so going back cannot reopen a sale already paid.
    EXPECT_EQ(ecran.navigateur->profondeur(), 2);
    EXPECT_FALSE(estAffichee(paiement));
    const std::vector<VenteLocale> ventes = ecran.db().selectionner(ecran.db().ventesLocales());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].totalMineur(), 10000);
    EXPECT_EQ(ventes[0].monnaieRendueMineur(), 0);
    const std::vector<VentePaiementLocal> paiements = paiementsStockes(ecran.db());
    ASSERT_EQ(paiements.size(), 2u);
    // The cash was typed first and its card comes first on the page, yet it is expected last among
    // the stored payments, after the mobile money.
    EXPECT_EQ(paiements[0].moyenCode(), QStringLiteral("orange"));
    EXPECT_EQ(paiements[0].montantMineur(), 4000);
    // The blank is trimmed and the letters are put in capitals before storage, so that the same
    // reference typed in another way can be recognised.
    EXPECT_EQ(paiements[0].reference(), QStringLiteral("OM-778"));
    EXPECT_EQ(paiements[1].moyenCode(), QStringLiteral("especes"));
    EXPECT_EQ(paiements[1].montantMineur(), 6000);
    const std::vector<OutboxOp> envoyees = ventesEnvoyees(ecran);
    ASSERT_EQ(envoyees.size(), 1u);
    // The queued operation carries the id of the stored sale, which ties the two together; the
    // next check makes sure that nothing else was queued with it.
    EXPECT_EQ(ecran.payload(envoyees[0])["uuid"], ventes[0].uuid().toStdString());
    EXPECT_EQ(ecran.operations().size(), 1u);
    EXPECT_TRUE(ecran.db().selectionner(ecran.db().panierLignesLocales()).empty());
    PlanificateurSynchro &planificateur = *ecran.banc.controleur().synchro()->planificateur();
    EXPECT_TRUE(BancSession::attendreQue([&] { return planificateur.derniereLancee().has_value(); }));

    // The receipt shown is the new sale's; leaving it goes back to the till,
    // not to the payment.
    auto *ticket = dynamic_cast<TicketPage *>(ecran.sommet());
    // The receipt loads after its page is shown, so its content is awaited before the number is
    // compared.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ticket->recu().has_value(); }));
    EXPECT_EQ(ticket->recu()->numero, ventes[0].numero());
    QTest::mouseClick(ticket->findChild<QPushButton *>(QStringLiteral("nouvelleVente")), Qt::LeftButton);
    EXPECT_EQ(ecran.sommet(), ecran.caisse);
}

TEST(PaiementPage, unDoubleClicNeFaitQuUneVente)
{
    EcranPaiement ecran;
    // Tall enough for the whole form, its button included.
    ecran.fenetre.resize(900, 1300);
    ecran.ouvrir();
    ecran.taper(QStringLiteral("especes"), QStringLiteral("10000"));
    // Through the window, as the system delivers it: the second press goes
    // to whatever is under the pointer then.
    QPushButton *bouton = ecran.boutonValider();
    QWindow *fenetre = ecran.fenetre.windowHandle();
    // The point is computed once, before the first press: the second one falls on the same place
    // even if the receipt has replaced the form by then.
    const QPoint point = bouton->mapTo(&ecran.fenetre, bouton->rect().center());
    QTest::mouseDClick(fenetre, Qt::LeftButton, {}, point);
    ASSERT_TRUE(attendreQue([&] { return dynamic_cast<TicketPage *>(ecran.sommet()) != nullptr; }, "le ticket affiché"));

    // A second validation would show up as a second sale, a second queued operation or a deeper
    // navigator, so all three are checked.
    EXPECT_EQ(ecran.db().selectionner(ecran.db().ventesLocales()).size(), 1u);
    EXPECT_EQ(ventesEnvoyees(ecran).size(), 1u);
    EXPECT_EQ(ecran.navigateur->profondeur(), 2);
    EXPECT_NE(dynamic_cast<TicketPage *>(ecran.sommet()), nullptr);
}

TEST(PaiementPage, unRefusDeLaCaisseSAfficheEnRougeEtGardeLesSaisies)
{
    struct Cas
    {
        const char *nom;
        // Run before the page opens, so that the loading already sees the missing basket or
        // session.
        std::function<void(EcranPaiement &)> preparer;
        // Typed in cash; empty for nothing.
        const char *especes;
        const char *message;
    };
    // The page lets both cases through to the till's own check. An empty basket has 0 due and is
    // complete with nothing typed; 12 000 in cash covers the 10 000 due even though no session is
    // open.
    const Cas cas[] = {
        // Nothing due and nothing typed: complete, and the till has the last word.
        {"panier vide", [](EcranPaiement &ecran) { ecran.viderPanier(); }, "", "Le panier est vide."},
        {"sans session ouverte",
         [](EcranPaiement &ecran) { ecran.db().supprimerTout(ecran.db().sessionsCaisseLocales()); }, "12000",
         "Ouvrez d'abord la session de caisse."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"));
        c.preparer(ecran);
        ecran.ouvrir();
        if (*c.especes) {
            ecran.taper(QStringLiteral("especes"), QString::fromUtf8(c.especes));
        } else {
            // Shows why the button is enabled here: 0 due and 0 entered make a complete payment.
            EXPECT_EQ(ecran.resume().back(),
                      (LigneResume{QStringLiteral("Paiement complet"), QStringLiteral("OK"), couleurs::vert, true}));
        }
        // A client is chosen in order to see that the refusal keeps it, along with the amount.
        ecran.choisirClient(QStringLiteral("Awa Traore"));
        ecran.valider();

        ASSERT_NE(ecran.formulaire(), nullptr);
        EXPECT_EQ(ecran.texte("erreur"), QString::fromUtf8(c.message));
        EXPECT_EQ(ecran.couleur("erreur"), couleurs::rouge);
        EXPECT_EQ(ecran.montant(QStringLiteral("especes"))->text(), QString::fromUtf8(c.especes));
        EXPECT_EQ(choixClient(ecran)->currentText(), QStringLiteral("Awa Traore"));
        // The button must come back after the refusal, so that the cashier can try again once the
        // cause is gone.
        EXPECT_TRUE(ecran.boutonValider()->isEnabled());
        // A refusal leaves no trace: neither an operation to send nor a stored sale.
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_TRUE(ecran.db().selectionner(ecran.db().ventesLocales()).empty());
    }
}

TEST(PaiementPage, uneReferenceDejaUtiliseePourLeMemeMoyenBloqueLaVente)
{
    struct Cas
    {
        const char *nom;
        const char *moyen;
        // Empty when the sale goes through.
        const char *erreur;
    };
    const Cas cas[] = {
        {"meme moyen", "orange", "La référence OM-778 a déjà été utilisée pour ce moyen de paiement."},
        {"autre moyen", "carte", ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        // A cancelled sale's payment counts as well.
        ecran.db().inserer(ecran.db().ventePaiementsLocaux(),
                           VentePaiementLocal({.uuid = QStringLiteral("vp-0"),
                                               .venteUuid = QStringLiteral("v-0"),
                                               .moyenCode = QStringLiteral("orange"),
                                               .montantMineur = 3000,
                                               .reference = QStringLiteral("OM-778")}));
        ecran.ouvrir();
        const QString moyen = QString::fromUtf8(c.moyen);
        ecran.taper(moyen, QStringLiteral("10000"));
        // Lower case with a leading blank, while the stored one is "OM-778": the comparison must
        // work on the cleaned form, or the duplicate would pass.
        ecran.taperReference(moyen, QStringLiteral(" om-778"));
        ecran.valider();

        // An empty expected error stands for a sale that goes through. The same reference on the
        // card is accepted, because references are compared within one means.
        const bool refusee = *c.erreur != 0;
        // The seeded payment has no row in the sales table, so the count starts from zero.
        EXPECT_EQ(ecran.db().selectionner(ecran.db().ventesLocales()).size(), refusee ? 0u : 1u);
        EXPECT_EQ(ventesEnvoyees(ecran).size(), refusee ? 0u : 1u);
        if (refusee) {
            EXPECT_EQ(ecran.texte("erreur"), QString::fromUtf8(c.erreur));
            EXPECT_TRUE(ecran.boutonValider()->isEnabled());
        } else {
            EXPECT_NE(dynamic_cast<TicketPage *>(ecran.sommet()), nullptr);
        }
    }
}

// Credit needs someone who owes the money. The amount alone covers the total but keeps the button
// off; choosing the client is enough to lift the message, without typing the amount again, and the
// stored sale carries that client.
TEST(PaiementPage, aCreditLaVenteAttendSonClientEtLePorte)
{
    EcranPaiement ecran;
    ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"));
    ecran.ouvrir();
    ecran.taper(QStringLiteral("credit"), QStringLiteral("10000"));
    EXPECT_EQ(ecran.texte("probleme"), QStringLiteral("Choisissez le client pour vendre à crédit."));
    EXPECT_FALSE(ecran.boutonValider()->isEnabled());

    ecran.choisirClient(QStringLiteral("Awa Traore"));
    EXPECT_EQ(ecran.texte("probleme"), QString());
    ecran.valider();

    const std::vector<VenteLocale> ventes = ecran.db().selectionner(ecran.db().ventesLocales());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].clientUuid(), QStringLiteral("c-1"));
    EXPECT_EQ(paiementsStockes(ecran.db()).at(0).moyenCode(), QStringLiteral("credit"));
}

TEST(PaiementPage, changerLeClientDuPanierRecalculeLeTotalMaisPasLEstimationDesPoints)
{
    EcranPaiement ecran;
    // One point for each 1 000 francs: the 10 000 of the basket give the 10 points expected below.
    ecran.db().inserer(ecran.db().parametresFideliteLocaux(),
                       ParametresFideliteLocauxCompanion::insert(
                           QStringLiteral("reglages"),
                           {.actif = true,
                            .modeGain = QStringLiteral("proportionnel"),
                            .montantParPointMineur = 1000}));
    // Both parts are needed for the special price: this setting turns price rules on, and the rule
    // below sells "p-1" at 8 000 to clients of the category "cat-vip".
    ecran.db().insererOuMettreAJour(ecran.db().parametresLocaux(),
                                    ParametresLocauxCompanion::insert(QStringLiteral("prix_regles_actif"),
                                                                      QStringLiteral("true")));
    ecran.db().inserer(ecran.db().reglesPrixLocales(),
                       ReglesPrixLocalesCompanion::insert(QStringLiteral("r-1"), QStringLiteral("p-1"), 8000,
                                                          {.categorieUuid = QStringLiteral("cat-vip")}));
    ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"));
    ecran.client(QStringLiteral("c-vip"), QStringLiteral("Kone SARL"),
                 {.categorieTarifaireUuid = QStringLiteral("cat-vip")});
    ecran.ouvrir();
    // Points belong to a client, so nothing is estimated while none is chosen.
    EXPECT_EQ(ecran.texte("estimationFidelite"), QString());

    ecran.choisirClient(QStringLiteral("Awa Traore"));
    const QString estimation = QStringLiteral("Cette vente rapporte environ 10 points de fidélité.");
    EXPECT_EQ(ecran.texte("estimationFidelite"), estimation);
    EXPECT_EQ(ecran.couleur("estimationFidelite"), couleurs::vert);
    // The choice is written to the basket's state at once, without waiting for the validation.
    EXPECT_EQ(ecran.db().lireEtat(QStringLiteral("panier_client_uuid")), QStringLiteral("c-1"));

    // Typed while 10 000 is still due, so that the drop to 8 000 leaves the card with 2 000 too
    // much.
    ecran.taper(QStringLiteral("carte"), QStringLiteral("10000"));
    ecran.choisirClient(QStringLiteral("Kone SARL"));
    EXPECT_EQ(ecran.texte("totalDu"), fcfa("8 000"));
    // The estimate stays at the 10 points of the opening total; 8 000 would have given 8.
    EXPECT_EQ(ecran.texte("estimationFidelite"), estimation);
    EXPECT_EQ(ecran.db().lireEtat(QStringLiteral("panier_client_uuid")), QStringLiteral("c-vip"));
    // The card typed for the old total is now too much.
    EXPECT_EQ(ecran.texte("probleme"), QStringLiteral("Ce moyen ne peut pas dépasser le reste à payer."));
    EXPECT_FALSE(ecran.boutonValider()->isEnabled());

    ecran.choisirClient(QStringLiteral("Aucun"));
    // Choosing "Aucun" empties the stored client, which also removes the special price and the
    // estimate.
    EXPECT_EQ(ecran.db().lireEtat(QStringLiteral("panier_client_uuid")), QString());
    EXPECT_EQ(ecran.texte("estimationFidelite"), QString());
    EXPECT_EQ(ecran.texte("totalDu"), dixMille);
}

TEST(PaiementPage, scannerUneCarteDeFideliteChoisitSonClient)
{
    struct Cas
    {
        const char *nom;
        const char *code;
        const char *client;
        // Empty for no bar.
        const char *barre;
    };
    // The known card is typed in lower case while the client's code is stored in capitals, so the
    // lookup must ignore case. The unknown one leaves the choice at "Aucun" and is named in an
    // error bar.
    const Cas cas[] = {
        {"carte connue", "awa-0042", "Awa Traore", ""},
        {"carte inconnue", "XX-9", "Aucun", "Carte inconnue : XX-9"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaiement ecran;
        ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"), {.codeClient = QStringLiteral("AWA-0042")});
        ecran.ouvrir();
        QTest::mouseClick(ecran.formulaire()->findChild<QToolButton *>(QStringLiteral("scannerClient")),
                          Qt::LeftButton);
        auto *scanner = dynamic_cast<ScannerPage *>(ecran.sommet());
        ASSERT_NE(scanner, nullptr);
        QLineEdit *champ = scanner->findChild<QLineEdit *>();
        QTest::keyClicks(champ, QString::fromUtf8(c.code));
        QTest::keyClick(champ, Qt::Key_Return);
        // The form reads as null while the scanner covers the payment, so this waits for the
        // scanner to close, which Enter does for a known and an unknown card alike.
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaire() != nullptr; }));

        EXPECT_EQ(choixClient(ecran)->currentText(), QString::fromUtf8(c.client));
        QLabel *barre = ecran.snack();
        EXPECT_EQ(barre ? barre->text() : QString(), QString::fromUtf8(c.barre));
        if (barre) {
            EXPECT_EQ(barre->property("role").toString(), QStringLiteral("erreur"));
        }
    }
}

// With an order's uuid, the page sells that order and leaves the till's basket alone. The basket
// keeps its 10 000 line and its client throughout, so a mix-up would show in the total, in the
// client or in the rows left at the end.
TEST(PaiementPage, uneCommandeDuRestaurantSePaieParSonUuidSansToucherAuPanier)
{
    EcranPaiement ecran;
    ecran.accorder({droits::resto_caisse_operation});
    ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"));
    ecran.client(QStringLiteral("c-2"), QStringLiteral("Boutique Yao"));
    ecran.db().ecrireEtat(QStringLiteral("panier_client_uuid"), QStringLiteral("c-1"));
    ecran.db().inserer(ecran.db().produitsLocaux(),
                       ProduitsLocauxCompanion::insert(QStringLiteral("p-2"), QStringLiteral("Poulet braise"),
                                                       {.prixVenteMineur = 700, .gestionStock = false}));
    // Marked as occupied so that the end of the test can see the payment free it.
    ecran.db().inserer(ecran.db().tablesRestoLocales(),
                       TablesRestoLocalesCompanion::insert(QStringLiteral("t-1"), QStringLiteral("1"),
                                                           {.statut = QStringLiteral("occupee")}));
    ecran.db().inserer(ecran.db().commandesRestoLocales(),
                       CommandesRestoLocalesCompanion::insert(QStringLiteral("cmd-1"),
                                                              {.tableUuid = QStringLiteral("t-1")}));
    // Two at 700, hence the line total of 1400 that the page must show as due instead of the
    // basket's 10 000.
    ecran.db().inserer(ecran.db().commandeRestoLignesLocales(),
                       CommandeRestoLignesLocalesCompanion::insert(QStringLiteral("cl-1"), QStringLiteral("cmd-1"),
                                                                   QStringLiteral("p-2"), 2, 700, 1400));
    ecran.ouvrir(QStringLiteral("cmd-1"));
    EXPECT_EQ(ecran.texte("totalDu"), fcfa("1 400"));
    // The basket's client is not the order's.
    EXPECT_EQ(choixClient(ecran)->currentText(), QStringLiteral("Aucun"));

    ecran.choisirClient(QStringLiteral("Boutique Yao"));
    // For an order the chosen client goes to the sale only; the basket's stored client must still
    // be "c-1".
    EXPECT_EQ(ecran.db().lireEtat(QStringLiteral("panier_client_uuid")), QStringLiteral("c-1"));
    ecran.taper(QStringLiteral("especes"), QStringLiteral("2000"));
    // 2 000 in cash for 1 400 due: the last row shows the change.
    EXPECT_EQ(ecran.resume().back().valeur, fcfa("600"));
    ecran.valider();

    EXPECT_NE(dynamic_cast<TicketPage *>(ecran.sommet()), nullptr);
    const std::vector<VenteLocale> ventes = ecran.db().selectionner(ecran.db().ventesLocales());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].totalMineur(), 1400);
    EXPECT_EQ(ventes[0].clientUuid(), QStringLiteral("c-2"));
    // The sale also settles the order and frees its table.
    EXPECT_EQ(ecran.db().selectionner(ecran.db().commandesRestoLocales()).at(0).statut(), QStringLiteral("payee"));
    EXPECT_EQ(ecran.db().selectionner(ecran.db().tablesRestoLocales()).at(0).statut(), QStringLiteral("libre"));
    EXPECT_EQ(ecran.db().selectionner(ecran.db().panierLignesLocales()).size(), 1u);
    // The operation names the order, which ties the sale sent to the order it pays.
    EXPECT_EQ(ecran.payload(ventesEnvoyees(ecran).at(0))["commande_uuid"], "cmd-1");
}

TEST(PaiementPage, laDeviseDAffichageDonneLEquivalentSansDevenirLaDeviseEncaissee)
{
    EcranPaiement ecran;
    AppDatabase &db = ecran.db();
    db.mettreAJour(db.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("XOF")},
                   db.societesLocales().code().egal(QStringLiteral("SOC")));
    // The rate is the number of francs for one euro: 10 000 / 655.957 is about 15.245, shown as
    // 15,24 with the euro's two decimals.
    for (const auto &[code, symbole, decimales, taux] :
         {std::tuple{"XOF", "FCFA", 0, 1.0}, {"EUR", "€", 2, 655.957}})
        db.inserer(db.devisesLocales(), DevisesLocalesCompanion{.codeIso = QString::fromUtf8(code),
                                                                .symbole = QString::fromUtf8(symbole),
                                                                .libelle = QString::fromUtf8(code),
                                                                .decimales = decimales,
                                                                .tauxConversion = taux,
                                                                .actif = true});
    // The display currency is a setting of the device, not of the company, and must be there
    // before the page opens.
    ecran.banc.appareil.store.valeurs[QStringLiteral("devise_affichage")] = QStringLiteral("EUR");
    ecran.ouvrir();
    auto *equivalent = ecran.formulaire()->findChild<QLabel *>(QStringLiteral("equivalentDevise"));
    // The equivalent may come after the form, so it is awaited rather than read at once.
    EXPECT_TRUE(BancSession::attendreQue([&] { return !equivalent->isHidden(); }));
    EXPECT_EQ(equivalent->text(), QStringLiteral("≈ 15,24\u202F€"));

    ecran.taper(QStringLiteral("especes"), QStringLiteral("10000"));
    ecran.valider();
    // The amounts were typed in francs: the euro is only what the user reads.
    const std::vector<VenteLocale> ventes = db.selectionner(db.ventesLocales());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].deviseEncaisseeCode(), QStringLiteral("XOF"));
    // The rate stored is that of the franc against itself, not the euro's 655.957.
    EXPECT_EQ(ventes[0].tauxDevise(), 1.0);
}

// A failure during the loading must end in a message. The company's currency declares 40 decimals,
// beyond the accepted 0 to 18, which makes the loading fail before any form exists.
TEST(PaiementPage, unChargementEnEchecMontreSonErreurAuLieuDeTourner)
{
    EcranPaiement ecran;
    AppDatabase &db = ecran.db();
    db.mettreAJour(db.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("XBT")},
                   db.societesLocales().code().egal(QStringLiteral("SOC")));
    db.inserer(db.devisesLocales(), DevisesLocalesCompanion{.codeIso = QStringLiteral("XBT"),
                                                            .symbole = QStringLiteral("B"),
                                                            .libelle = QStringLiteral("XBT"),
                                                            .decimales = 40,
                                                            .tauxConversion = 1.0,
                                                            .actif = true});
    // Opened by hand, since ouvrir() expects a form and this page never gets one.
    ecran.afficher(new QWidget);
    auto *page = new PaiementPage(ecran.banc.controleur());
    NavigationGlobale::empiler(page);
    ASSERT_TRUE(
        BancSession::attendreQue([&] { return page->findChild<QWidget *>(QStringLiteral("echecChargement")); }));

    auto *echec = page->findChild<QLabel *>(QStringLiteral("echec"));
    ASSERT_NE(echec, nullptr);
    EXPECT_EQ(echec->text(),
              QStringLiteral("La devise XBT déclare 40 décimales\u00A0; une devise en compte de 0 à 18."));
    echec->ensurePolished();
    EXPECT_EQ(echec->palette().color(QPalette::WindowText).rgba(), couleurs::rouge);
    // The spinner may outlive the arrival of the error for a moment, so its removal is awaited.
    ASSERT_TRUE(attendreQue([&] { return page->findChild<QWidget *>(QStringLiteral("chargement")) == nullptr; },
                            "l'attente retirée"));
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("chargement")), nullptr);
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("formulaire")), nullptr);
}

} // namespace
