/*
 * Runs customer creation, editing and deletion through GestionClients and checks both the stored
 * row and the operation queued for it. Two tables, one of refusals and one of edits, are each
 * walked by a single test that rebuilds the starting state before every case; two more tests
 * follow one creation and one deletion step by step. An accepted change must leave exactly one
 * operation, whose annulation holds the row as it stood before. A refused call, or an edit that
 * changes nothing, must leave the row and the queue untouched.
 */
#include "gestion/droits.h"
#include "tests/gestion/banc_gestion.h"
#include "gestion/gestion_clients.h"
#include "gestion/gestion_exception.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

// The database, the context and operations() are inherited, so the checks read back what the
// service under test has just written.
class Clients : public BancGestion
{
protected:
    // Tests that are not driven by a table rely on this first call; the two loops call remettre()
    // again themselves.
    Clients() { remettre(); }

    // One customer with every field set and points from the server, the
    // three rights granted, an empty outbox.
    void remettre()
    {
        // Comes before the insert because remettre() runs once per case: without a fresh start,
        // the c-1 left by the previous case would be inserted a second time.
        repartir({droits::clients_create, droits::clients_edit, droits::clients_delete},
                 base.clientsLocaux());
        // No field is null, so a test can see one being cleared. The code CL-7 and the 120 points
        // are sent by no accepted edit, which makes them witnesses for columns that must not move.
        base.inserer(base.clientsLocaux(),
                     ClientsLocauxCompanion::insert(QStringLiteral("c-1"), QStringLiteral("Awa Kone"),
                                                    {.telephone = QStringLiteral("0102"),
                                                     .email = QStringLiteral("awa@kone.ci"),
                                                     .adresse = QStringLiteral("Rue 12"),
                                                     .codeClient = QStringLiteral("CL-7"),
                                                     .ncc = QStringLiteral("NCC-1"),
                                                     .pointsFidelite = 120}));
    }
    std::optional<ClientLocal> lire(const QString &uuid)
    {
        return base.clientsLocaux().trouver(uuid);
    }
    std::vector<ClientLocal> tous() { return base.selectionner(base.clientsLocaux()); }

    // Built after the base class, whose contexte it needs.
    GestionClients clients{contexte};
};

// A refusal: the call to make and the exact code and message it must raise. A row that leaves
// sansDroit out runs with all three rights.
struct Refus
{
    const char *nom;
    // Takes the service as a parameter because the table lives at namespace scope, where no
    // fixture exists yet to capture.
    std::function<void(GestionClients &)> appel;
    const char *code;
    const char *message;
    // The one right taken away, if any.
    QLatin1String sansDroit = {};
};

// Drops the returned uuid, as these cases are expected to end in an exception. The fields not set
// here keep their defaults.
void creer(GestionClients &g, const char *nom, const char *email)
{
    g.creerClient({.nom = QString::fromUtf8(nom), .email = QString::fromUtf8(email)});
}

void modifier(GestionClients &g, const char *uuid, Json champs)
{
    g.modifierClient(QString::fromUtf8(uuid), champs);
}

// Rows with two faults fix which check wins. On a creation the right comes first, then the name,
// then the e-mail. One unknown key refuses the whole edit, even beside a valid name. The last row
// shows that non-text values are gathered into one message in the order of the map, here statut
// then telephone, and that the valid nom is not listed.
const Refus refus[] = {
    {"creation sans son droit", [](GestionClients &g) { creer(g, "Awa", ""); }, "droit_insuffisant", droitRefuse,
     droits::clients_create},
    {"modification sans son droit", [](GestionClients &g) { modifier(g, "c-1", {{"nom", "Awa"}}); },
     "droit_insuffisant", droitRefuse, droits::clients_edit},
    {"suppression sans son droit", [](GestionClients &g) { g.supprimerClient(QStringLiteral("c-1")); },
     "droit_insuffisant", droitRefuse, droits::clients_delete},
    // Rights before the name.
    {"sans droit et sans nom", [](GestionClients &g) { creer(g, "", ""); }, "droit_insuffisant", droitRefuse,
     droits::clients_create},
    {"nom de blancs", [](GestionClients &g) { creer(g, " \t ", ""); }, "nom_requis", "Le nom est obligatoire."},
    {"le nom avant l'e-mail", [](GestionClients &g) { creer(g, "", "faux"); }, "nom_requis", "Le nom est obligatoire."},
    {"e-mail sans point", [](GestionClients &g) { creer(g, "Awa", "awa@kone"); }, "email_invalide",
     "Adresse e-mail invalide."},
    {"e-mail avec un blanc", [](GestionClients &g) { creer(g, "Awa", " awa kone@k.ci "); }, "email_invalide",
     "Adresse e-mail invalide."},
    {"modification d'un client inconnu", [](GestionClients &g) { modifier(g, "c-9", {{"nom", "Awa"}}); },
     "introuvable", "Client introuvable."},
    {"suppression d'un client inconnu", [](GestionClients &g) { g.supprimerClient(QStringLiteral("c-9")); },
     "introuvable", "Client introuvable."},
    {"une cle hors liste a cote du nom", [](GestionClients &g) { modifier(g, "c-1", {{"nom", "Awa"}, {"points_fidelite", 5}}); },
     "champ_inconnu", "Champ non modifiable : points_fidelite."},
    {"nom efface", [](GestionClients &g) { modifier(g, "c-1", {{"nom", "  "}}); }, "nom_requis",
     "Le nom est obligatoire."},
    {"nom null", [](GestionClients &g) { modifier(g, "c-1", {{"nom", nullptr}}); }, "nom_requis",
     "Le nom est obligatoire."},
    {"e-mail change en invalide", [](GestionClients &g) { modifier(g, "c-1", {{"email", "awa@"}}); }, "email_invalide",
     "Adresse e-mail invalide."},
    {"e-mail qui n'est pas un texte", [](GestionClients &g) { modifier(g, "c-1", {{"email", {"a@b.ci"}}}); },
     "email_invalide", "Adresse e-mail invalide."},
    // The name's refusal comes first, whatever the map's order.
    {"e-mail non texte et nom efface", [](GestionClients &g) { modifier(g, "c-1", {{"email", 3}, {"nom", ""}}); },
     "nom_requis", "Le nom est obligatoire."},
    {"autres valeurs qui ne sont pas du texte",
     [](GestionClients &g) { modifier(g, "c-1", {{"statut", true}, {"telephone", 102}, {"nom", "Awa"}}); },
     "valeur_invalide", "Texte attendu pour : statut, telephone."},
};

} // namespace

