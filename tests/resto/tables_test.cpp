/*
 * Drives the dining-room table operations of the service (creating, editing, deleting, setting a
 * status by hand, merging, splitting, watching the list) against a seeded local database. An
 * accepted change is judged on the stored row and the queued operation, and mostly on the undo
 * snapshot too, which keeps the touched rows as they were before. A refused change is judged on
 * its code and French message, with the checks after it looking for a write that slipped through.
 * Case loops share one database within a test, so each loop resets what its earlier cases may have
 * left behind.
 */
#include "tests/resto/banc_resto.h"

#include "tests/support/matchers.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// GoogleTest builds a new fixture for each test, so rights and rows never carry over from one test
// to the next, only from one case to the next inside a loop.
class Tables : public BancResto
{
protected:
    // The rights are granted before the test body runs. A test that needs a narrower set has to
    // empty the rights table first, since granting only adds to these four.
    Tables()
    {
        accorder({QStringLiteral("tables.create"), QStringLiteral("tables.edit"), QStringLiteral("tables.delete"),
                  QStringLiteral("resto.tables.fusionner")});
    }

    // The service table "1" and table "3" named Bar, ranked 2, in the room.
    void salle()
    {
        // Type and protection are seeded together because the service keeps them in step, and the
        // tests read both. Its number "1" is also what the duplicate-number case of the edit
        // refusals collides with.
        table(QStringLiteral("t-s"), QStringLiteral("1"), QStringLiteral("libre"),
              {.type = QStringLiteral("service"), .estProtegee = true});
        // These values are the baseline of the edit cases: a field sent with the same value must
        // count as unchanged, so altering one here changes what those cases expect.
        table(QStringLiteral("t-3"), QStringLiteral("3"), QStringLiteral("libre"),
              {.nom = QStringLiteral("Bar"), .capacite = 4, .zone = QStringLiteral("Salle"), .ordre = 2});
    }
};

} // namespace

