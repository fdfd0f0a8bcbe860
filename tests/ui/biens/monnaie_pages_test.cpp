/*
 * Checks that pages left open take up a new base currency when they are built again. One table
 * drives the test, each entry giving how to open a page, how to read its amount and which row to
 * change. For each entry preparer fills a new session, the page must first show the amount in CFA
 * francs, then the currency is switched to euros, the row is changed, and the amount must come
 * back in euros. All the rows hold the same amount, so the two expected texts serve for the whole
 * table.
 */
#include "tests/ui/biens/ecran_contrats.h"

#include "data/app_database.h"
#include "domain/monnaie.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/location_bien_page.h"
#include "ui/biens/proprietaire_detail_page.h"
#include "ui/biens/reservations_biens_page.h"
#include "ui/biens/suivi_biens_page.h"
#include "ui/biens/vente_bien_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/projets/projet_detail_page.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace {

// In minor units, so the currency changes the figure as well as the sign: 150000 francs without
// decimals, but 1500 euros with two.
constexpr qint64 montant = 150000;

// One row of each kind the pages show, each holding the amount.
void preparer(EcranContrats &ecran)
{
    AppDatabase &db = ecran.db();
    ecran.client("c-1", "Awa");
    // The sale, lease, reservation and intervention below all point to this property, and the
    // catalogue and the property page show its own price.
    ecran.bien("b-1", "Villa Cocody", {.prixVenteMineur = montant});
    db.inserer(db.ventesBiensLocales(),
               VentesBiensLocalesCompanion::insert(QStringLiteral("v-1"), QStringLiteral("b-1"), QStringLiteral("c-1"),
                                                   montant, QStringLiteral("2026-03-02"),
                                                   {.statut = QStringLiteral("en_cours")}));
    db.inserer(db.locationsBiensLocales(),
               LocationsBiensLocalesCompanion::insert(QStringLiteral("l-1"), QStringLiteral("b-1"), QStringLiteral("c-1"),
                                                      QStringLiteral("2026-01-01"), montant,
                                                      {.statut = QStringLiteral("en_cours")}));
    ecran.proprietaire("o-1", "Kouassi");
    // The payout belongs to the owner o-1, whose page lists it.
    db.inserer(db.reversementsLocaux(), ReversementsLocauxCompanion::insert(QStringLiteral("rv-1"), QStringLiteral("o-1"),
                                                                            montant, QStringLiteral("2026-02-01")));
    db.inserer(db.reservationsBiensLocales(),
               ReservationsBiensLocalesCompanion::insert(QStringLiteral("r-1"), QStringLiteral("b-1"), QStringLiteral("c-1"),
                                                         QStringLiteral("2026-05-01"), QStringLiteral("2026-05-03"),
                                                         {.acompteMineur = montant}));
    db.inserer(db.interventionsBiensLocales(),
               InterventionsBiensLocalesCompanion::insert(QStringLiteral("i-1"), QStringLiteral("b-1"),
                                                          QStringLiteral("depense"), QStringLiteral("Peinture"),
                                                          QStringLiteral("2026-02-10"), QStringLiteral("terminee"),
                                                          {.montantMineur = montant}));
    db.inserer(db.projetsLocaux(),
               ProjetsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Immeuble"), {.budgetPrevuMineur = montant}));
}

QString sousTitre(const std::vector<LigneCompte *> &lignes)
{
    // preparer writes one row of each kind, so the first line is the one wanted. No line gives an
    // empty text, which lets a wait go on.
    return lignes.empty() ? QString() : EcranReferentiels::sousTitre(lignes[0]);
}

QString montantLigne(const std::vector<LigneCompte *> &lignes)
{
    // An empty list and a line without an amount both end as an empty text, so this can be called
    // while the page is still building.
    auto *label = lignes.empty() ? nullptr : lignes[0]->findChild<QLabel *>(QStringLiteral("montant"));
    return label ? label->text() : QString();
}

} // namespace

