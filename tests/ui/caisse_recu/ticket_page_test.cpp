/*
 * Drives a sale's ticket page through its widgets and checks what it shows, prints, shares,
 * cancels and certifies. Each test builds an EcranTicket bench, records a sale in it, opens the
 * page, then reads labels, buttons, snack messages and stored rows back through the bench. State
 * written before opening tests the first display; state changed after opening tests that the page
 * follows without being reopened. Tables of cases build a fresh bench per row, so nothing carries
 * over from one to the next. The last tests put a certifying test server behind the bench and
 * follow requests through push, answer and pull.
 */
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/caisse_recu/ecran_ticket.h"

#include "tests/ui/documents/capteur_url.h"
#include "data/app_database.h"
#include "ui/caisse/ticket_page.h"
#include "ui/commun/dialogue_partage.h"
#include "documents/fichier_prive.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "tests/support/outils_pdf.h"
#include "tests/serveur/certifications_fne_essai.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Rangees = std::vector<std::pair<QString, QString>>;

// The colours are compared as text with what the page's labels carry, so they must match its
// spelling of each colour and not just the shade. Green marks an offered line or a server
// confirmation, red a refusal or a cancellation, navy a sale still waiting to be sent.
const QString vert = QStringLiteral("#198754");
const QString rouge = QStringLiteral("#dc3545");
const QString marine = QStringLiteral("#1e3c72");

// The rows of the lines, then of the totals, as the sale of the bench shows them.
Rangees rangeesAttendues(bool remise, bool monnaie)
{
    // Amounts use U+202F, the narrow no-break space, both between thousands and before FCFA. An
    // ordinary space typed here would look the same and fail the comparison.
    Rangees rangees = {{QStringLiteral("2 x Riz parfume 5 kg"), QStringLiteral("7\u202F000\u202FFCFA")},
                       {QStringLiteral("1,5 x Huile de palme 1 L"), QStringLiteral("1\u202F800\u202FFCFA")},
                       {QStringLiteral("1 x Savon (offert)"), QStringLiteral("OFFERT")}};
    if (remise)
        rangees.emplace_back(QStringLiteral("Remise"), QStringLiteral("-500\u202FFCFA"));
    // The total stays at 8 300 with or without the discount row, so it is the sale's own figure
    // and not a sum of the rows shown. With the discount the rows do add up: 7 000 + 1 800 - 500 =
    // 8 300, and the payments agree, 5 000 + 3 500 - 200 of change = 8 300.
    rangees.emplace_back(QStringLiteral("Total"), QStringLiteral("8\u202F300\u202FFCFA"));
    rangees.emplace_back(QStringLiteral("dont TVA"), QStringLiteral("1\u202F266\u202FFCFA"));
    rangees.emplace_back(QStringLiteral("Espèces"), QStringLiteral("5\u202F000\u202FFCFA"));
    rangees.emplace_back(QStringLiteral("Carte bancaire"), QStringLiteral("3\u202F500\u202FFCFA"));
    if (monnaie)
        rangees.emplace_back(QStringLiteral("Monnaie rendue"), QStringLiteral("200\u202FFCFA"));
    return rangees;
}

// Gives the print preview once it has appeared under the bench's window. The result of the wait is
// dropped because the second lookup already tells: it returns null when no preview came, so
// callers must check the pointer before using it.
QPrintPreviewDialog *apercu(EcranTicket &ecran)
{
    BancSession::attendreQue([&] { return ecran.fenetre.findChild<QPrintPreviewDialog *>() != nullptr; });
    return ecran.fenetre.findChild<QPrintPreviewDialog *>();
}

