/*
 * Drives the sale of properties through the widgets: the sales tab, the sale form, the page of one
 * sale, and the sell and rent buttons of a property's page. EcranVentes adds to the contract
 * screen a direct insert of sales and shortcuts for opening a sale and reading its status badge.
 * Tests about display and button rules insert rows in the state they need, while those that pay or
 * cancel create the sale through the service first. They then press buttons by object name and
 * compare labels, snack bar texts and queued payloads, waiting with attendreQue where the page
 * catches up after the action. The table-driven tests build a new screen for each case, so rights
 * and rows never mix.
 */
#include "tests/ui/biens/ecran_contrats.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/location_form_page.h"
#include "ui/biens/vente_bien_page.h"
#include "ui/biens/vente_form_page.h"
#include "ui/commun/ligne_compte.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Thousands separator of the displayed amounts, the narrow no-break space.
const QString espace = QString(QChar(0x202F));

// Turns "900 000", written with an ordinary space, into the text the pages show, currency
// included. Comparing with the plain literal would fail on the separator alone.
QString fcfa(const char *chiffres)
{
    return QString::fromUtf8(chiffres).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// The inherited constructors let a test pass its own list of rights or take the default one.
struct EcranVentes : EcranContrats
{
    using EcranContrats::EcranContrats;

    // Stores a sale without the service. The number is derived from the uuid, so "v1" becomes
    // "VB-V1". Paid amount and status are set separately and are not reconciled, which allows
    // pairs such as "solde" with nothing paid.
    void vente(const char *uuid, const char *bien, const char *client, qint64 prix, qint64 paye, const char *date,
               const char *statut)
    {
        db().inserer(db().ventesBiensLocales(),
                     VentesBiensLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QString::fromUtf8(bien), QString::fromUtf8(client), prix,
                         QString::fromUtf8(date),
                         {.numero = QStringLiteral("VB-") + QString::fromUtf8(uuid).toUpper(),
                          .montantPayeMineur = paye, .statut = QString::fromUtf8(statut)}));
    }
    // Stacks the page of a sale whether or not the uuid exists; the last cancellation checks rely
    // on this with an absent one.
    void ouvrirVente(const char *uuid) { empiler(new VenteBienPage(banc.controleur(), QString::fromUtf8(uuid))); }
    // Status badge of the page. The label must exist, as its pointer is followed directly.
    QString pastille() const { return trouver<QLabel>(QStringLiteral("pastille"))->text(); }
};

} // namespace

TEST(BiensPage, lesVentesSeListentDeLaPlusRecenteAvecLeResteDesVentesEnCours)
{
    EcranVentes ecran;
    // Index 1 is the sales tab, as the empty message checked next confirms.
    ecran.ouvrirBiens(1);
    EXPECT_EQ(ecran.texteVideOnglet(), QStringLiteral("Aucune vente de bien."));

    ecran.client("c-1", "Awa");
    ecran.bien("b-1", "Villa Cocody");
    ecran.vente("v1", "b-1", "c-1", 900000, 300000, "2026-03-02", "en_cours");
    ecran.vente("v2", "b-1", "c-1", 500000, 500000, "2026-04-10", "solde");
    // Neither the client nor the property of this sale exists, so its line has to fall back to
    // "Client" and "Bien".
    ecran.vente("v3", "b-gone", "c-gone", 100000, 0, "2026-01-15", "annulee");
    ecran.ouvrirBiens(1);
    const std::vector<LigneCompte *> lignes = ecran.lignesOnglet();
    ASSERT_EQ(lignes.size(), 3u);
    struct Attendu
    {
        const char *titre;
        QString sousTitre;
        QString montant;
        const char *statut;
    };
    // Ordered by date, latest first, and not by insertion, which was v1, v2, v3. The remainder is
    // 900 000 - 300 000 = 600 000 for v1. The cancelled v3 has 100 000 unpaid but shows no
    // remainder, as only a sale in progress does.
    const Attendu attendus[] = {
        {"VB-V2  -  Villa Cocody", QStringLiteral("Awa  -  10/04/2026"), fcfa("500 000"), "Soldé"},
        {"VB-V1  -  Villa Cocody", QStringLiteral("Awa  -  02/03/2026\nReste ") + fcfa("600 000"), fcfa("900 000"),
         "En cours"},
        {"VB-V3  -  Bien", QStringLiteral("Client  -  15/01/2026"), fcfa("100 000"), "Annulée"},
    };
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(EcranReferentiels::titre(lignes[i]), QString::fromUtf8(attendus[i].titre));
        EXPECT_EQ(EcranReferentiels::sousTitre(lignes[i]), attendus[i].sousTitre);
        EXPECT_EQ(lignes[i]->findChild<QLabel *>(QStringLiteral("montant"))->text(), attendus[i].montant);
        EXPECT_EQ(lignes[i]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QString::fromUtf8(attendus[i].statut));
    }
    // The list follows the table.
    ecran.service().payerVente(QStringLiteral("v1"), 600000);
    // The lines are fetched again at each attempt instead of reusing the vector taken before the
    // payment. Index 1 is still v1, because a payment does not change the sale date.
    EXPECT_TRUE(attendreQue([&] { return EcranReferentiels::sousTitre(ecran.lignesOnglet()[1]) == QStringLiteral("Awa  -  02/03/2026"); },
                            "la vente soldée"));
    EcranReferentiels::cliquer(ecran.lignesOnglet()[0]);
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<VenteBienPage>() != nullptr; }, "la vente ouverte"));
}

