/*
 * Checks the row types of the treasury tables in three ways: what a minimal insert stores, which
 * inserts are refused, and how a row is written as JSON. The first two tests are lists of named
 * cases run against a fresh TresorerieBaseEssai, through the fixture's seule() and refusee(),
 * which insert with a companion object and read the table back with selectionner(). Cases of one
 * test share its database, so they rely on finding their table empty. The JSON test needs no
 * database: it builds rows in memory and compares their text. Which row types can be read from
 * JSON is settled at compile time, and seule() takes its extra step accordingly.
 */
#include "tests/support/matchers.h"
#include "data/tables/biens.h"
#include "data/tables/biens_interventions.h"
#include "data/tables/biens_locations.h"
#include "data/tables/biens_proprietaires.h"
#include "data/tables/biens_reservations.h"
#include "data/tables/biens_ventes.h"
#include "data/tables/compta.h"
#include "data/tables/depenses.h"
#include "data/tables/paie.h"
#include "data/tables/paie_bulletins.h"
#include "data/tables/projets.h"
#include "data/tables/projets_taches.h"
#include "data/tables/rh.h"
#include "data/tables/rh_conges.h"
#include "data/tables/tresorerie.h"
#include "data/tables/tresorerie_creances.h"
#include "data/tables/tresorerie_mouvements.h"
#include "tests/data/tresorerie_base_essai.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Given in seconds, while the JSON form counts milliseconds: the JSON test adds 750 ms to it and
// expects 1740787200750. QDateTime compares points in time, so the time zone of the machine does
// not change whether two values are equal.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1740787200); // 2025-03-01T00:00:00Z

// True when the expression Ligne::fromJson(json) compiles for a constant Json. A type without that
// function gives false instead of a compile error, which lets both the assertions below and
// seule() ask the question.
template<class Ligne>
constexpr bool seRelitDeJson = requires(const Json &json) { Ligne::fromJson(json); };

// The seven tables that only the server fills are never rebuilt from JSON.
static_assert(!seRelitDeJson<CoffreLocal> && !seRelitDeJson<GuichetLocal> && !seRelitDeJson<CompteTresorerieLocal>
              && !seRelitDeJson<MouvementTresorerieLocal> && !seRelitDeJson<VersementLocal>
              && !seRelitDeJson<OperationTresorerieAttenteLocale> && !seRelitDeJson<EcritureComptableLocale>);
// The other half of the check: if fromJson were renamed everywhere, the negative assertions would
// still hold and seule() would quietly skip its JSON step. These four types, which must answer
// true, make the build stop instead.
static_assert(seRelitDeJson<ComptaConfigLocale> && seRelitDeJson<DepenseLocale> && seRelitDeJson<BulletinLigneLocale>
              && seRelitDeJson<TacheCommentaireLocal>);