TEST(TicketPage, MontreLeRecuDeLaVente)
{
    struct Cas
    {
        const char *nom;
        qint64 remise;
        qint64 monnaie;
    };
    // The two rows switch both optional amounts together. A zero must remove its row from the
    // ticket altogether, not show it as 0 FCFA.
    const Cas cas[] = {
        {"remise et monnaie rendue", 500, 200},
        {"ni remise ni monnaie", 0, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTicket ecran;
        ecran.vente({.remiseMineur = c.remise, .monnaieRendueMineur = c.monnaie});
        TicketPage *page = ecran.ouvrir();
        EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Ticket"));
        EXPECT_EQ(ecran.texte("nomIdentite"), QStringLiteral("Boutique Awa"));
        EXPECT_EQ(ecran.texte("numero"), QStringLiteral("MAG1-AB12-260329-0001"));
        EXPECT_EQ(ecran.texte("dateHeure"), QStringLiteral("29/03/2026 10:00"));
        // The list is compared whole, so the order of the rows counts as much as their texts:
        // lines, discount, total, tax, payments, change.
        EXPECT_EQ(ecran.rangees(), rangeesAttendues(c.remise > 0, c.monnaie > 0));
        EXPECT_EQ(ecran.texte("auteur"), QStringLiteral("Édité par : Awa Kone"));
        EXPECT_TRUE(ecran.texte("piedTicket").isEmpty());

        // The offered line's OFFERT in green bold, the other amounts plain.
        for (QWidget *rangee : page->findChildren<QWidget *>(QStringLiteral("rangee"))) {
            auto *valeur = rangee->findChild<QLabel *>(QStringLiteral("valeur"));
            SCOPED_TRACE(valeur->text().toStdString());
            // Comparing two booleans checks both directions at once: the OFFERT label must have
            // the green, and a label with another text must not have it.
            EXPECT_EQ(valeur->styleSheet().contains(vert), valeur->text() == QStringLiteral("OFFERT"));
        }
        // The receipt printed is the one shown.
        ASSERT_TRUE(page->recu().has_value());
        EXPECT_EQ(page->recu()->numero, QStringLiteral("MAG1-AB12-260329-0001"));
        // Change that was not given is an absent value in the receipt, not a zero, and the
        // discount is likewise an empty list. With 500 and 200 the receipt holds a change value
        // and one reduction; with 0 and 0 it holds neither.
        EXPECT_EQ(page->recu()->monnaieRendue.has_value(), c.monnaie > 0);
        EXPECT_EQ(page->recu()->reductions.size(), c.remise > 0 ? 1u : 0u);
    }
}

TEST(TicketPage, LePiedDuTicketEtLeVendeurSuiventLIdentite)
{
    EcranTicket ecran;
    // The footer belongs to the local company row, not to the sale, so it has to be written before
    // the page is opened. The constant condition picks out no particular company, which suits a
    // bench that works with one.
    ecran.db().mettreAJour(ecran.db().societesLocales(),
                           SocietesLocalesCompanion{.piedTicket = QStringLiteral("A bientot chez Awa")},
                           Condition{QStringLiteral("1"), {}});
    ecran.vente({.vendeur = std::nullopt});
    TicketPage *page = ecran.ouvrir();
    EXPECT_EQ(ecran.texte("piedTicket"), QStringLiteral("A bientot chez Awa"));
    // A sale without a seller names none, whoever is signed in.
    EXPECT_TRUE(ecran.texte("auteur").isEmpty());
    // The plain text version of the receipt ends with the footer followed by a line break, so the
    // shared text carries the same closing words as the screen.
    EXPECT_TRUE(page->recu()->enTexte().endsWith(QStringLiteral("A bientot chez Awa\n")));
    // The store of the sale gives its coordinates.
    QStringList coordonnees;
    // The address lines share one object name, so they are gathered as a list. The comparison
    // below also fixes their order: district, street, then telephone.
    for (QLabel *ligne : page->findChildren<QLabel *>(QStringLiteral("coordonnee")))
        coordonnees << ligne->text();
    EXPECT_EQ(coordonnees, QStringList({QStringLiteral("Cocody Riviera"), QStringLiteral("Rue des Jardins"),
                                        QStringLiteral("Tél : 0102030405")}));
}

TEST(TicketPage, UnChargementImpossibleMontreSonErreur)
{
    EcranTicket ecran;
    ecran.vente();
    // A sale does exist in the bench, but under another identifier. The failure therefore comes
    // from the unknown identifier and not from an empty database.
    TicketPage *page = ecran.ouvrir(QStringLiteral("v-inconnue"));
    // The fixed beginning of the message is compared and the cause that follows it is left free.
    // The full text is printed when the check fails.
    EXPECT_TRUE(ecran.texte("messageEchec").startsWith(QStringLiteral("Impossible d'afficher ce ticket : ")))
        << ecran.texte("messageEchec").toStdString();
    // IndicateurProgression has no meta-object of its own: findChildren would match any widget.
    for (QWidget *enfant : page->findChildren<QWidget *>()) {
        if (dynamic_cast<IndicateurProgression *>(enfant)) {
            EXPECT_FALSE(enfant->isVisible());
        }
    }
    // Qt's isVisible is true only if the ancestors are shown too, so this proves that the error
    // can really be seen, beyond the label existing. The assertion matters because the page has no
    // receipt in this state, and therefore no print button either.
    ASSERT_TRUE(page->findChild<QLabel *>(QStringLiteral("messageEchec"))->isVisible());
    EXPECT_FALSE(page->recu().has_value());
    EXPECT_EQ(ecran.bouton("imprimer"), nullptr);
}

TEST(TicketPage, PasDeFlecheRetourEtNouvelleVenteFermeLeTicket)
{
    EcranTicket ecran;
    ecran.vente();
    TicketPage *page = ecran.ouvrir();
    // The back button still exists in the page's frame and is merely hidden, which is why its
    // visibility is tested and not its absence.
    EXPECT_FALSE(page->page()->boutonRetour()->isVisible());
    EcranReferentiels::cliquer(ecran.bouton("nouvelleVente"));
    // An open ticket sits at depth 2, above the till. Depth 1 with the till on top shows that the
    // ticket was removed, and that no second till was pushed over it.
    EXPECT_EQ(ecran.navigateur->profondeur(), 1);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("caisse"));
}

TEST(TicketPage, LaLigneDeSynchroSuitLOperationDeLaVente)
{
    struct Cas
    {
        const char *nom;
        // An empty state means that the sale's operation is deleted from the outbox, which differs
        // from an operation that exists and is still waiting.
        std::optional<QString> etat;
        std::optional<QString> message;
        QString texte;
        QString couleur;
    };
    const QString attente = QStringLiteral("Enregistrée sur cet appareil - envoi en attente");
    // Pending, to be retried and missing operations share one text and colour: without an answer
    // from the server, the page claims no more than the local record. A refusal without a message
    // keeps its prefix and ends after the colon.
    const Cas cas[] = {
        {"en attente", QStringLiteral("en_attente"), std::nullopt, attente, marine},
        {"a reessayer", QStringLiteral("a_reessayer"), std::nullopt, attente, marine},
        {"confirmee", QStringLiteral("confirme"), std::nullopt, QStringLiteral("Enregistrée sur le serveur"), vert},
        {"refusee", QStringLiteral("rejete"), QStringLiteral("Stock insuffisant"),
         QStringLiteral("Refusée par le serveur : Stock insuffisant"), rouge},
        {"refusee sans message", QStringLiteral("rejete"), std::nullopt, QStringLiteral("Refusée par le serveur : "),
         rouge},
        {"operation disparue", std::nullopt, std::nullopt, attente, marine},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTicket ecran;
        ecran.vente();
        // The state is set before the page opens, so these cases cover the first reading. The next
        // test covers changes made while the page is displayed.
        if (c.etat)
            ecran.changerEtat(QStringLiteral("op-vente-1"), *c.etat, c.message);
        else
            ecran.db().supprimerTout(ecran.db().outboxOps());
        ecran.ouvrir();
        EXPECT_EQ(ecran.texte("texteSynchro"), c.texte);
        EXPECT_EQ(ecran.couleur("texteSynchro"), c.couleur);
    }
}