TEST(VenteFormPage, laVenteSEnregistreAuPrixDuBienEtLAvanceSaisie)
{
    EcranVentes ecran;
    ecran.client("c-1", "Awa");
    ecran.client("c-2", "Yao");
    // The second client and the sale price matter here: the form must send the client chosen, not
    // the first, and start from the price of the property.
    ecran.bien("b-1", "Villa Cocody", {.prixVenteMineur = 25000000});
    ecran.empiler(new VenteFormPage(ecran.banc.controleur(), QStringLiteral("b-1")));
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Vendre Villa Cocody"));
    // The price is filled in as bare digits, with no separator, and 25000000 in the row is
    // 25000000 in the field: no decimal shift for this currency.
    EXPECT_EQ(ecran.champ("prix")->champ()->text(), QStringLiteral("25000000"));
    EXPECT_EQ(ecran.champ("avance")->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(),
              QStringLiteral("Avance versée (F CFA)"));
    ecran.choisirClient("client", QStringLiteral("Yao"));
    // Spaces typed between thousands are accepted; the payload below carries 5000000.
    EcranBiens::remplacer(ecran.champ("avance"), QStringLiteral("5 000 000"));
    ecran.trouver<QPlainTextEdit>(QStringLiteral("notes"))->setPlainText(QStringLiteral("Acte chez Me Koné"));
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<VenteFormPage>() == nullptr; }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vente enregistrée."));
    const auto payloads = ecran.payloads();
    // Price, advance, client and notes travel in one operation, not in a sale followed by a
    // payment.
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0]["client_uuid"], "c-2");
    EXPECT_EQ(payloads[0]["prix_vente"], 25000000.0);
    EXPECT_EQ(payloads[0]["avance"], 5000000.0);
    EXPECT_EQ(payloads[0]["notes"], "Acte chez Me Koné");
}