// GoogleTest builds a new fixture for each TEST_F, so no row passes from one test to another.
// Within one test, the cases run one after the other on the same database.
class TresorerieLignes : public testing::Test
{
protected:
    // Inserts the values alone in their table, reads the one row back, and
    // takes it through its JSON form when the table has a reader.
    template<class T, class Valeurs>
    void seule(const T &table, const Valeurs &valeurs, const typename T::Ligne &attendu)
    {
        using Ligne = typename T::Ligne;
        // The table must be empty before this call, since the size check below expects exactly one
        // row. Two cases on the same table within one test would make the second fail there.
        essai.base().inserer(table, valeurs);
        const auto lignes = essai.base().selectionner(table);
        // Fatal on purpose: the next line reads lignes[0], which does not exist in an empty
        // result. It leaves only this function, so the caller's loop goes on to its next case.
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0], attendu);
        // The branch must be dropped at compile time. With a plain if, the template would not
        // compile for the row types that have no fromJson, such as CoffreLocal.
        if constexpr (seRelitDeJson<Ligne>) {
            // Goes through text, not just through the Json object: the row is dumped, parsed again
            // and rebuilt. A value that its written form loses or changes, for example a null or a
            // boolean, thus shows up as a difference from the expected row.
            EXPECT_EQ(Ligne::fromJson(Json::parse(lignes[0].toJson().dump())), attendu);
        }
    }

    // Inserts the values that lack one required column.
    template<class T, class Valeurs>
    void refusee(const T &table, const Valeurs &valeurs, const char *champ)
    {
        // Only DonneesException is caught. An exception of another type leaves this function and
        // the test body, which fails the test and leaves the later cases unrun.
        try {
            essai.base().inserer(table, valeurs);
            // Reached only if the insert did not throw. The failure is not fatal, so the check for
            // an empty table still runs and reports the stored row too.
            ADD_FAILURE() << "insertion acceptée";
        } catch (const DonneesException &erreur) {
            EXPECT_EQ(erreur.code(), QStringLiteral("donnees_invalides"));
            // Looks for a part of the message only, so the text may say more around it, but the
            // field must be named right before the reason, for example "dateFin : valeur
            // obligatoire absente".
            EXPECT_THAT(erreur.message().toStdString(),
                        testing::HasSubstr(std::string(champ) + " : valeur obligatoire absente"));
        }
        // A refusal must leave nothing behind. This also requires that no earlier case of the same
        // test stored a row in that table.
        EXPECT_TRUE(essai.base().selectionner(table).empty());
    }

    TresorerieBaseEssai essai;
    // A shorthand bound to the database inside essai. Members are initialised in the order they
    // are declared, so it must stay below essai, or it would call base() on an object not yet
    // built.
    BaseDeDonnees &base = essai.base();
};

} // namespace