TEST(TicketPage, LaLigneDeSynchroChangeSeuleQuandLeServeurRepond)
{
    EcranTicket ecran;
    ecran.vente();
    // The second sale needs its own identifier, number and operation identifier. The operation
    // identifier is what lets the refusal below be addressed to this sale and not to the one
    // displayed.
    ecran.vente({.uuid = QStringLiteral("v-2"), .numero = QStringLiteral("MAG1-AB12-260329-0002"),
                 .opUuid = QStringLiteral("op-vente-2")});
    ecran.ouvrir();
    EXPECT_EQ(ecran.texte("texteSynchro"), QStringLiteral("Enregistrée sur cet appareil - envoi en attente"));
    // Another sale's answer is not this one's.
    ecran.changerEtat(QStringLiteral("op-vente-2"), QStringLiteral("rejete"), QStringLiteral("Refus"));
    EXPECT_EQ(ecran.texte("texteSynchro"), QStringLiteral("Enregistrée sur cet appareil - envoi en attente"));
    // The first sale's operation is now sent and confirmed. The open page has to pick up the
    // answer by itself, since it is not reopened between the checks.
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.texte("texteSynchro"), QStringLiteral("Enregistrée sur le serveur"));
    EXPECT_EQ(ecran.couleur("texteSynchro"), vert);
    // A later cancellation queues its own operation: the line stays on the sale's.
    ecran.operation(QStringLiteral("op-annulation"), QStringLiteral("en_attente"));
    // The newer operation is pending, so a page that followed the latest operation would go back
    // to the waiting text here.
    EXPECT_EQ(ecran.texte("texteSynchro"), QStringLiteral("Enregistrée sur le serveur"));
}

// The cancel button needs two things at once: the right to cancel and a sale that is still valid.
// The cases remove one at a time, so each condition is shown to be enough on its own to take the
// button away.
TEST(TicketPage, LAnnulationSuitLeDroitEtLeStatut)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QString statut;
        std::optional<QString> motif;
        bool bouton;
        // An empty text means that no cancellation banner is expected. Without a reason the banner
        // stops after its title, with no trailing colon.
        QString annulee;
    };
    const QStringList annuler = {droits::vente_create, droits::ventes_annuler};
    const Cas cas[] = {
        {"valide avec le droit", annuler, QStringLiteral("valide"), std::nullopt, true, QString()},
        {"valide sans le droit", {droits::vente_create}, QStringLiteral("valide"), std::nullopt, false,
         QString()},
        {"annulee avec motif", annuler, QStringLiteral("annulee"), QStringLiteral("Erreur de caisse"), false,
         QStringLiteral("VENTE ANNULÉE : Erreur de caisse")},
        {"annulee sans motif", annuler, QStringLiteral("annulee"), std::nullopt, false,
         QStringLiteral("VENTE ANNULÉE")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The rights are given to the bench's constructor, so they are in place before the page
        // decides which buttons to create.
        EcranTicket ecran(c.droits);
        ecran.vente({.statut = c.statut, .motif = c.motif});
        ecran.ouvrir();
        // A button that is not allowed is absent from the page, not disabled, so the check is on
        // the pointer.
        EXPECT_EQ(ecran.bouton("annulerVente") != nullptr, c.bouton);
        EXPECT_EQ(ecran.texte("texteAnnulee"), c.annulee);
        if (!c.annulee.isEmpty()) {
            EXPECT_EQ(ecran.couleur("texteAnnulee"), rouge);
        }
        // Print and share stay for every sale.
        EXPECT_NE(ecran.bouton("imprimer"), nullptr);
        EXPECT_NE(ecran.bouton("partager"), nullptr);
    }
}

TEST(TicketPage, AnnulerAvecUnMotifAnnuleLaVenteEtFermeLeTicket)
{
    EcranTicket ecran;
    ecran.vente();
    ecran.ouvrir();
    // The page's button and the dialog's confirm button share the name annulerVente. The first is
    // looked up through the bench and the second inside the dialog, and swapping the two lookups
    // would press the wrong one.
    EcranReferentiels::cliquer(ecran.bouton("annulerVente"));
    QDialog *dialogue = ecran.dialogue("annulationVente");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Annuler cette vente ?"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Le stock est restitué, la créance non encaissée supprimée et les points de fidélité "
                             "repris."));
    // Inside the dialog, the button named annuler is the one that gives up and reads Non. Pressing
    // it leaves the sale valid; annulerVente is the one that cancels the sale.
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("annuler"))->text(), QStringLiteral("Non"));
    // The spaces around the reason are deliberate: the stored reason checked below must come back
    // without them.
    EcranReferentiels::saisir(dialogue, "motif", QStringLiteral("  Erreur de caisse  "));
    EcranReferentiels::presser(dialogue, "annulerVente");

    const VenteLocale vente = ecran.lireVente();
    EXPECT_EQ(vente.statut(), QStringLiteral("annulee"));
    EXPECT_EQ(vente.motifAnnulation(), QStringLiteral("Erreur de caisse"));
    // The cancellation has to be the last operation queued, after the one for the sale itself, so
    // that the server will learn of it too.
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("vente.annuler"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vente annulée."));
    EXPECT_FALSE(ecran.snackRouge());
    EXPECT_EQ(ecran.navigateur->profondeur(), 1);

    // Opened again, the sale shows as cancelled, with no cancel button.
    ecran.ouvrir();
    EXPECT_EQ(ecran.texte("texteAnnulee"), QStringLiteral("VENTE ANNULÉE : Erreur de caisse"));
    EXPECT_EQ(ecran.bouton("annulerVente"), nullptr);
}