// The number and texts are stored and sent trimmed, blanks as null, the rank
// null; the service flag is sent as stored, so the server is never asked for
// a second service table.
TEST_F(Tables, uneCreationEnvoieLaTableTelleQuEnregistree)
{
    // Inputs first, then what must come out. The flag asked for and the flag obtained are separate
    // fields because a request for a service table can be downgraded to a standard one.
    struct Cas
    {
        const char *nom;
        bool serviceExistante;
        QString numero;
        std::optional<QString> nomTable;
        std::optional<QString> zone;
        bool service;
        // Compared as exact text, so the order of the keys matters as much as their values.
        const char *payload;
        bool estService;
    };
    // The last case relies on the seeded table "7": numbers are compared as text after trimming,
    // so "07" is a different number and is accepted.
    const Cas cas[] = {
        {"textes nettoyes", false, QStringLiteral("  12 "), QStringLiteral(" Terrasse "), QStringLiteral("   "), false,
         R"({"uuid":"u-1","numero_table":"12","nom":"Terrasse","capacite_table":4,"zone":null,"ordre":null,"est_table_service":false})",
         false},
        {"premiere table service", false, QStringLiteral("12"), std::nullopt, QStringLiteral("Cour"), true,
         R"({"uuid":"u-1","numero_table":"12","nom":null,"capacite_table":4,"zone":"Cour","ordre":null,"est_table_service":true})",
         true},
        {"seconde table service", true, QStringLiteral("12"), std::nullopt, std::nullopt, true,
         R"({"uuid":"u-1","numero_table":"12","nom":null,"capacite_table":4,"zone":null,"ordre":null,"est_table_service":false})",
         false},
        {"07 n'est pas 7", true, QStringLiteral("07"), std::nullopt, std::nullopt, false,
         R"({"uuid":"u-1","numero_table":"07","nom":null,"capacite_table":4,"zone":null,"ordre":null,"est_table_service":false})",
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Without this reset the second case would find number "12" and uuid "u-1" already taken
        // by the first, and the queue would still hold its operation.
        base.supprimerTout(base.tablesRestoLocales());
        base.supprimerTout(base.outboxOps());
        // Refilled for each case, because the expected payloads and undo texts all have "u-1"
        // written into them.
        uuidsPrevus = {QStringLiteral("u-1")};
        // This row serves two purposes: it already holds the service designation for the third
        // case, and the number "7" for the fourth.
        if (c.serviceExistante)
            table(QStringLiteral("t-7"), QStringLiteral("7"), QStringLiteral("libre"),
                  {.type = QStringLiteral("service"), .estProtegee = true});

        EXPECT_EQ(service.creerTable(c.numero, c.nomTable, 4, c.zone, c.service), QStringLiteral("u-1"));

        EXPECT_EQ(payload(), c.payload);
        EXPECT_EQ(operations().back().type(), QStringLiteral("table.creer"));
        // A null row in the snapshot says that the table did not exist before the operation.
        EXPECT_EQ(annulation(), R"({"multi":[{"table":"tables_resto_locales","uuid":"u-1","ligne":null}]})");
        const auto ecrite = tableLue(QStringLiteral("u-1"));
        // Asserted rather than expected, since the lines below dereference the optional.
        ASSERT_TRUE(ecrite);
        EXPECT_EQ(ecrite->statut(), QStringLiteral("libre"));
        EXPECT_EQ(ecrite->type(), c.estService ? QStringLiteral("service") : QStringLiteral("standard"));
        // Protection follows the flag obtained, not the one asked for: the refused second
        // designation leaves an ordinary, unprotected table.
        EXPECT_EQ(ecrite->estProtegee(), c.estService);
        EXPECT_EQ(ecrite->ordre(), std::nullopt);
        EXPECT_EQ(ecrite->fusionneeAvecUuid(), std::nullopt);
    }
}

// One case for each creation rule, then a creation that sits exactly on the limits to show where
// they lie.
TEST_F(Tables, uneCreationRefuseeNEcritRien)
{
    table(QStringLiteral("t-7"), QStringLiteral("7"));
    // Exactly the longest number allowed. One more letter makes 51 characters, which the second
    // case expects to be refused.
    const QString cinquante(50, QLatin1Char('A'));
    struct Cas
    {
        QString numero;
        qint64 capacite;
        const char *code;
        const char *message;
    };
    // Each input breaks a single rule. The checks work on the trimmed number: three blanks count
    // as missing, and " 7 " collides with the seeded "7".
    const Cas cas[] = {
        {QStringLiteral("   "), 2, "numero_requis", "Le numéro de table est obligatoire."},
        {cinquante + QLatin1Char('A'), 2, "numero_trop_long", "Le numéro est trop long (50 caractères)."},
        {QStringLiteral("8"), 0, "capacite_invalide", "La capacité doit être au moins 1."},
        {QStringLiteral(" 7 "), 2, "numero_table_utilise", "Ce numéro de table est déjà utilisé."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        EXPECT_THAT([&] { service.creerTable(c.numero, std::nullopt, c.capacite, std::nullopt, false); },
                    LeveRefus(c.code, c.message));
        // The one row left is the seeded "t-7".
        EXPECT_EQ(tables().size(), 1u);
        EXPECT_TRUE(operations().empty());
    }
    // Both bounds are inclusive: 50 characters and a capacity of 1 pass together, taking the count
    // from one row to two.
    service.creerTable(cinquante, std::nullopt, 1, std::nullopt, false);
    EXPECT_EQ(tables().size(), 2u);
}

// Only the fields whose final value differs are sent, in the table's own
// order whatever the order given; the row gets all seven editable columns.
TEST_F(Tables, uneModificationNEnvoieQueCeQuiChange)
{
    // A null list of sent fields means that the edit comes to nothing: no operation is queued and
    // the row stays identical.
    struct Cas
    {
        const char *nom;
        const char *uuid;
        Json champs;
        const char *champsEnvoyes;
        bool estService;
    };
    // Values are compared after cleaning, so " 3 " equals the stored "3". Asking to designate
    // "t-3" while "t-s" holds the designation falls back to false, which is what "t-3" already
    // has, so nothing is sent. In the last case the keys are given zone first, and the ordered
    // JSON type keeps them so, which lets the payload prove that the service reorders them.
    const Cas cas[] = {
        {"memes valeurs", "t-3", {{"numero_table", " 3 "}, {"nom", "Bar"}, {"capacite_table", 4}, {"ordre", 2}}, nullptr, false},
        {"nom de la table service", "t-s", {{"nom", " Vip "}}, R"({"nom":"Vip"})", true},
        {"fin de la designation", "t-s", {{"est_table_service", false}}, R"({"est_table_service":false})", false},
        {"designation deja prise", "t-3", {{"est_table_service", true}}, nullptr, false},
        {"standard qui le reste", "t-3", {{"est_table_service", false}}, nullptr, false},
        {"rang efface", "t-3", {{"ordre", nullptr}}, R"({"ordre":null})", false},
        {"ordre des cles",
         "t-3",
         {{"zone", nullptr}, {"capacite_table", 6}, {"nom", "  "}, {"numero_table", " 4 "}},
         R"({"numero_table":"4","nom":null,"capacite_table":6,"zone":null})",
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.tablesRestoLocales());
        base.supprimerTout(base.outboxOps());
        // Both tables are written afresh because earlier cases rename "t-s", remove its
        // designation or clear the rank of "t-3".
        salle();
        const QString uuid = QString::fromLatin1(c.uuid);
        // A full copy taken before the edit: it is the expected row when nothing changes, and the
        // expected undo snapshot when something does.
        const TableRestoLocale avant = *tableLue(uuid);

        service.modifierTable(uuid, c.champs);

        const auto apres = tableLue(uuid);
        EXPECT_EQ(apres->type() == QStringLiteral("service"), c.estService);
        EXPECT_EQ(apres->estProtegee(), c.estService);
        if (!c.champsEnvoyes) {
            EXPECT_TRUE(operations().empty());
            EXPECT_EQ(*apres, avant);
            continue;
        }
        EXPECT_EQ(payload(), std::string(R"({"uuid":")") + c.uuid + R"(","champs":)" + c.champsEnvoyes + "}");
        EXPECT_EQ(operations().back().type(), QStringLiteral("table.modifier"));
        // The snapshot holds the whole earlier row, not just the edited fields, so it is wider
        // than the payload.
        EXPECT_EQ(annulation(), R"({"multi":[{"table":"tables_resto_locales","uuid":")" + std::string(c.uuid)
                                    + R"(","ligne":)" + avant.toJson().dump() + "}]}");
    }
    // Reads what the last case left in the database, so that case must stay last. The rank is
    // still 2 because that case did not name it.
    const auto modifiee = tableLue(QStringLiteral("t-3"));
    EXPECT_EQ(modifiee->numeroTable(), QStringLiteral("4"));
    EXPECT_EQ(modifiee->nom(), std::nullopt);
    EXPECT_EQ(modifiee->capacite(), 6);
    EXPECT_EQ(modifiee->zone(), std::nullopt);
    EXPECT_EQ(modifiee->ordre(), 2);
}