TEST(VenteFormPage, uneSaisieFausseEstRefuseeSansRienEnvoyerEtGardeCeQuiEstTape)
{
    // What is typed, whether a client is chosen, and where the refusal must appear.
    struct Cas
    {
        const char *nom;
        const char *prix;
        const char *avance;
        bool client;
        const char *message;
        // The field the message is under; none: on the red bar.
        const char *sous = nullptr;
    };
    const char *prix = "Prix de vente invalide.";
    const char *avance = "Avance invalide.";
    // Text that does not read as an amount, and a negative advance, are refused under their own
    // field. Values that read well but break a rule go to the red bar: a missing client, a price
    // of 0, or an advance of 1001 for a price of 1000.
    const Cas cas[] = {
        {"prix vide", "", "", true, prix, "prix"},
        {"prix illisible", "cher", "", true, prix, "prix"},
        {"prix infini", "inf", "", true, prix, "prix"},
        {"avance illisible", "1000", "nan", true, avance, "avance"},
        {"sans client", "1000", "", false, "Choisissez un client."},
        {"prix nul", "0", "", true, "Saisissez le prix de vente."},
        {"avance au-delà du prix", "1000", "1001", true, "L'avance doit être comprise entre 0 et le prix de vente."},
        {"avance négative", "1000", "-1", true, avance, "avance"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranVentes ecran;
        ecran.client("c-1", "Awa");
        ecran.bien("b-1", "Villa Cocody");
        ecran.empiler(new VenteFormPage(ecran.banc.controleur(), QStringLiteral("b-1")));
        // This property has no sale price, so the field starts empty rather than at 0.
        EXPECT_EQ(ecran.champ("prix")->champ()->text(), QString());
        if (c.client)
            ecran.choisirClient("client", QStringLiteral("Awa"));
        EcranBiens::remplacer(ecran.champ("prix"), QString::fromUtf8(c.prix));
        EcranBiens::remplacer(ecran.champ("avance"), QString::fromUtf8(c.avance));
        ecran.appuyer("enregistrer");
        // A field error is there as soon as the button returns, whereas the red bar is awaited.
        if (c.sous) {
            EXPECT_EQ(ecran.champ(c.sous)->erreur(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
            EXPECT_EQ(ecran.texteSnack(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(ecran.operations().empty());
        // Stops the test if the form has closed, since the next line reads its field. The price
        // must still be the text typed, even when it was refused.
        ASSERT_NE(ecran.haut<VenteFormPage>(), nullptr);
        EXPECT_EQ(ecran.champ("prix")->champ()->text(), QString::fromUtf8(c.prix));
    }
}

TEST(VenteBienPage, laVenteSeDecritEtSesBoutonsSuiventSonStatutSonPayeEtLesDroits)
{
    // Status, amount paid and rights of the user, with the two buttons they should lead to.
    struct Cas
    {
        const char *nom;
        const char *statut;
        qint64 paye;
        QStringList droits;
        bool encaisser;
        bool annuler;
    };
    const QStringList tous = EcranContrats::tousLesDroitsContrats;
    // Collecting needs a sale in progress and either the property or the payment right. Cancelling
    // needs its own right, a sale not yet cancelled and nothing paid: a single unit received is
    // enough to remove the button. The settled case has 0 paid, which is why it can still be
    // cancelled.
    const Cas cas[] = {
        {"en cours sans paiement", "en_cours", 0, tous, true, true},
        {"en cours avec un paiement", "en_cours", 1, tous, true, false},
        {"soldée", "solde", 0, tous, false, true},
        {"annulée", "annulee", 0, tous, false, false},
        {"la gestion des biens suffit pour encaisser", "en_cours", 0, {droits::immobilier_biens_manage}, true, false},
        {"les paiements suffisent", "en_cours", 0, {droits::immobilier_paiements_manage}, true, false},
        {"seule l'annulation", "en_cours", 0, {droits::immobilier_ventes_annuler}, false, true},
        {"la consultation seule", "en_cours", 0, {droits::immobilier_biens_view}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranVentes ecran(c.droits);
        ecran.client("c-1", "Awa");
        ecran.bien("b-1", "Villa Cocody");
        ecran.vente("v1", "b-1", "c-1", 900000, c.paye, "2026-03-02", c.statut);
        ecran.ouvrirVente("v1");
        EXPECT_EQ(ecran.texte("titre"), QStringLiteral("VB-V1"));
        EXPECT_EQ(ecran.texte("nom"), QStringLiteral("Villa Cocody"));
        EXPECT_EQ(ecran.texte("acheteur"), QStringLiteral("Acheteur : Awa"));
        EXPECT_EQ(ecran.texte("date"), QStringLiteral("Date : 02/03/2026"));
        EXPECT_EQ(ecran.texte("prixVente"), fcfa("900 000"));
        // The remainder comes from price minus paid and not from the status: 900 000 - 1 = 899
        // 999, and the settled or cancelled rows with nothing paid still show 900 000.
        EXPECT_EQ(ecran.texte("reste"), fcfa(c.paye ? "899 999" : "900 000"));
        // A button that is not offered is absent, not merely disabled, so presence is what gets
        // compared.
        EXPECT_EQ(ecran.bouton("encaisser") != nullptr, c.encaisser);
        EXPECT_EQ(ecran.bouton("annulerVente") != nullptr, c.annuler);
    }
}

TEST(VenteBienPage, unPaiementPartPrerempliDuResteEtLaPageSuitLaLigne)
{
    EcranVentes ecran;
    ecran.client("c-1", "Awa");
    ecran.bien("b-1", "Villa Cocody");
    // Sold through the service with an advance of 0, so the whole price remains due.
    const QString uuid =
        ecran.service().vendre(QStringLiteral("b-1"), QStringLiteral("c-1"), 900000, 0, QStringLiteral("Acte signé"));
    ecran.empiler(new VenteBienPage(ecran.banc.controleur(), uuid));
    EXPECT_EQ(ecran.texte("notes"), QStringLiteral("Acte signé"));
    ecran.appuyer("encaisser");
    // saisirMontant returns the amount proposed before typing. The dialog offers the full
    // remainder, and one unit more is refused.
    EXPECT_EQ(ecran.saisirMontant(QStringLiteral("900001")), QStringLiteral("900000"));
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Le montant dépasse le reste à payer."); },
                            "le refus"));
    // After a refusal the payment starts again from the button, unlike an entry corrected inside
    // an open dialog.
    ecran.appuyer("encaisser");
    ecran.saisirMontant(QStringLiteral("0"));
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Saisissez un montant positif."); },
                            "le refus du zéro"));
    ecran.appuyer("encaisser");
    ecran.saisirMontant(QStringLiteral("400 000"));
    // 900 000 - 400 000 = 500 000. The page was not reopened, so this shows that it follows the
    // stored row.
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("reste") == fcfa("500 000"); }, "le reste suivi"));
    EXPECT_EQ(ecran.texte("dejaPaye"), fcfa("400 000"));
    // Money has now been received, so cancelling is no longer offered.
    EXPECT_EQ(ecran.bouton("annulerVente"), nullptr);
    ecran.appuyer("encaisser");
    // The proposal follows the new remainder, and accepting it brings the paid amount to 900 000,
    // which settles the sale.
    EXPECT_EQ(ecran.saisirMontant(QStringLiteral("500000")), QStringLiteral("500000"));
    EXPECT_TRUE(attendreQue([&] { return ecran.pastille() == QStringLiteral("Soldé"); }, "la vente soldée"));
    EXPECT_EQ(ecran.bouton("encaisser"), nullptr);
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Paiement enregistré."));
}