TEST(TicketPage, RepondreNonNeChangeRienEtNeDitRien)
{
    for (const char *fermeture : {"annuler", "echap"}) {
        SCOPED_TRACE(fermeture);
        EcranTicket ecran;
        ecran.vente();
        ecran.ouvrir();
        // The count is taken before the dialog opens, so an operation queued by merely opening it
        // would be noticed as well.
        const size_t operations = ecran.operations().size();
        EcranReferentiels::cliquer(ecran.bouton("annulerVente"));
        QDialog *dialogue = ecran.dialogue("annulationVente");
        ASSERT_NE(dialogue, nullptr);
        EcranReferentiels::saisir(dialogue, "motif", QStringLiteral("Erreur"));
        // QLatin1String compares the characters. A bare == between two const char pointers would
        // compare addresses, whose equality for identical literals is not guaranteed.
        if (QLatin1String(fermeture) == QLatin1String("echap"))
            dialogue->reject();
        else
            EcranReferentiels::presser(dialogue, "annuler");
        BancSession::attendreQue([&] { return !dialogue->isVisible(); });
        // An absence cannot be proved by one immediate look, because a late effect would be
        // missed. The condition is watched for a while, then the checks below state the final
        // figures, including depth 2 for the ticket still open.
        EXPECT_TRUE(nArrivePas([&] { return ecran.operations().size() != operations || ecran.snack() != nullptr; },
                               "une annulation ou un message"));
        EXPECT_EQ(ecran.lireVente().statut(), QStringLiteral("valide"));
        EXPECT_EQ(ecran.operations().size(), operations);
        EXPECT_EQ(ecran.snack(), nullptr);
        EXPECT_EQ(ecran.navigateur->profondeur(), 2);
    }
}