// The room is seeded once, outside the loop: a refused edit writes nothing, so each case finds the
// same rows.
TEST_F(Tables, uneModificationRefuseeNEcritRien)
{
    salle();
    struct Cas
    {
        const char *uuid;
        Json champs;
        const char *code;
        const char *message;
    };
    // One unknown field refuses the whole edit, even beside a valid one, and the message lists all
    // the unknown ones in the order given: "statut, couleur", without "nom". A capacity given as
    // the text "6" is refused rather than converted, and " 1" is trimmed before it is found to
    // clash with "t-s".
    const Cas cas[] = {
        {"t-absente", {{"nom", "X"}}, "introuvable", "Table introuvable."},
        {"t-3", {{"statut", "libre"}, {"nom", "X"}, {"couleur", 1}}, "champ_inconnu",
         "Champ non modifiable : statut, couleur."},
        {"t-3", {{"numero_table", "  "}}, "numero_requis", "Le numéro de table est obligatoire."},
        {"t-3", {{"numero_table", " 1"}}, "numero_table_utilise", "Ce numéro de table est déjà utilisé."},
        {"t-3", {{"capacite_table", 0}}, "capacite_invalide", "La capacité doit être au moins 1."},
        {"t-3", {{"capacite_table", "6"}}, "capacite_invalide", "La capacité doit être au moins 1."},
        {"t-3", {{"ordre", -1}}, "ordre_invalide", "L'ordre ne peut pas être négatif."},
    };
    // One snapshot is enough for all cases, since each must leave the rows equal to it.
    const auto avant = tables();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        EXPECT_THAT([&] { service.modifierTable(QString::fromLatin1(c.uuid), c.champs); }, LeveRefus(c.code, c.message));
        EXPECT_EQ(tables(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

// The first reason that applies, in a fixed order: a protected table that
// is also occupied is refused as the service table.
TEST_F(Tables, uneSuppressionDonneLaPremiereRaisonQuiSApplique)
{
    // Each case carries a function that puts "t-3" in the blocking state, run after the room is
    // seeded again.
    struct Cas
    {
        const char *nom;
        std::function<void()> preparer;
        const char *code;
        const char *message;
    };
    const Cas cas[] = {
        {"table service occupee",
         [&] {
             // Sets two blocking reasons at once, so the expected code shows which is tested
             // first. The name is left alone, which is why the message can quote "Table 3 - Bar".
             base.mettreAJour(base.tablesRestoLocales(),
                              TablesRestoLocalesCompanion{.statut = QStringLiteral("occupee"), .type = QStringLiteral("service"),
                                                          .estProtegee = true},
                              base.tablesRestoLocales().uuid().egal(QStringLiteral("t-3")));
         },
         "table_service_protegee", "« Table 3 - Bar » est désignée comme table service : elle ne peut pas être supprimée tant que cette "
         "désignation est active."},
        {"occupee",
         [&] {
             base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QStringLiteral("occupee")},
                              base.tablesRestoLocales().uuid().egal(QStringLiteral("t-3")));
         },
         "suppression_table_occupee", "Impossible de supprimer une table actuellement occupée. Veuillez d'abord libérer la table."},
        {"fusionnee",
         [&] {
             // Here "t-3" is the secondary side of a merge, while the next case makes it the
             // principal.
             base.mettreAJour(base.tablesRestoLocales(),
                              TablesRestoLocalesCompanion{.statut = QStringLiteral("fusionnee"),
                                                          .fusionneeAvecUuid = QStringLiteral("t-s")},
                              base.tablesRestoLocales().uuid().egal(QStringLiteral("t-3")));
         },
         "suppression_table_fusionnee", "Cette table est actuellement fusionnée avec une autre. Séparez-la d'abord."},
        {"principale",
         [&] {
             // The row of "t-3" itself stays free: the refusal can only come from looking for
             // other tables that point to it.
             table(QStringLiteral("t-5"), QStringLiteral("5"), QStringLiteral("fusionnee"),
                   {.fusionneeAvecUuid = QStringLiteral("t-3")});
         },
         "suppression_table_principale", "Cette table est la table principale d'une fusion en cours. Séparez les tables fusionnées d'abord."},
        {"commande en attente", [&] { commande(QStringLiteral("c-1"), QStringLiteral("t-3"), QStringLiteral("attente")); },
         "suppression_commande_en_cours", "Une commande est en cours sur cette table. Veuillez d'abord la clôturer."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The room has to be rebuilt and the orders emptied, or the state set up by one case would
        // decide the refusal of the next. The queue needs no reset, as refusals add nothing to it.
        base.supprimerTout(base.tablesRestoLocales());
        base.supprimerTout(base.commandesRestoLocales());
        salle();
        c.preparer();
        const auto avant = tables();
        EXPECT_THAT([&] { service.supprimerTable(QStringLiteral("t-3")); }, LeveRefus(c.code, c.message));
        EXPECT_EQ(tables(), avant);
        EXPECT_TRUE(operations().empty());
    }

    base.supprimerTout(base.tablesRestoLocales());
    base.supprimerTout(base.commandesRestoLocales());
    salle();
    // A paid order on the table does not block its deletion, unlike the pending one of the last
    // case.
    commande(QStringLiteral("c-1"), QStringLiteral("t-3"), QStringLiteral("payee"));
    // Read before the deletion, since the undo snapshot must hold the full row and it can no
    // longer be read afterwards.
    const Json avant = tableLue(QStringLiteral("t-3"))->toJson();
    service.supprimerTable(QStringLiteral("t-3"));
    EXPECT_FALSE(tableLue(QStringLiteral("t-3")));
    EXPECT_EQ(payload(), R"({"uuid":"t-3"})");
    EXPECT_EQ(operations().back().type(), QStringLiteral("table.supprimer"));
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"tables_resto_locales","uuid":"t-3","ligne":)" + avant.dump() + "}]}");
}