// The base currency changed under an open page shows in its amounts at its
// next build, as the rows it follows change.
TEST(PagesBiensEtProjets, unChangementDeMonnaieDeBaseSeVoitDansLesMontantsDUnePageOuverte)
{
    // lire is called again and again during a wait, so it looks its widget up each time and keeps
    // no pointer between calls.
    struct Cas
    {
        const char *nom;
        std::function<void(EcranContrats &)> ouvrir;
        std::function<QString(EcranContrats &)> lire;
        // A change of a row the page follows, which builds it again.
        std::function<void(AppDatabase &)> changer;
    };
    // Changes the description and not the name. Like the other changes in the table it leaves the
    // amount alone, so a new text can only come from the currency.
    const auto bienRenomme = [](AppDatabase &db) {
        db.mettreAJour(db.biensLocaux(), BiensLocauxCompanion{.description = QStringLiteral("Rénovée")},
                       db.biensLocaux().uuid().egal(QStringLiteral("b-1")));
    };
    // Shared by the sales tab and the sale page, which both follow this row; the next one does the
    // same for the lease.
    const auto venteAnnotee = [](AppDatabase &db) {
        db.mettreAJour(db.ventesBiensLocales(), VentesBiensLocalesCompanion{.notes = QStringLiteral("Acte signé")},
                       db.ventesBiensLocales().uuid().egal(QStringLiteral("v-1")));
    };
    const auto locationAnnotee = [](AppDatabase &db) {
        db.mettreAJour(db.locationsBiensLocales(), LocationsBiensLocalesCompanion{.notes = QStringLiteral("Clés remises")},
                       db.locationsBiensLocales().uuid().egal(QStringLiteral("l-1")));
    };
    // The catalogue and the reservations have their amount in the subtitle of the line, the sales
    // and leases tabs in a label of its own, and the detail pages in a label found by name.
    const Cas cas[] = {
        {"onglet catalogue", [](EcranContrats &e) { e.ouvrirBiens(0); },
         [](EcranContrats &e) { return sousTitre(e.lignesOnglet()); }, bienRenomme},
        {"onglet ventes", [](EcranContrats &e) { e.ouvrirBiens(1); },
         [](EcranContrats &e) { return montantLigne(e.lignesOnglet()); }, venteAnnotee},
        {"onglet locations", [](EcranContrats &e) { e.ouvrirBiens(2); },
         [](EcranContrats &e) { return montantLigne(e.lignesOnglet()); }, locationAnnotee},
        {"page du bien",
         [](EcranContrats &e) { e.empiler(new BienDetailPage(e.banc.controleur(), QStringLiteral("b-1"))); },
         [](EcranContrats &e) { return e.texte("prix"); }, bienRenomme},
        {"page de la vente",
         [](EcranContrats &e) { e.empiler(new VenteBienPage(e.banc.controleur(), QStringLiteral("v-1"))); },
         [](EcranContrats &e) { return e.texte("prixVente"); }, venteAnnotee},
        {"page de la location",
         [](EcranContrats &e) { e.empiler(new LocationBienPage(e.banc.controleur(), QStringLiteral("l-1"))); },
         [](EcranContrats &e) { return e.texte("montants"); }, locationAnnotee},
        {"page du propriétaire",
         [](EcranContrats &e) { e.empiler(new ProprietaireDetailPage(e.banc.controleur(), QStringLiteral("o-1"))); },
         [](EcranContrats &e) {
             // The payout line may not be there yet, and an empty text then keeps the wait going.
             auto *ligne = e.trouver<LigneCompte>(QStringLiteral("reversement"));
             return ligne ? EcranReferentiels::titre(ligne) : QString();
         },
         [](AppDatabase &db) {
             // The owner's row is changed and not the payout, so the payout line must be written
             // anew although its own row is the same.
             db.mettreAJour(db.proprietairesLocaux(), ProprietairesLocauxCompanion{.telephone = QStringLiteral("0707")},
                            db.proprietairesLocaux().uuid().egal(QStringLiteral("o-1")));
         }},
        {"réservations", [](EcranContrats &e) { e.ouvrirListe(new ReservationsBiensPage(e.banc.controleur())); },
         [](EcranContrats &e) { return sousTitre(e.lignes()); },
         [](AppDatabase &db) {
             db.mettreAJour(db.reservationsBiensLocales(), ReservationsBiensLocalesCompanion{.notes = QStringLiteral("Tard")},
                            db.reservationsBiensLocales().uuid().egal(QStringLiteral("r-1")));
         }},
        {"suivi", [](EcranContrats &e) { e.ouvrirListe(new SuiviBiensPage(e.banc.controleur())); },
         [](EcranContrats &e) { return e.texte("total"); },
         [](AppDatabase &db) {
             // Only the title changes. The total adds up to the same number and must still be
             // written again in the new currency.
             db.mettreAJour(db.interventionsBiensLocales(), InterventionsBiensLocalesCompanion{.titre = QStringLiteral("Toiture")},
                            db.interventionsBiensLocales().uuid().egal(QStringLiteral("i-1")));
         }},
        {"page du projet",
         [](EcranContrats &e) { e.empiler(new ProjetDetailPage(e.banc.controleur(), QStringLiteral("p-1"))); },
         [](EcranContrats &e) { return e.texte("budgetPrevu"); },
         [](AppDatabase &db) {
             db.mettreAJour(db.projetsLocaux(), ProjetsLocauxCompanion{.description = QStringLiteral("Phase 2")},
                            db.projetsLocaux().uuid().egal(QStringLiteral("p-1")));
         }},
    };
    // The expected texts come from Monnaie itself, so the test is about which currency a page uses
    // and not about how amounts are formatted.
    const QString enFcfa = Monnaie(QStringLiteral("F CFA"), 0, QStringLiteral("XOF")).formater(montant);
    const QString enEuros = Monnaie(QStringLiteral("€"), 2, QStringLiteral("EUR")).formater(montant);
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new session for each page, because the one before ends in euros and the constructor
        // starts again from XOF.
        EcranContrats ecran;
        preparer(ecran);
        c.ouvrir(ecran);
        // The amount in francs must be seen first; without it, a page that showed euros from the
        // start would pass. On failure the message gives the text last read.
        EXPECT_TRUE(attendreQue([&] { return c.lire(ecran).contains(enFcfa); }, "le montant en francs CFA"))
            << c.lire(ecran).toStdString();
        // The currency has to be written before the row. The other way round, the page could be
        // built again while the base was still XOF, with nothing left to trigger another build.
        ecran.baseEn("EUR");
        c.changer(ecran.db());
        // Looks for the amount inside the text, as some of the labels and lines read here hold
        // other words around it.
        EXPECT_TRUE(attendreQue([&] { return c.lire(ecran).contains(enEuros); }, "le montant en euros"))
            << c.lire(ecran).toStdString();
    }
}