TEST(TicketPage, UneAnnulationRefuseeDitPourquoiEtLeTicketReste)
{
    struct Cas
    {
        const char *nom;
        // What changed while the dialog was open.
        std::function<void(EcranTicket &)> entreTemps;
        QString message;
    };
    const Cas cas[] = {
        {"annulee depuis un autre ecran",
         [](EcranTicket &ecran) {
             // The status is written straight into the sale's row, as another screen's
             // cancellation would leave it, without queuing an operation from this page.
             ecran.db().mettreAJour(ecran.db().ventesLocales(),
                                    VentesLocalesCompanion{.statut = QStringLiteral("annulee")},
                                    ecran.db().ventesLocales().uuid().egal(QStringLiteral("v-1")));
         },
         QStringLiteral("Cette vente est déjà annulée.")},
        {"droit retire",
         [](EcranTicket &ecran) {
             // Removing the local right after the button was shown proves that the right is
             // checked again on confirmation, and not just when the page builds its buttons.
             ecran.db().supprimer(ecran.db().droitsLocaux(),
                                  ecran.db().droitsLocaux().permission().egal(droits::ventes_annuler));
         },
         QStringLiteral("Vous n'avez pas le droit d'annuler une vente.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTicket ecran;
        ecran.vente();
        ecran.ouvrir();
        EcranReferentiels::cliquer(ecran.bouton("annulerVente"));
        QDialog *dialogue = ecran.dialogue("annulationVente");
        ASSERT_NE(dialogue, nullptr);
        // The order is the point of this test: the dialog must already be open. Applied before
        // opening the ticket, either change would remove the button that the test has to click.
        c.entreTemps(ecran);
        // Counted after the change, so a difference later can come from the confirmation alone. A
        // refused cancellation must queue nothing.
        const size_t operations = ecran.operations().size();
        EcranReferentiels::presser(dialogue, "annulerVente");
        EXPECT_TRUE(ecran.snackRouge());
        EXPECT_EQ(ecran.texteSnack(), c.message);
        EXPECT_EQ(ecran.operations().size(), operations);
        EXPECT_EQ(ecran.navigateur->profondeur(), 2);
        EXPECT_NE(ecran.ticket(), nullptr);
    }
}

TEST(TicketPage, ImprimerOuvreLApercuAuFormatDuReglage)
{
    struct Cas
    {
        const char *nom;
        // Settings are stored as JSON text, so a width of 58 is written with its quotes, as a
        // string, whereas the number of copies is a bare number.
        std::optional<QString> largeur;
        std::optional<QString> copies;
        std::optional<QString> catalogue;
        qreal largeurMm;
        int pages;
    };
    // A setting wins when present, then the catalogue's default applies, then 80 mm and one copy.
    // The unquoted 58 is a JSON number and not a string, so it is ignored and the width stays at
    // 80. Each receipt fits on one page, so the page count equals the copies: 3 copies give 3
    // pages.
    const Cas cas[] = {
        {"sans reglage ni catalogue", std::nullopt, std::nullopt, std::nullopt, 80, 1},
        {"58 mm en trois copies", QStringLiteral("\"58\""), QStringLiteral("3"), std::nullopt, 58, 3},
        {"A4 en deux copies", QStringLiteral("\"A4\""), QStringLiteral("2"), std::nullopt, 210, 2},
        {"un nombre n'est pas une largeur", QStringLiteral("58"), std::nullopt, std::nullopt, 80, 1},
        {"valeurs du catalogue", std::nullopt, std::nullopt,
         QStringLiteral(R"({"ticket_largeur_mm": {"defaut": "58"}, "ticket_copies": {"defaut": 2}})"), 58, 2},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTicket ecran;
        ecran.vente();
        if (c.largeur)
            ecran.parametre(QStringLiteral("ticket_largeur_mm"), *c.largeur);
        if (c.copies)
            ecran.parametre(QStringLiteral("ticket_copies"), *c.copies);
        if (c.catalogue)
            ecran.db().ecrireEtat(QStringLiteral("parametres_catalogue"), *c.catalogue);
        ecran.ouvrir();
        EcranReferentiels::cliquer(ecran.bouton("imprimer"));
        // The dialog is destroyed after it closes. QPointer turns null at that moment, where a
        // plain pointer would be left dangling and could not be used for the wait at the end.
        QPointer<QPrintPreviewDialog> dialogue = apercu(ecran);
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->printer()->docName(), QStringLiteral("Reçu MAG1-AB12-260329-0001"));
        // The full rectangle includes the margins, so this is the paper's width and not the
        // printable one. The half millimetre absorbs rounding between page units.
        EXPECT_NEAR(dialogue->printer()->pageLayout().fullRect(QPageLayout::Millimeter).width(), c.largeurMm, 0.5);
        auto *previsualisation = dialogue->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(previsualisation, nullptr);
        // The preview may lay out its pages after the dialog has appeared, so the count is waited
        // for and not read once.
        EXPECT_TRUE(BancSession::attendreQue([&] { return previsualisation->pageCount() == c.pages; }))
            << previsualisation->pageCount();
        dialogue->reject();
        // Waiting for the destruction keeps the dialog from outliving this case, and shows that a
        // closed preview does not stay attached to the window.
        ASSERT_TRUE(BancSession::attendreQue([&] { return dialogue.isNull(); }));
        EXPECT_EQ(ecran.snack(), nullptr);
    }
}

TEST(TicketPage, PartagerDonneLePdfSousUnNomNettoyeDansLeDossierPrive)
{
    EcranTicket ecran;
    // The slash, the space and the colon are not all usable in file names. Each becomes a hyphen
    // in the file's name, so MAG1/AB12 260329:0001 gives recu-MAG1-AB12-260329-0001.pdf, while the
    // title and the PDF's text keep the number as recorded.
    ecran.vente({.numero = QStringLiteral("MAG1/AB12 260329:0001")});
    TicketPage *page = ecran.ouvrir();
    EcranReferentiels::cliquer(ecran.bouton("partager"));
    BancSession::attendreQue([&] { return ecran.fenetre.findChild<DialoguePartage *>() != nullptr; });
    QPointer<DialoguePartage> partage = ecran.fenetre.findChild<DialoguePartage *>();
    ASSERT_NE(partage, nullptr);
    EXPECT_EQ(partage->windowTitle(), QStringLiteral("Reçu MAG1/AB12 260329:0001"));
    EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("nomFichier"))->text(),
              QStringLiteral("recu-MAG1-AB12-260329-0001.pdf"));
    EcranReferentiels::cliquer(partage->findChild<QPushButton *>(QStringLiteral("copierTexte")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->recu()->enTexte());

    // The capture has to exist before the click on open, so that the file's address is collected
    // in the test.
    CapteurUrl fichiers(QStringLiteral("file"));
    EcranReferentiels::cliquer(partage->findChild<QPushButton *>(QStringLiteral("ouvrir")));
    // An assertion and not a mere expectation, because front() on an empty list is undefined
    // behaviour.
    ASSERT_EQ(fichiers.recues().size(), 1);
    const QFileInfo fichier(fichiers.recues().front().toLocalFile());
    EXPECT_EQ(fichier.absolutePath(), QDir(dossierPrive()).absolutePath());
    EXPECT_EQ(fichier.fileName(), QStringLiteral("recu-MAG1-AB12-260329-0001.pdf"));
    QFile pdf(fichier.filePath());
    // The file is read from the disk, which proves that it was really written under the announced
    // name and not just named in the dialog.
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(outils_pdf::texte(pdf.readAll()).contains(QStringLiteral("Reçu MAG1/AB12 260329:0001")));

    partage->reject();
    ASSERT_TRUE(BancSession::attendreQue([&] { return partage.isNull(); }));
    EXPECT_EQ(ecran.snack(), nullptr);
}

TEST(TicketPage, UneImpressionImpossibleDitActionImpossibleEnRouge)
{
    for (const char *bouton : {"imprimer", "partager"}) {
        SCOPED_TRACE(bouton);
        EcranTicket ecran;
        ecran.vente();
        // More than a QR code holds: the server's token is taken as it comes.
        ecran.certification({.uuid = QStringLiteral("c-1"), .reference = QStringLiteral("FNE-1"),
                             .token = QString(5000, QLatin1Char('A'))});
        ecran.ouvrir();
        EcranReferentiels::cliquer(ecran.bouton(bouton));
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snack() != nullptr; }));
        EXPECT_TRUE(ecran.snackRouge());
        // The error text can be very long with such a token, so the output on failure is cut to
        // 120 characters.
        EXPECT_TRUE(ecran.texteSnack().startsWith(QStringLiteral("Action impossible : Code-barres impossible pour")))
            << ecran.texteSnack().left(120).toStdString();
        EXPECT_EQ(ecran.fenetre.findChild<QPrintPreviewDialog *>(), nullptr);
        EXPECT_EQ(ecran.fenetre.findChild<DialoguePartage *>(), nullptr);
        EXPECT_NE(ecran.ticket(), nullptr);
    }
}