// What an insert that gives only the required values leaves in each table.
TEST_F(TresorerieLignes, uneInsertionMinimaleStockeLesDefautsDeChaqueTable)
{
    // Pairs a label with a check to run later. The work is held in a function because building the
    // array must not touch the database: the inserts happen in the loop, once the label is in
    // place.
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    // The lambdas capture by reference and use the fixture through this; they are called before
    // the test body ends, so what they refer to is still alive. Expected rows use designated
    // initialisers: a field that is not named keeps its default, and for a nullable column that
    // states that it reads back as null.
    const Cas cas[] = {
        {"catégorie de dépense", [&] {
             seule(TypesDepenseLocauxTable(base), TypesDepenseLocauxCompanion::insert("t1", "Carburant"),
                   TypeDepenseLocal({.uuid = "t1", .libelle = "Carburant"}));
         }},
        {"dépense sans numéro ni mode", [&] {
             // The companion takes the required values by position and leaves numero and
             // modePaiement unset. The expected row does not name them either, so they must come
             // back as null, not as empty texts.
             seule(DepensesLocalesTable(base), DepensesLocalesCompanion::insert("d1", "t1", 15000, "2025-03-31"),
                   DepenseLocale(
                       {.uuid = "d1", .typeDepenseUuid = "t1", .montantMineur = 15000, .dateDepense = "2025-03-31"}));
         }},
        {"créance : rien de réglé, « credit »", [&] {
             // Five values go in and the row comes back with two more: montantRegleMineur at 0 and
             // statut at "credit". The debt of 10000 is therefore entirely unpaid without the
             // caller saying so.
             seule(CreancesClientsLocalesTable(base),
                   CreancesClientsLocalesCompanion::insert("cr1", "k1", "V-0012", "2025-03-01T10:15:00", 10000),
                   CreanceClientLocale({.uuid = "cr1", .clientUuid = "k1", .numeroVente = "V-0012",
                                        .dateVente = "2025-03-01T10:15:00", .montantMineur = 10000,
                                        .montantRegleMineur = 0, .statut = "credit"}));
         }},
        {"paiement client « valide », sans code ni référence", [&] {
             seule(PaiementsClientsLocauxTable(base),
                   PaiementsClientsLocauxCompanion::insert("pc1", "cr1", "especes", 4000, "2025-03-02"),
                   PaiementClientLocal({.uuid = "pc1", .creanceUuid = "cr1", .modePaiement = "especes",
                                        .montantMineur = 4000, .datePaiement = "2025-03-02", .statut = "valide"}));
         }},
        {"paiement fournisseur « valide »", [&] {
             // No case inserts a supplier f1 or a delivery note bl1, yet the payment must be
             // stored: this insert does not depend on the rows it points to.
             seule(PaiementsFournisseursLocauxTable(base),
                   PaiementsFournisseursLocauxCompanion::insert("pf1", "f1", "bl1", "banque", 250000, "2025-03-03"),
                   PaiementFournisseurLocal({.uuid = "pf1", .fournisseurUuid = "f1", .bonlivraisonUuid = "bl1",
                                             .modePaiement = "banque", .montantMineur = 250000,
                                             .datePaiement = "2025-03-03", .statut = "valide"}));
         }},
        {"bien « autre », « disponible »", [&] {
             seule(BiensLocauxTable(base), BiensLocauxCompanion::insert("b1", "Villa Cocody"),
                   BienLocal({.uuid = "b1", .nom = "Villa Cocody", .typeBien = "autre", .statut = "disponible"}));
         }},
        {"intervention sans montant : 0", [&] {
             // The status "ouverte" is passed here because this table has no default for it, as
             // the refusal test below confirms; only the amount is filled in, with 0.
             seule(InterventionsBiensLocalesTable(base),
                   InterventionsBiensLocalesCompanion::insert("i1", "b1", "maintenance", "Fuite", "2025-03-04", "ouverte"),
                   InterventionBienLocale({.uuid = "i1", .bienUuid = "b1", .genre = "maintenance", .titre = "Fuite",
                                           .montantMineur = 0, .dateOperation = "2025-03-04", .statut = "ouverte"}));
         }},
        {"propriétaire sans taux : 0", [&] {
             seule(ProprietairesLocauxTable(base), ProprietairesLocauxCompanion::insert("p1", "Awa Koné"),
                   ProprietaireLocal({.uuid = "p1", .nom = "Awa Koné", .tauxCommissionCentiemes = 0}));
         }},
        {"reversement sans mode ni notes", [&] {
             seule(ReversementsLocauxTable(base), ReversementsLocauxCompanion::insert("r1", "p1", 90000, "2025-03-05"),
                   ReversementLocal({.uuid = "r1", .proprietaireUuid = "p1", .montantMineur = 90000,
                                     .dateReversement = "2025-03-05"}));
         }},
        {"chauffeur actif", [&] {
             seule(ChauffeursLocauxTable(base), ChauffeursLocauxCompanion::insert("ch1", "Koffi"),
                   ChauffeurLocal({.uuid = "ch1", .nom = "Koffi", .actif = true}));
         }},
        {"réservation de bien « en_attente », acompte 0", [&] {
             // Only the property, the client and the two dates are given; the deposit of 0 and the
             // status "en_attente" come from the defaults.
             seule(ReservationsBiensLocalesTable(base),
                   ReservationsBiensLocalesCompanion::insert("rb1", "b1", "k1", "2025-03-10", "2025-03-15"),
                   ReservationBienLocale({.uuid = "rb1", .bienUuid = "b1", .clientUuid = "k1", .dateDebut = "2025-03-10",
                                          .dateFin = "2025-03-15", .acompteMineur = 0, .statut = "en_attente"}));
         }},
        {"vente de bien « en_cours », rien de payé", [&] {
             seule(VentesBiensLocalesTable(base),
                   VentesBiensLocalesCompanion::insert("vb1", "b1", "k1", 50000000, "2025-03-06"),
                   VenteBienLocale({.uuid = "vb1", .bienUuid = "b1", .clientUuid = "k1", .prixVenteMineur = 50000000,
                                    .montantPayeMineur = 0, .dateVente = "2025-03-06", .statut = "en_cours"}));
         }},
        {"bail : charges et dépôt 0, échéance le 5, « en_cours »", [&] {
             // The due day is the one numeric default here that is not 0. It is a fixed 5 and does
             // not follow the start date, which is the 1st of March in this case. The rent of
             // 300000 is given, while charges and deposit start at 0.
             seule(LocationsBiensLocalesTable(base),
                   LocationsBiensLocalesCompanion::insert("l1", "b1", "k1", "2025-03-01", 300000),
                   LocationBienLocale({.uuid = "l1", .bienUuid = "b1", .clientUuid = "k1", .dateDebut = "2025-03-01",
                                       .loyerMineur = 300000, .chargesMineur = 0, .depotMineur = 0, .jourEcheance = 5,
                                       .statut = "en_cours"}));
         }},
        {"échéance de loyer « a_payer », rien de payé", [&] {
             // The instalment number, its date and its amount are all required; nothing is worked
             // out from the lease l1. The 300000 is due in full, since montantPayeMineur starts at
             // 0.
             seule(EcheancesLoyerLocalesTable(base),
                   EcheancesLoyerLocalesCompanion::insert("el1", "l1", 1, "2025-03-05", 300000),
                   EcheanceLoyerLocale({.uuid = "el1", .locationUuid = "l1", .numeroEcheance = 1,
                                        .dateEcheance = "2025-03-05", .montantMineur = 300000, .montantPayeMineur = 0,
                                        .statut = "a_payer"}));
         }},
        {"projet « planifie », montants 0", [&] {
             seule(ProjetsLocauxTable(base), ProjetsLocauxCompanion::insert("pr1", "Boutique Yopougon"),
                   ProjetLocal({.uuid = "pr1", .nom = "Boutique Yopougon", .statut = "planifie", .budgetPrevuMineur = 0,
                                .revenuPrevuMineur = 0}));
         }},
        {"mouvement de projet", [&] {
             seule(ProjetMouvementsLocauxTable(base),
                   ProjetMouvementsLocauxCompanion::insert("pm1", "pr1", "depense", "Ciment", 120000, "2025-03-07"),
                   ProjetMouvementLocal({.uuid = "pm1", .projetUuid = "pr1", .type = "depense", .libelle = "Ciment",
                                         .montantMineur = 120000, .dateMouvement = "2025-03-07"}));
         }},
        {"tâche « normale », « a_faire », 0 %", [&] {
             // Only an identifier and a title are needed: the task belongs to no project, and the
             // expected row leaves projetUuid null.
             seule(TachesLocalesTable(base), TachesLocalesCompanion::insert("ta1", "Devis"),
                   TacheLocale(
                       {.uuid = "ta1", .titre = "Devis", .priorite = "normale", .statut = "a_faire", .progression = 0}));
         }},
        {"commentaire sans auteur ni heure", [&] {
             seule(TacheCommentairesLocauxTable(base), TacheCommentairesLocauxCompanion::insert("tc1", "ta1", "Envoyé"),
                   TacheCommentaireLocal({.uuid = "tc1", .tacheUuid = "ta1", .texte = "Envoyé"}));
         }},
        {"employé « actif », les douze autres colonnes nulles", [&] {
             // Twelve columns are expected as null without being written out, so a default later
             // given to one of them would make this comparison fail.
             seule(EmployesLocauxTable(base), EmployesLocauxCompanion::insert("e1", "Kouassi"),
                   EmployeLocal({.uuid = "e1", .nom = "Kouassi", .statut = "actif"}));
         }},
        {"rémunération aux trois montants 0", [&] {
             seule(RemunerationsLocalesTable(base), RemunerationsLocalesCompanion::insert("re1", "e1"),
                   RemunerationLocale({.uuid = "re1", .employeUuid = "e1", .salaireBaseMineur = 0, .sursalaireMineur = 0,
                                       .primeTransportMineur = 0}));
         }},
        {"congé « annuel », « demande », 0 jour", [&] {
             // The number of days is stored, not computed: the leave runs from the 8th to the 10th
             // of March and still reads back 0, because the insert did not give a count.
             seule(CongesLocauxTable(base), CongesLocauxCompanion::insert("co1", "e1", "2025-03-08", "2025-03-10"),
                   CongeLocal({.uuid = "co1", .employeUuid = "e1", .typeConge = "annuel", .dateDebut = "2025-03-08",
                               .dateFin = "2025-03-10", .nombreJours = 0, .statut = "demande"}));
         }},
        {"présence « present »", [&] {
             seule(PresencesLocalesTable(base), PresencesLocalesCompanion::insert("pe1", "e1", "2025-03-10"),
                   PresenceLocale({.uuid = "pe1", .employeUuid = "e1", .datePresence = "2025-03-10", .statut = "present"}));
         }},
        {"cotisation : abattement 100 %, « imposable », active, ordre 0, le reste nul", [&] {
             // The scale shows in the default: 100000 stands for an abatement of 100 %, so the
             // column counts thousandths of a percent. A cotisation inserted without it thus keeps
             // the full base.
             seule(CotisationsLocalesTable(base), CotisationsLocalesCompanion::insert("ct1", "CNPS_RET", "Retraite"),
                   CotisationLocale({.uuid = "ct1", .code = "CNPS_RET", .libelle = "Retraite", .abattementMilli = 100000,
                                     .baseRetenue = "imposable", .actif = true, .ordre = 0}));
         }},
        {"tranche d'ITS ouverte, part déductible 0", [&] {
             // Gives a lower bound of 75000 and a rate but no upper bound, which is how the open
             // bracket is stored. The order also stays at 0, so brackets inserted this way are not
             // ranked by it.
             seule(BaremesItsLocauxTable(base), BaremesItsLocauxCompanion::insert("bi1", 75000, 1500),
                   BaremeItsLocal({.uuid = "bi1", .trancheMinMineur = 75000, .tauxMilli = 1500, .partDeductibleMineur = 0,
                                   .ordre = 0}));
         }},
        {"ajustement imposable, non récurrent", [&] {
             // The two booleans have opposite defaults, true for imposable and false for
             // recurrent, so both are spelled out: a single shared default would be caught here.
             seule(AjustementsPaieLocauxTable(base),
                   AjustementsPaieLocauxCompanion::insert("aj1", "e1", "2025-03", "prime", "Prime de rendement", 25000),
                   AjustementPaieLocal({.uuid = "aj1", .employeUuid = "e1", .periode = "2025-03", .type = "prime",
                                        .libelle = "Prime de rendement", .montantMineur = 25000, .imposable = true,
                                        .recurrent = false}));
         }},
        {"bulletin « brouillon », neuf montants 0, trois dates nulles", [&] {
             // The nine amounts are plain zeros, net pay included: inserting a payslip computes
             // nothing from the employee's salary or from payslip lines.
             seule(BulletinsLocauxTable(base), BulletinsLocauxCompanion::insert("bu1", "e1", "2025-03"),
                   BulletinLocal({.uuid = "bu1", .employeUuid = "e1", .periode = "2025-03", .brutMineur = 0,
                                  .totalPrimesMineur = 0, .totalAvantagesMineur = 0, .baseImposableMineur = 0,
                                  .itsMineur = 0, .cotisationsEmployeMineur = 0, .cotisationsEmployeurMineur = 0,
                                  .autresRetenuesMineur = 0, .netMineur = 0, .statut = "brouillon"}));
         }},
        {"ligne de bulletin", [&] {
             seule(BulletinLignesLocalesTable(base),
                   BulletinLignesLocalesCompanion::insert("li1", "bu1", "salaire", "Salaire de base", 150000, "gain"),
                   BulletinLigneLocale({.uuid = "li1", .bulletinUuid = "bu1", .type = "salaire",
                                        .libelle = "Salaire de base", .montantMineur = 150000, .sens = "gain"}));
         }},
        {"réglage comptable", [&] {
             seule(ComptaConfigsLocalesTable(base), ComptaConfigsLocalesCompanion::insert("cc1", "compte_caisse", "571000"),
                   ComptaConfigLocale({.uuid = "cc1", .cle = "compte_caisse", .valeur = "571000"}));
         }},
        {"coffre : solde 0, « actif », sans validation", [&] {
             // From here on, the tables belong to the rows without a JSON reader, so seule()
             // compares only what the database gives back.
             seule(CoffresLocauxTable(base), CoffresLocauxCompanion::insert("cf1", "Coffre principal"),
                   CoffreLocal({.uuid = "cf1", .nom = "Coffre principal", .soldeMineur = 0, .statut = "actif",
                                .validationRequise = false}));
         }},
        {"guichet : solde 0, « actif »", [&] {
             seule(GuichetsLocauxTable(base), GuichetsLocauxCompanion::insert("g1", "Guichet 1"),
                   GuichetLocal({.uuid = "g1", .nom = "Guichet 1", .soldeMineur = 0, .statut = "actif"}));
         }},
        {"compte : solde 0, « actif », sans validation", [&] {
             seule(ComptesTresorerieLocauxTable(base), ComptesTresorerieLocauxCompanion::insert("k1", "banque", "SGBCI"),
                   CompteTresorerieLocal({.uuid = "k1", .type = "banque", .nom = "SGBCI", .soldeMineur = 0,
                                          .statut = "actif", .validationRequise = false}));
         }},
        {"mouvement : solde après 0", [&] {
             // The entry of 50000 leaves the balance after it at 0: the balance is a stored value
             // that the insert does not derive from the amount. The creation time must also
             // survive the trip through the database.
             seule(MouvementsTresorerieLocauxTable(base),
                   MouvementsTresorerieLocauxCompanion::insert("m1", "coffre", "depot", "entree", 50000, instant),
                   MouvementTresorerieLocal({.uuid = "m1", .nature = "coffre", .type = "depot", .sens = "entree",
                                             .montantMineur = 50000, .soldeApresMineur = 0, .creeLe = instant}));
         }},
        {"versement sans session", [&] {
             // The payment has no cash session and the expected row says so by leaving it out; the
             // destination type, the amount and the time are required.
             seule(VersementsLocauxTable(base), VersementsLocauxCompanion::insert("v1", "coffre", 80000, instant),
                   VersementLocal({.uuid = "v1", .destinationType = "coffre", .montantMineur = 80000, .creeLe = instant}));
         }},
        {"opération « en_attente », non décidée", [&] {
             seule(OperationsTresorerieAttenteLocalesTable(base),
                   OperationsTresorerieAttenteLocalesCompanion::insert("o1", "compte", 20000, instant),
                   OperationTresorerieAttenteLocale({.uuid = "o1", .nature = "compte", .montantMineur = 20000,
                                                     .statut = "en_attente", .creeLe = instant}));
         }},
        {"ligne d'écriture non manuelle", [&] {
             // Seven texts follow one another in this insert, so two swapped arguments would still
             // compile. The expected row names its fields, which is what reveals a swap between,
             // say, the account "701000" and the side "credit".
             seule(EcrituresComptablesLocalesTable(base),
                   EcrituresComptablesLocalesCompanion::insert("ec1", "VT", "P-001", "2025-03-01", "Ventes du jour",
                                                               "701000", "credit", 118000),
                   EcritureComptableLocale({.uuid = "ec1", .journal = "VT", .numeroPiece = "P-001",
                                            .dateEcriture = "2025-03-01", .libelle = "Ventes du jour",
                                            .compte = "701000", .sens = "credit", .montantMineur = 118000,
                                            .manuelle = false}));
         }},
    };
    // A table added to tablesTresorerie() without a case here stops the test before its first
    // insert. Only the counts are compared, 35 on both sides, but seule() fails when a table is
    // used twice, so together they ask for one case per table.
    ASSERT_EQ(std::size(cas), tablesTresorerie().size());
    for (const auto &c : cas) {
        // Adds the label to failures reported during this turn of the loop, including those raised
        // inside seule(), whose own line number is the same for every table.
        SCOPED_TRACE(c.nom);
        c.verifier();
    }
}