// A pending or confirmed reservation from today on blocks any change made
// by hand; a past or cancelled one does not.
TEST_F(Tables, unStatutALaMainSeRefuseSurUneTableReservee)
{
    salle();
    const char *reservee = "Cette table a une réservation active : gérez-la depuis les réservations.";
    // A null date means that no reservation is seeded, and a null code means that the change must
    // be accepted.
    struct Cas
    {
        const char *nom;
        const char *date;
        const char *statutReservation;
        const char *statut;
        const char *code;
        const char *message;
    };
    // The test day is 2026-03-29, so the reservation of that day still blocks and the one of the
    // 28th no longer does. The first case has no reservation at all: "prete" is refused for its
    // own sake, as a status that cannot be set by hand on a table.
    const Cas cas[] = {
        {"etat de la cuisine", nullptr, nullptr, "prete", "statut_invalide", "Statut invalide."},
        {"en attente dans trois jours", "2026-04-01", "en_attente", "inactive", "reservation_active", reservee},
        {"confirmee aujourd'hui", "2026-03-29", "confirmee", "occupee", "reservation_active", reservee},
        {"confirmee hier", "2026-03-28", "confirmee", "occupee", nullptr, nullptr},
        {"annulee demain", "2026-03-30", "annulee", "inactive", nullptr, nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.reservationsLocales());
        base.supprimerTout(base.outboxOps());
        // Accepted cases leave the table occupied or inactive. Back at "libre", each requested
        // status is a real change, and a refusal can be checked against a known value.
        base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QStringLiteral("libre")},
                         base.tablesRestoLocales().uuid().egal(QStringLiteral("t-3")));
        if (c.date)
            reservation(QStringLiteral("t-3"), QString::fromLatin1(c.date), QString::fromLatin1(c.statutReservation));
        const QString statut = QString::fromLatin1(c.statut);
        if (c.code) {
            EXPECT_THAT([&] { service.changerStatutTable(QStringLiteral("t-3"), statut); }, LeveRefus(c.code, c.message));
            EXPECT_EQ(tableLue(QStringLiteral("t-3"))->statut(), QStringLiteral("libre"));
            EXPECT_TRUE(operations().empty());
            continue;
        }
        service.changerStatutTable(QStringLiteral("t-3"), statut);
        EXPECT_EQ(tableLue(QStringLiteral("t-3"))->statut(), statut);
        EXPECT_EQ(operations().back().type(), QStringLiteral("table.statut"));
        EXPECT_EQ(payload(), R"({"uuid":"t-3","statut":")" + statut.toStdString() + R"("})");
    }
}