TEST(TicketPage, LeRecuImprimePorteLaCertificationDeLaVente)
{
    EcranTicket ecran;
    ecran.vente();
    // The refused attempt comes first and the successful one a minute later. The receipt must take
    // its reference and token from the success, and ignore the error kept beside it.
    ecran.certification({.uuid = QStringLiteral("c-0"), .statut = QStringLiteral("erreur"),
                         .code = QStringLiteral("refus"), .creeLe = QStringLiteral("2026-03-29T10:01:00")});
    ecran.certification({.uuid = QStringLiteral("c-1"), .reference = QStringLiteral("FNE-2026-77"),
                         .token = QStringLiteral("jeton-77"), .creeLe = QStringLiteral("2026-03-29T10:02:00")});
    // Another sale's certification is not this one's.
    ecran.certification({.uuid = QStringLiteral("c-2"), .reference = QStringLiteral("FNE-AUTRE"),
                         .token = QStringLiteral("jeton-autre"), .venteUuid = QStringLiteral("v-9")});
    TicketPage *page = ecran.ouvrir();
    ASSERT_TRUE(page->recu().has_value());
    EXPECT_EQ(page->recu()->referenceFne, QStringLiteral("FNE-2026-77"));
    EXPECT_EQ(page->recu()->tokenFne, QStringLiteral("jeton-77"));
    // The PDF is decoded again, so this checks the code as a reader would see it. Comparing the
    // whole list also proves that the other sale's token was not printed.
    EXPECT_EQ(outils_pdf::decoderPdf(page->recu()->enPdf()), QStringList(QStringLiteral("QR-Code:jeton-77")));
}

TEST(TicketPage, LeBlocFneDitOuEnEstLaCertification)
{
    struct Cas
    {
        const char *nom;
        bool configuree;
        std::vector<EcranTicket::Certification> certifications;
        bool demandeEnAttente;
        // An empty state means that the whole block is expected to be hidden.
        QString etat;
        // An empty colour means that the colour is not checked for this case, not that the label
        // must have none.
        QString couleur;
        QString avoir;
    };
    // An existing certification or refusal is shown even without the settings, while an
    // uncertified sale is mentioned only once they are there. A refusal without a message falls
    // back on its code, unlike the synchronisation line, which leaves the text after the colon
    // empty. A credit note adds a second line and leaves the invoice's reference in place.
    const Cas cas[] = {
        {"ni reglage ni certification", false, {}, false, QString(), QString(), QString()},
        {"pas encore certifiee", true, {}, false, QStringLiteral("Cette vente n'est pas encore certifiée."), QString(),
         QString()},
        {"certifiee", false, {{.uuid = QStringLiteral("c-1"), .reference = QStringLiteral("FNE-9")}}, false,
         QStringLiteral("Certifiée : FNE-9"), QString(), QString()},
        {"certifiee avec avoir", false,
         {{.uuid = QStringLiteral("c-1"), .reference = QStringLiteral("FNE-9"), .creeLe = QStringLiteral("1")},
          {.uuid = QStringLiteral("c-2"), .invoiceType = QStringLiteral("refund"),
           .reference = QStringLiteral("AV-3"), .creeLe = QStringLiteral("2")}},
         false, QStringLiteral("Certifiée : FNE-9"), QString(), QStringLiteral("Avoir émis : AV-3")},
        {"demande en attente", true, {}, true,
         QStringLiteral("Demande envoyée : la certification est faite à la prochaine synchronisation (connexion "
                        "requise)."),
         QStringLiteral("#fd7e14"), QString()},
        {"refusee sans reglage", false,
         {{.uuid = QStringLiteral("c-1"), .statut = QStringLiteral("erreur"), .code = QStringLiteral("ncc_invalide"),
           .message = QStringLiteral("NCC inconnu")}},
         false, QStringLiteral("Dernière tentative refusée : NCC inconnu"), rouge, QString()},
        {"refusee sans message", true,
         {{.uuid = QStringLiteral("c-1"), .statut = QStringLiteral("erreur"), .code = QStringLiteral("ncc_invalide")}},
         false, QStringLiteral("Dernière tentative refusée : ncc_invalide"), rouge, QString()},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTicket ecran;
        ecran.vente();
        if (c.configuree)
            ecran.fneConfiguree();
        for (const auto &certification : c.certifications)
            ecran.certification(certification);
        // The request is tied to the sale by the vente_uuid in its payload, which must be the v-1
        // of the bench's default sale.
        if (c.demandeEnAttente)
            ecran.db().inserer(ecran.db().outboxOps(),
                               OutboxOpsCompanion::insert(QStringLiteral("op-fne"), QStringLiteral("fne.certifier"),
                                                          QStringLiteral(R"({"uuid":"d-1","vente_uuid":"v-1"})"),
                                                          QDateTime(QDate(2026, 3, 29), QTime(10, 5))));
        TicketPage *page = ecran.ouvrir();
        auto *bloc = page->findChild<QWidget *>(QStringLiteral("blocFne"));
        ASSERT_NE(bloc, nullptr);
        EXPECT_EQ(bloc->isVisible(), !c.etat.isEmpty());
        EXPECT_EQ(ecran.texte("etatFne"), c.etat);
        if (!c.couleur.isEmpty()) {
            EXPECT_EQ(ecran.couleur("etatFne"), c.couleur);
        }
        EXPECT_EQ(ecran.texte("avoirFne"), c.avoir);
        if (!c.etat.isEmpty()) {
            EXPECT_EQ(ecran.texte("titreFne"), QStringLiteral("Facture normalisée (FNE)"));
        }
        // The note goes with the certified state and no other, so the check fails both when it is
        // missing there and when it appears elsewhere.
        EXPECT_EQ(!ecran.texte("noteFne").isEmpty(), c.etat.startsWith(QStringLiteral("Certifiée")));
    }
}