// A case starts from a complete companion and clears one field, so the missing value is the only
// possible reason for the refusal. The cases cover fourteen tables, not the whole list, and mix
// texts, an amount and a date.
TEST_F(TresorerieLignes, uneInsertionSansValeurObligatoireEstRefuseeEnNommantLeChamp)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"coffre sans nom", [&] {
             // insert() asks for the required values, so it cannot by itself produce an incomplete
             // set; the hole has to be made afterwards, by assigning an empty value to a field.
             auto valeurs = CoffresLocauxCompanion::insert("cf1", "Coffre");
             // Absent is not the same as empty text: this leaves the field without a value, which
             // is what the expected message reports.
             valeurs.nom = {};
             refusee(CoffresLocauxTable(base), valeurs, "nom");
         }},
        {"compte sans type", [&] {
             auto valeurs = ComptesTresorerieLocauxCompanion::insert("k1", "banque", "SGBCI");
             valeurs.type = {};
             refusee(ComptesTresorerieLocauxTable(base), valeurs, "type");
         }},
        {"mouvement sans sens", [&] {
             auto valeurs = MouvementsTresorerieLocauxCompanion::insert("m1", "coffre", "depot", "entree", 100, instant);
             valeurs.sens = {};
             refusee(MouvementsTresorerieLocauxTable(base), valeurs, "sens");
         }},
        {"versement sans type de destination", [&] {
             auto valeurs = VersementsLocauxCompanion::insert("v1", "coffre", 100, instant);
             valeurs.destinationType = {};
             // The name expected in the message is that of the C++ field, capitals included, and
             // it is also the form that the JSON keys take.
             refusee(VersementsLocauxTable(base), valeurs, "destinationType");
         }},
        {"opération sans date de création", [&] {
             auto valeurs = OperationsTresorerieAttenteLocalesCompanion::insert("o1", "coffre", 100, instant);
             // A date column is refused like the others: no current time is put in place of a
             // missing creation time.
             valeurs.creeLe = {};
             refusee(OperationsTresorerieAttenteLocalesTable(base), valeurs, "creeLe");
         }},
        {"réglage comptable sans valeur", [&] {
             auto valeurs = ComptaConfigsLocalesCompanion::insert("cc1", "compte_caisse", "571000");
             valeurs.valeur = {};
             refusee(ComptaConfigsLocalesTable(base), valeurs, "valeur");
         }},
        {"ligne d'écriture sans compte", [&] {
             auto valeurs = EcrituresComptablesLocalesCompanion::insert("ec1", "VT", "P1", "2025-03-01", "Ventes", "701000",
                                                                        "credit", 100);
             valeurs.compte = {};
             refusee(EcrituresComptablesLocalesTable(base), valeurs, "compte");
         }},
        {"dépense sans date", [&] {
             auto valeurs = DepensesLocalesCompanion::insert("d1", "t1", 100, "2025-03-01");
             // The expense date is kept as a text, and its absence is refused in the same way as
             // that of a true date such as creeLe above.
             valeurs.dateDepense = {};
             refusee(DepensesLocalesTable(base), valeurs, "dateDepense");
         }},
        {"paiement fournisseur sans bon de livraison", [&] {
             auto valeurs = PaiementsFournisseursLocauxCompanion::insert("pf1", "f1", "bl1", "banque", 100, "2025-03-01");
             // Of the references in this payment, the one to the delivery note is cleared while
             // the supplier stays: naming the supplier alone is not enough.
             valeurs.bonlivraisonUuid = {};
             refusee(PaiementsFournisseursLocauxTable(base), valeurs, "bonlivraisonUuid");
         }},
        {"employé sans nom", [&] {
             auto valeurs = EmployesLocauxCompanion::insert("e1", "Kouassi");
             valeurs.nom = {};
             refusee(EmployesLocauxTable(base), valeurs, "nom");
         }},
        {"congé sans dernier jour", [&] {
             auto valeurs = CongesLocauxCompanion::insert("co1", "e1", "2025-03-08", "2025-03-10");
             // The end is not taken from the start: a leave of a single day must still give both
             // dates.
             valeurs.dateFin = {};
             refusee(CongesLocauxTable(base), valeurs, "dateFin");
         }},
        {"ajustement sans montant", [&] {
             auto valeurs = AjustementsPaieLocauxCompanion::insert("aj1", "e1", "2025-03", "prime", "Prime", 100);
             // A missing amount is not read as 0 here, unlike the balances and totals that the
             // first test saw filled in. An adjustment without its amount is an error.
             valeurs.montantMineur = {};
             refusee(AjustementsPaieLocauxTable(base), valeurs, "montantMineur");
         }},
        {"ligne de bulletin sans sens : aucun défaut", [&] {
             auto valeurs = BulletinLignesLocalesCompanion::insert("li1", "bu1", "its", "ITS", 100, "retenue");
             // The side tells a gain from a deduction. The type "its" is still there, yet the side
             // is not deduced from it.
             valeurs.sens = {};
             refusee(BulletinLignesLocalesTable(base), valeurs, "sens");
         }},
        {"intervention sans statut : aucun défaut", [&] {
             auto valeurs = InterventionsBiensLocalesCompanion::insert("i1", "b1", "visite", "Visite", "2025-03-04",
                                                                       "planifiee");
             // Many tables of the first test fill in a status of their own, such as "disponible"
             // for a property. This one does not, so the caller must choose one.
             valeurs.statut = {};
             refusee(InterventionsBiensLocalesTable(base), valeurs, "statut");
         }},
    };
    // Nothing stored in one turn can disturb the next, since a refused insert leaves its table
    // empty; the order of the cases is therefore free.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier();
    }
}