// The outcome is compared on three sides: the exception, the customer table and the queue. An
// exception of another type is not caught here and fails the test.
TEST_F(Clients, chaqueRefusDonneSonCodeEtSonMessageSansRienEcrire)
{
    for (const Refus &cas : refus) {
        SCOPED_TRACE(cas.nom);
        // Needed for each case, since an earlier one may have taken a right away.
        remettre();
        // A default QLatin1String is null, which tells "no right to remove" from a real code. Only
        // that one row goes, so the refusal can only come from the missing right and not from an
        // empty table.
        if (!cas.sansDroit.isNull())
            base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(cas.sansDroit));
        // Read after the rights are set up and just before the call, so that any difference comes
        // from the call.
        const auto avant = tous();
        try {
            cas.appel(clients);
            // Records the failure without leaving the test, so the row and queue checks still run
            // for this case and the loop goes on.
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &erreur) {
            EXPECT_EQ(erreur.code(), QString::fromUtf8(cas.code));
            EXPECT_EQ(erreur.message(), QString::fromUtf8(cas.message));
        }
        EXPECT_EQ(tous(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

TEST_F(Clients, unNouveauClientEstActifSesTextesBlancsSontNuls)
{
    // Blanks are cut at both ends only: "  Jean  Yao " must become "Jean  Yao" with its inner
    // double space. An e-mail made of blanks and a null address must end up the same, as no value.
    const QString uuid = clients.creerClient({.nom = QStringLiteral("  Jean  Yao "),
                                              .telephone = QStringLiteral(" 0708 "),
                                              .email = QStringLiteral("   "),
                                              .adresse = QString(),
                                              .ncc = QStringLiteral(" 99A ")});

    // The bench hands out predictable uuids, and the first one must go to the customer.
    EXPECT_EQ(uuid, QStringLiteral("u-1"));
    const auto cree = lire(uuid);
    ASSERT_TRUE(cree);
    EXPECT_EQ(cree->nom(), QStringLiteral("Jean  Yao"));
    EXPECT_EQ(cree->telephone(), QStringLiteral("0708"));
    EXPECT_EQ(cree->email(), std::nullopt);
    EXPECT_EQ(cree->adresse(), std::nullopt);
    EXPECT_EQ(cree->ncc(), QStringLiteral("99A"));
    // Status, points and customer code were not given: a new customer starts active with 0 points
    // and no code.
    EXPECT_EQ(cree->statut(), QStringLiteral("ac"));
    EXPECT_EQ(cree->pointsFidelite(), 0);
    EXPECT_EQ(cree->codeClient(), std::nullopt);
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("client.creer"));
    // Compared as text, so the order of the keys counts too. Empty fields are sent as null rather
    // than left out, while status, points and code are not sent at all.
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(
                  R"({"uuid":"u-1","nom":"Jean  Yao","telephone":"0708","email":null,"adresse":null,"ncc":"99A"})"));
    // A null ligne records that no row existed before the creation.
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"clients_locaux","uuid":"u-1","ligne":null})"));
}