TEST(TicketPage, LeBlocFneSuitLaDemandeEtLeResultatSansAction)
{
    EcranTicket ecran;
    ecran.vente();
    ecran.fneConfiguree();
    TicketPage *page = ecran.ouvrir();
    EXPECT_EQ(ecran.texte("etatFne"), QStringLiteral("Cette vente n'est pas encore certifiée."));
    ecran.db().inserer(ecran.db().outboxOps(),
                       OutboxOpsCompanion::insert(QStringLiteral("op-fne"), QStringLiteral("fne.certifier"),
                                                  QStringLiteral(R"({"uuid":"d-1","vente_uuid":"v-1"})"),
                                                  QDateTime(QDate(2026, 3, 29), QTime(10, 5))));
    EXPECT_TRUE(ecran.texte("etatFne").startsWith(QStringLiteral("Demande envoyée")));
    // The confirmation tells that the request was received, and the certification row brings the
    // result. The text is read after both, when the result must have replaced the waiting message
    // without the page being reopened.
    ecran.changerEtat(QStringLiteral("op-fne"), QStringLiteral("confirme"));
    ecran.certification({.uuid = QStringLiteral("c-1"), .reference = QStringLiteral("FNE-12")});
    EXPECT_EQ(ecran.texte("etatFne"), QStringLiteral("Certifiée : FNE-12"));
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("blocFne"))->isVisible());
}

// The block's buttons: their texts, none shown when empty.
QStringList boutonsFne(TicketPage *page)
{
    QStringList textes;
    auto *actions = page->findChild<QWidget *>(QStringLiteral("actionsFne"));
    if (!actions)
        return textes;
    // findChildren also returns hidden buttons, so an empty list means that the buttons do not
    // exist, not that they are out of sight.
    for (QPushButton *bouton : actions->findChildren<QPushButton *>())
        textes << bouton->text();
    return textes;
}

TEST(TicketPage, LesActionsFneSuiventLEtatLesReglagesEtLesDroits)
{
    using C = EcranTicket::Certification;
    // One certification of each kind: accepted, refused, and a credit note. The accepted one is
    // c-1, the identifier that the pending credit note request below refers to.
    const C certifiee{.uuid = QStringLiteral("c-1"), .reference = QStringLiteral("FNE-9"), .creeLe = QStringLiteral("1")};
    const C refusee{.uuid = QStringLiteral("e-1"), .statut = QStringLiteral("erreur"),
                    .message = QStringLiteral("NCC inconnu")};
    const C avoir{.uuid = QStringLiteral("a-1"), .invoiceType = QStringLiteral("refund"),
                  .reference = QStringLiteral("AV-3"), .creeLe = QStringLiteral("2")};
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool configuree;
        QString statut;
        std::vector<C> certifications;
        const char *attente;
        QStringList boutons;
    };
    const QStringList tous = {droits::vente_create, droits::ventes_annuler};
    // Certifying needs the settings, a valid sale and the right to sell. A credit note needs an
    // accepted certification and either the right to cancel or the accounting right, but not the
    // settings. A pending request removes the button in both situations, and an issued credit note
    // leaves nothing more to ask for.
    const Cas cas[] = {
        {"à certifier", tous, true, QStringLiteral("valide"), {}, nullptr, {QStringLiteral("Certifier (FNE)")}},
        {"vente annulée jamais certifiée", tous, true, QStringLiteral("annulee"), {}, nullptr, {}},
        {"refusée : réessayer", tous, true, QStringLiteral("valide"), {refusee}, nullptr,
         {QStringLiteral("Réessayer la certification")}},
        {"refusée sans réglage : pas de nouvel essai", tous, false, QStringLiteral("valide"), {refusee}, nullptr, {}},
        {"demande en attente", tous, true, QStringLiteral("valide"), {}, R"({"uuid":"d","vente_uuid":"v-1"})", {}},
        {"certifiée", tous, false, QStringLiteral("valide"), {certifiee}, nullptr, {QStringLiteral("Émettre un avoir")}},
        {"avoir en attente", tous, true, QStringLiteral("valide"), {certifiee},
         R"({"uuid":"d","certification_uuid":"c-1"})", {}},
        {"avoir émis", tous, true, QStringLiteral("valide"), {certifiee, avoir}, nullptr, {}},
        {"sans droit d'annuler", {droits::vente_create}, true, QStringLiteral("valide"), {certifiee}, nullptr, {}},
        {"sans droit de vendre", {droits::ventes_annuler}, true, QStringLiteral("valide"), {}, nullptr, {}},
        {"la comptabilité suffit", {droits::comptabilite_config}, true, QStringLiteral("valide"), {certifiee}, nullptr,
         {QStringLiteral("Émettre un avoir")}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTicket ecran(c.droits);
        ecran.vente({.statut = c.statut});
        if (c.configuree)
            ecran.fneConfiguree();
        for (const C &certification : c.certifications)
            ecran.certification(certification);
        // The operation's type follows from the case: with no certification the pending request is
        // for certifying, otherwise it is for a credit note. A new case combining a refusal with a
        // pending retry would get the wrong type here.
        if (c.attente)
            ecran.db().inserer(ecran.db().outboxOps(),
                               OutboxOpsCompanion::insert(QStringLiteral("op-fne"),
                                                          c.certifications.empty() ? QStringLiteral("fne.certifier")
                                                                                   : QStringLiteral("fne.avoir"),
                                                          QString::fromUtf8(c.attente),
                                                          QDateTime(QDate(2026, 3, 29), QTime(10, 5))));
        TicketPage *page = ecran.ouvrir();
        EXPECT_EQ(boutonsFne(page), c.boutons);
    }
}