// The reservation would block a real change, so getting through without a refusal shows that an
// unchanged status is settled before reservations are considered.
TEST_F(Tables, leMemeStatutNeMetRienEnFileEtLaFusionResteLiee)
{
    table(QStringLiteral("t-2"), QStringLiteral("2"), QStringLiteral("fusionnee"), {.fusionneeAvecUuid = QStringLiteral("t-1")});
    reservation(QStringLiteral("t-2"), QStringLiteral("2026-04-02"), QStringLiteral("confirmee"));
    service.changerStatutTable(QStringLiteral("t-2"), QStringLiteral("fusionnee"));
    EXPECT_TRUE(operations().empty());

    // The till's right is enough.
    base.supprimerTout(base.reservationsLocales());
    // Removes the rights granted by the constructor, so that the next change rests on the single
    // one granted below.
    base.supprimerTout(base.droitsLocaux());
    accorder({QStringLiteral("resto.caisse.operation")});
    service.changerStatutTable(QStringLiteral("t-2"), QStringLiteral("reservee"));
    EXPECT_EQ(tableLue(QStringLiteral("t-2"))->statut(), QStringLiteral("reservee"));
    // Setting a status by hand touches the status alone: the link to the principal outlives the
    // "fusionnee" status.
    EXPECT_EQ(tableLue(QStringLiteral("t-2"))->fusionneeAvecUuid(), QStringLiteral("t-1"));
}