// The row JSON form is what undo snapshots store: every key in column order,
// nulls written, booleans as true or false, dates as the texts they are.
TEST(TresorerieLignesJson, lesClesSontLesChampsDansLOrdreDesColonnes)
{
    // Unlike the cases of the other tests, these hold a finished value: toJson() has already run
    // for the five rows when the loop starts, so an exception thrown by it would carry no case
    // label.
    struct Cas
    {
        const char *nom;
        // The ordered variant of the JSON type keeps keys in the order they were added. The
        // library's default type sorts them by name, which would hide the column order that is
        // being checked.
        Json json;
        // Written as raw strings cut into adjacent pieces, which the compiler joins. A piece ends
        // right after a comma and no space may slip in between, because the dumped text has none.
        const char *attendu;
    };
    // The rows are chosen for what differs in writing: nulls at several places, a boolean, a time
    // with a fraction and a date kept as text. The first safe, for example, sets only five fields
    // but must write eight keys, with null for code, magasinCode and responsableUuid.
    const Cas cas[] = {
        {"coffre, nulls écrits", CoffreLocal({.uuid = "cf1", .nom = "Coffre", .soldeMineur = 0, .statut = "actif",
                                              .validationRequise = true})
                                     .toJson(),
         R"({"uuid":"cf1","code":null,"nom":"Coffre","magasinCode":null,"soldeMineur":0,"statut":"actif",)"
         R"("validationRequise":true,"responsableUuid":null})"},
        {"opération : décision nulle, création en millisecondes",
         OperationTresorerieAttenteLocale({.uuid = "o1", .nature = "coffre", .montantMineur = 100, .statut = "en_attente",
                                           .creeLe = instant.addMSecs(750)})
             .toJson(),
         R"({"uuid":"o1","nature":"coffre","caisseUuid":null,"operation":null,"montantMineur":100,"motif":null,)"
         R"("statut":"en_attente","demandeurNom":null,"decideurNom":null,"decideLe":null,"creeLe":1740787200750})"},
        {"dépense : la date reste un texte",
         DepenseLocale({.uuid = "d1", .typeDepenseUuid = "t1", .montantMineur = 1500, .dateDepense = "2025-03-31"}).toJson(),
         R"({"uuid":"d1","numero":null,"typeDepenseUuid":"t1","montantMineur":1500,"modePaiement":null,)"
         R"("dateDepense":"2025-03-31"})"},
        {"ajustement : deux booléens",
         AjustementPaieLocal({.uuid = "aj1", .employeUuid = "e1", .periode = "2025-03", .type = "retenue",
                              .libelle = "Avance", .montantMineur = 5000, .imposable = false, .recurrent = false})
             .toJson(),
         R"({"uuid":"aj1","employeUuid":"e1","periode":"2025-03","type":"retenue","libelle":"Avance",)"
         R"("montantMineur":5000,"imposable":false,"recurrent":false})"},
        {"tâche : durée nulle",
         TacheLocale({.uuid = "ta1", .titre = "Devis", .priorite = "haute", .statut = "en_cours", .progression = 40})
             .toJson(),
         R"({"uuid":"ta1","projetUuid":null,"titre":"Devis","description":null,"responsableUuid":null,)"
         R"("priorite":"haute","statut":"en_cours","dateDebut":null,"dateEcheance":null,"progression":40,)"
         R"("dureeEstimeeCentiemes":null})"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Compares texts, so key order, nulls and the form of numbers count: dump() without an
        // indent puts everything on one line with no spaces. Adding, renaming or moving a column
        // of one of these rows changes the text and must be carried over to the expected string.
        EXPECT_EQ(c.json.dump(), c.attendu);
    }
}