// A ticket whose sale the server has, on a server that certifies; the
// company loaded and its reference lists just refreshed, so that a run is the
// push and the pull.
TicketPage *ouvrirAvecServeurFne(EcranTicket &ecran)
{
    // Both markers must be written before the first synchronisation, or that run would also load
    // the company and its reference lists.
    ecran.db().ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("1"));
    ecran.db().ecrireEtat(QStringLiteral("referentiels_le"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    ecran.vente();
    // The sale is sent before the page opens, so that later runs have just the certification
    // requests to push.
    ecran.confirmerEnvoi();
    ecran.fneConfiguree();
    return ecran.ouvrir();
}

// The whole way of a certification: the request queued by the button, the
// server's confirmation, the service's answer by a later pull.
TEST(TicketPage, CertifierPasseParLeServeurEtLeResultatRevientParLaSynchronisation)
{
    EcranTicket ecran;
    // Declared after the bench because it works on the bench's server; locals are destroyed in
    // reverse order, so the server outlives it.
    CertificationsFneEssai fne(ecran.banc.serveur);
    TicketPage *page = ouvrirAvecServeurFne(ecran);
    ASSERT_EQ(boutonsFne(page), QStringList{QStringLiteral("Certifier (FNE)")});

    EcranReferentiels::cliquer(page->findChild<QPushButton *>(QStringLiteral("certifierFne")));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Certification demandée."));
    // The last payload queued must name the displayed sale. The waiting text and the missing
    // button then prevent a second request while this one is pending.
    EXPECT_EQ(ecran.payloads().back()["vente_uuid"], "v-1");
    EXPECT_TRUE(ecran.texte("etatFne").startsWith(QStringLiteral("Demande envoyée")));
    EXPECT_TRUE(boutonsFne(page).isEmpty());

    // Confirmed, its result not pulled yet: still waiting, not offered again.
    ecran.confirmerEnvoi();
    EXPECT_EQ(fne.demandes(), 1);
    EXPECT_TRUE(ecran.texte("etatFne").startsWith(QStringLiteral("Demande envoyée")));
    EXPECT_TRUE(boutonsFne(page).isEmpty());

    // The service answers on the server's side first, and the page learns of it at the next run.
    // The reference is the given prefix with the request's number, so the first request yields
    // FNE-1.
    fne.certifier(QStringLiteral("FNE"));
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.texte("etatFne"), QStringLiteral("Certifiée : FNE-1"));
    ASSERT_EQ(boutonsFne(page), QStringList{QStringLiteral("Émettre un avoir")});

    EcranReferentiels::cliquer(page->findChild<QPushButton *>(QStringLiteral("avoirFneBouton")));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Avoir demandé."));
    // The credit note refers to the certification by its identifier, fne-1, and not by the sale or
    // by the displayed reference FNE-1, which differs in case.
    EXPECT_EQ(ecran.payloads().back()["certification_uuid"], "fne-1");
    ecran.confirmerEnvoi();
    // This is the second request received by the service, hence AV-2 below. The invoice's own
    // reference must remain FNE-1 beside it.
    fne.certifier(QStringLiteral("AV"));
    ecran.confirmerEnvoi();
    EXPECT_EQ(fne.demandes(), 2);
    EXPECT_EQ(ecran.texte("etatFne"), QStringLiteral("Certifiée : FNE-1"));
    EXPECT_EQ(ecran.texte("avoirFne"), QStringLiteral("Avoir émis : AV-2"));
    EXPECT_TRUE(boutonsFne(page).isEmpty());
}

TEST(TicketPage, UnRefusDuServiceRevientEtLaVentePeutEtreRepresentee)
{
    EcranTicket ecran;
    CertificationsFneEssai fne(ecran.banc.serveur);
    TicketPage *page = ouvrirAvecServeurFne(ecran);
    EcranReferentiels::cliquer(page->findChild<QPushButton *>(QStringLiteral("certifierFne")));
    ecran.confirmerEnvoi();
    // The refusal carries both a code and a message; the page shows the message, and the code
    // would serve only without one.
    fne.refuser(QStringLiteral("ncc_invalide"), QStringLiteral("NCC inconnu"));
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.texte("etatFne"), QStringLiteral("Dernière tentative refusée : NCC inconnu"));
    ASSERT_EQ(boutonsFne(page), QStringList{QStringLiteral("Réessayer la certification")});
    // The retry button keeps the name certifierFne although its text has changed. The second
    // request counted below proves that a refusal does not block a new attempt, and that the retry
    // reaches the server as a request of its own.
    EcranReferentiels::cliquer(page->findChild<QPushButton *>(QStringLiteral("certifierFne")));
    ecran.confirmerEnvoi();
    EXPECT_EQ(fne.demandes(), 2);
}

} // namespace