// The secondaries in the order given, without repeats nor the principal;
// one that is not free refuses the whole merge.
TEST_F(Tables, uneFusionLieLesTablesLibresALaPrincipale)
{
    // The principal is occupied on purpose: only the secondaries have to be free.
    table(QStringLiteral("t-a"), QStringLiteral("A"), QStringLiteral("occupee"));
    table(QStringLiteral("t-b"), QStringLiteral("B"));
    table(QStringLiteral("t-c"), QStringLiteral("C"));
    table(QStringLiteral("t-d"), QStringLiteral("D"), QStringLiteral("occupee"));
    struct Cas
    {
        QStringList uuids;
        const char *code;
        const char *message;
    };
    // In the first case the only table given is the principal itself, and dropping it leaves an
    // empty list. In the other two "t-b" could be merged, but its neighbour could not, and "t-b"
    // must stay untouched.
    const Cas cas[] = {
        {{QStringLiteral("t-a")}, "fusion_sans_table", "Sélectionnez au moins une autre table à fusionner."},
        {{QStringLiteral("t-b"), QStringLiteral("t-x")}, "introuvable", "Une des tables sélectionnées est introuvable."},
        {{QStringLiteral("t-b"), QStringLiteral("t-d")}, "table_non_libre",
         "La table D n'est pas libre et ne peut pas être fusionnée."},
    };
    const auto avant = tables();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        EXPECT_THAT([&] { service.fusionner(QStringLiteral("t-a"), c.uuids); }, LeveRefus(c.code, c.message));
        EXPECT_EQ(tables(), avant);
        EXPECT_TRUE(operations().empty());
    }
    // A missing principal has the same code as a missing secondary, but its own message.
    EXPECT_THAT([&] { service.fusionner(QStringLiteral("t-x"), {QStringLiteral("t-b")}); },
                LeveRefus("introuvable", "Table introuvable."));

    const Json b = tableLue(QStringLiteral("t-b"))->toJson();
    const Json c = tableLue(QStringLiteral("t-c"))->toJson();
    // The list b, a, c, b is reduced to b, c: the principal is dropped and the first mention of a
    // repeated table is kept.
    service.fusionner(QStringLiteral("t-a"),
                      {QStringLiteral("t-b"), QStringLiteral("t-a"), QStringLiteral("t-c"), QStringLiteral("t-b")});

    EXPECT_EQ(payload(), R"({"principale_uuid":"t-a","secondaires":["t-b","t-c"]})");
    EXPECT_EQ(operations().back().type(), QStringLiteral("tables.fusionner"));
    // The snapshot follows the order of the secondaries and has no entry for the principal, whose
    // row the merge leaves as it was.
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"tables_resto_locales","uuid":"t-b","ligne":)" + b.dump()
                                + R"(},{"table":"tables_resto_locales","uuid":"t-c","ligne":)" + c.dump() + "}]}");
    for (const char *uuid : {"t-b", "t-c"}) {
        EXPECT_EQ(tableLue(QString::fromLatin1(uuid))->statut(), QStringLiteral("fusionnee"));
        EXPECT_EQ(tableLue(QString::fromLatin1(uuid))->fusionneeAvecUuid(), QStringLiteral("t-a"));
    }
    EXPECT_EQ(tableLue(QStringLiteral("t-a"))->statut(), QStringLiteral("occupee"));
}