namespace {

// One edit of c-1 with what it must queue and what it must alter in the row. The two expectations
// are apart because the payload and the row order their keys differently.
struct Changement
{
    const char *nom;
    Json champs;
    // "champs" of the payload, in its order; empty when nothing is queued.
    Json envoyes;
    // The columns that differ afterwards, in the row's JSON names.
    Json colonnes;
};

// Values are cleaned before they are compared: "  Awa Kone  " equals the stored "Awa Kone", so
// nothing is queued. A null or blank telephone, e-mail or ncc clears the column, but a null statut
// counts as no change. The last row gives its keys backwards to show that the payload keeps its
// own order, with email before telephone, whereas the row has telephone first and ncc last.
const Changement changements[] = {
    {"des blancs autour du nom", {{"nom", "  Awa Kone  "}}, Json::object(), Json::object()},
    {"le formulaire sans changement",
     {{"nom", "Awa Kone"}, {"telephone", "0102"}, {"email", "awa@kone.ci "}, {"adresse", "Rue 12"}, {"ncc", "NCC-1"},
      {"statut", "ac"}},
     Json::object(), Json::object()},
    {"e-mail de blancs", {{"email", "   "}}, {{"email", nullptr}}, {{"email", nullptr}}},
    {"champs effaces", {{"ncc", ""}, {"telephone", nullptr}}, {{"telephone", nullptr}, {"ncc", nullptr}},
     {{"telephone", nullptr}, {"ncc", nullptr}}},
    {"desactive", {{"statut", "in"}}, {{"statut", "in"}}, {{"statut", "in"}}},
    {"statut null garde le statut", {{"statut", nullptr}}, Json::object(), Json::object()},
    {"cles a rebours",
     {{"statut", "in"}, {"ncc", "N2"}, {"adresse", "Rue 3"}, {"telephone", "0708"}, {"email", "a@b.ci"}, {"nom", "Awa"}},
     {{"nom", "Awa"}, {"email", "a@b.ci"}, {"telephone", "0708"}, {"adresse", "Rue 3"}, {"ncc", "N2"}, {"statut", "in"}},
     {{"nom", "Awa"}, {"telephone", "0708"}, {"email", "a@b.ci"}, {"adresse", "Rue 3"}, {"statut", "in"}, {"ncc", "N2"}}},
};

} // namespace

TEST_F(Clients, uneModificationNEnvoieQueCeQuiChangeEtNeToucheQueSesColonnes)
{
    for (const Changement &cas : changements) {
        SCOPED_TRACE(cas.nom);
        remettre();
        // The dereference relies on remettre() having just inserted c-1. The copy serves twice, as
        // the base of the expected row and as the expected snapshot.
        const ClientLocal avant = *lire(QStringLiteral("c-1"));

        clients.modifierClient(QStringLiteral("c-1"), cas.champs);

        Json attendue = avant.toJson();
        // Overwrites only the listed columns and leaves each key in its place, so the comparison
        // of whole rows also catches a column changed by mistake. Cases without a change must give
        // Json::object(), since update() throws on a null value.
        attendue.update(cas.colonnes);
        EXPECT_EQ(lire(QStringLiteral("c-1"))->toJson().dump(), attendue.dump());
        const auto ops = operations();
        // An edit that changes nothing succeeds silently: no exception, but no operation either.
        if (cas.envoyes.empty()) {
            EXPECT_TRUE(ops.empty());
            continue;
        }
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QStringLiteral("client.modifier"));
        EXPECT_EQ(ops[0].payload().toStdString(), Json({{"uuid", "c-1"}, {"champs", cas.envoyes}}).dump());
        // The snapshot holds the full previous row, not just the columns that changed.
        EXPECT_EQ(ops[0].annulation()->toStdString(),
                  Json({{"table", "clients_locaux"}, {"uuid", "c-1"}, {"ligne", avant.toJson()}}).dump());
    }
}

TEST_F(Clients, unClientAyantDesVentesSeSupprimeEtLesVentesRestent)
{
    // The sale points to c-1 through clientUuid, which must not block the deletion.
    base.inserer(base.ventesLocales(), VentesLocalesCompanion{.uuid = QStringLiteral("v-1"),
                                                              .numero = QStringLiteral("V-1"),
                                                              .sessionUuid = QStringLiteral("s-1"),
                                                              .magasinCode = QStringLiteral("M1"),
                                                              .deviseCode = QStringLiteral("XOF"),
                                                              .clientUuid = QStringLiteral("c-1"),
                                                              .totalMineur = 1000,
                                                              .montantHtMineur = 1000,
                                                              .montantTvaMineur = 0,
                                                              .venduLe = app.maintenant,
                                                              .opUuid = QStringLiteral("op-v")});
    // Must be read before the deletion, as the expected snapshot is built from it.
    const ClientLocal avant = *lire(QStringLiteral("c-1"));

    clients.supprimerClient(QStringLiteral("c-1"));

    EXPECT_EQ(lire(QStringLiteral("c-1")), std::nullopt);
    EXPECT_EQ(base.selectionner(base.ventesLocales()).size(), 1u);
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("client.supprimer"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"c-1"})"));
    EXPECT_EQ(ops[0].annulation()->toStdString(),
              Json({{"table", "clients_locaux"}, {"uuid", "c-1"}, {"ligne", avant.toJson()}}).dump());
    // The row is gone, so a second deletion is refused like that of an unknown customer.
    EXPECT_THAT([&] { clients.supprimerClient(QStringLiteral("c-1")); }, LeveCode("introuvable"));
}