TEST(VenteBienPage, lAnnulationDemandeConfirmationEtRendLeBienDisponible)
{
    EcranVentes ecran;
    ecran.client("c-1", "Awa");
    ecran.bien("b-1", "Villa Cocody");
    const QString uuid = ecran.service().vendre(QStringLiteral("b-1"), QStringLiteral("c-1"), 900000, 0, std::nullopt);
    ecran.empiler(new VenteBienPage(ecran.banc.controleur(), uuid));
    // A sale without notes has no notes label at all, not an empty one.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("notes")), nullptr);
    // The sale itself may already have queued operations, so the declined confirmation is checked
    // against this count and not against an empty queue.
    const std::size_t avant = ecran.operations().size();
    ecran.appuyer("annulerVente");
    ecran.repondre(false);
    EXPECT_EQ(ecran.operations().size(), avant);
    ecran.appuyer("annulerVente");
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.pastille() == QStringLiteral("Annulée"); }, "la vente annulée"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vente annulée."));
    EXPECT_EQ(ecran.bouton("annulerVente"), nullptr);
    // Cancelling also frees the property: its status is read from the table, not from the page.
    EXPECT_EQ(ecran.biens()[0].statut(), QStringLiteral("disponible"));

    // An unknown uuid must give a message and an empty title instead of a page half filled.
    ecran.ouvrirVente("v-absente");
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Vente introuvable."));
    EXPECT_EQ(ecran.texte("titre"), QString());
}

TEST(BienDetailPage, vendreEtLouerSOffrentSurUnBienDisponibleSelonLesDroitsEtOuvrentLeurFormulaire)
{
    struct Cas
    {
        const char *nom;
        const char *statut;
        QStringList droits;
        bool vendre;
        bool louer;
    };
    // Both buttons require an available property. Beyond that, selling depends on the property
    // right and renting on the rental right, and neither right grants the other.
    const Cas cas[] = {
        {"disponible, tous les droits", "disponible", EcranContrats::tousLesDroitsContrats, true, true},
        {"la gestion des biens seule", "disponible", {droits::immobilier_biens_manage}, true, false},
        {"les locations seules", "disponible", {droits::immobilier_locations_manage}, false, true},
        {"loué", "loue", EcranContrats::tousLesDroitsContrats, false, false},
        {"vendu", "vendu", EcranContrats::tousLesDroitsContrats, false, false},
        {"indisponible", "indisponible", EcranContrats::tousLesDroitsContrats, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranVentes ecran(c.droits);
        ecran.bien("b-1", "Villa Cocody", {.statut = QString::fromUtf8(c.statut)});
        ecran.empiler(new BienDetailPage(ecran.banc.controleur(), QStringLiteral("b-1")));
        EXPECT_EQ(ecran.bouton("vendre") != nullptr, c.vendre);
        EXPECT_EQ(ecran.bouton("louer") != nullptr, c.louer);
    }
    // Second part, with the default rights and a property left at its default status: the buttons
    // must also open the right form.
    EcranVentes ecran;
    ecran.bien("b-1", "Villa Cocody");
    ecran.empiler(new BienDetailPage(ecran.banc.controleur(), QStringLiteral("b-1")));
    ecran.appuyer("vendre");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<VenteFormPage>() != nullptr; }, "le formulaire de vente"));
    // A fresh property page goes on top of the sale form, so "louer" is looked for on a property
    // page again.
    ecran.empiler(new BienDetailPage(ecran.banc.controleur(), QStringLiteral("b-1")));
    ecran.appuyer("louer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<LocationFormPage>() != nullptr; }, "le formulaire de location"));
}