TEST_F(Tables, uneSeparationLibereSeulementLesTablesLiees)
{
    table(QStringLiteral("t-a"), QStringLiteral("A"), QStringLiteral("occupee"));
    table(QStringLiteral("t-b"), QStringLiteral("B"), QStringLiteral("fusionnee"), {.fusionneeAvecUuid = QStringLiteral("t-a")});
    // Linked to another principal, so it must come through the split of "t-a" still merged.
    table(QStringLiteral("t-c"), QStringLiteral("C"), QStringLiteral("fusionnee"), {.fusionneeAvecUuid = QStringLiteral("t-z")});
    // A split is asked for from the principal. "t-b" is itself merged into another table but has
    // none merged into it, so it is refused.
    EXPECT_THAT([&] { service.separer(QStringLiteral("t-b")); },
                LeveRefus("aucune_fusion", "Cette table n'a aucune table fusionnée."));
    EXPECT_TRUE(operations().empty());

    const Json b = tableLue(QStringLiteral("t-b"))->toJson();
    service.separer(QStringLiteral("t-a"));

    EXPECT_EQ(payload(), R"({"principale_uuid":"t-a"})");
    EXPECT_EQ(operations().back().type(), QStringLiteral("tables.separer"));
    // Only the released table is in the snapshot, while the payload names just the principal.
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"tables_resto_locales","uuid":"t-b","ligne":)" + b.dump() + "}]}");
    EXPECT_EQ(tableLue(QStringLiteral("t-b"))->statut(), QStringLiteral("libre"));
    EXPECT_EQ(tableLue(QStringLiteral("t-b"))->fusionneeAvecUuid(), std::nullopt);
    EXPECT_EQ(tableLue(QStringLiteral("t-c"))->statut(), QStringLiteral("fusionnee"));
    EXPECT_EQ(tableLue(QStringLiteral("t-a"))->statut(), QStringLiteral("occupee"));
}

// Unranked tables first, then by rank, then by number compared as text;
// the list follows every change.
TEST_F(Tables, laSalleSeLitParRangPuisParNumeroEnTexte)
{
    // Ranks 1, 1, 0 and none, inserted out of order, give 5, 2, 10, 9: at equal rank "10" comes
    // before "9" because the texts are compared from their first character.
    table(QStringLiteral("t-9"), QStringLiteral("9"), QStringLiteral("libre"), {.ordre = 1});
    table(QStringLiteral("t-10"), QStringLiteral("10"), QStringLiteral("libre"), {.ordre = 1});
    table(QStringLiteral("t-2"), QStringLiteral("2"), QStringLiteral("libre"), {.ordre = 0});
    table(QStringLiteral("t-5"), QStringLiteral("5"));
    QStringList lus;
    // Declared after the list that its callback fills, so it is destroyed first and the callback
    // cannot write to a list that is gone.
    const auto observation = service.observerTables([&](const std::vector<TableRestoLocale> &liste) {
        lus.clear();
        for (const auto &t : liste)
            lus.append(t.numeroTable());
    });
    // Nothing is awaited after subscribing, so the first list must be delivered during the call
    // itself.
    EXPECT_EQ(lus, (QStringList{"5", "2", "10", "9"}));

    service.creerTable(QStringLiteral("1"), std::nullopt, 2, std::nullopt, false);
    // The new table has no rank, so it joins "5" at the head, where "1" sorts before it.
    EXPECT_EQ(lus, (QStringList{"1", "5", "2", "10", "9"}));
}

TEST_F(Tables, libelleAvecOuSansNom)
{
    // The label needs neither a service nor a database, so the row is built in memory with only
    // its name varying.
    const auto libelle = [](std::optional<QString> nom) {
        return RestoService::libelleTable(
            TableRestoLocale({.uuid = QStringLiteral("t"), .numeroTable = QStringLiteral("12"), .nom = std::move(nom),
                              .capacite = 1, .statut = QStringLiteral("libre"), .type = QStringLiteral("standard"),
                              .estProtegee = false}));
    };
    EXPECT_EQ(libelle(QStringLiteral("Terrasse")), QStringLiteral("Table 12 - Terrasse"));
    EXPECT_EQ(libelle(QString()), QStringLiteral("Table 12"));
    EXPECT_EQ(libelle(std::nullopt), QStringLiteral("Table 12"));
}
