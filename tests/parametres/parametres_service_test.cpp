/*
 * Exercises ParametresService over the fixture's database: listing the catalogue, merging stored
 * values over its defaults, and changing a setting. A change passes the checks on right, key and
 * value in that order, then leaves two traces that must agree: the row holding the new JSON text,
 * and an outbox operation carrying the new value with the row as it stood before. A refusal or a
 * failure must leave neither trace.
 */
#include "tests/parametres/essai_parametres.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"
#include "data/parametres/parametre_de.h"

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::Pair;

// One definition of each type. ticket_titre gives only its type, so its default is null.
const Json catalogueEssai = {
    {"ticket_copies", {{"type", "int"}, {"defaut", 1}, {"groupe", "Ticket"}, {"min", 1}, {"max", 5}}},
    {"caisse_bloque_stock_insuffisant", {{"type", "bool"}, {"defaut", true}, {"groupe", "Caisse"}}},
    {"ticket_largeur_mm",
     {{"type", "choix"}, {"defaut", "80"}, {"groupe", "Ticket"}, {"options", {{"58", "58 mm"}, {"80", "80 mm"}}}}},
    {"ticket_titre", {{"type", "text"}}},
};

class ServiceParametres : public EssaiParametres
{
protected:
    // The service was built by the base class before this write, so the tests count on it reading
    // the catalogue when called, not when constructed. A test that calls catalogue() again
    // replaces this one.
    ServiceParametres() { catalogue(catalogueEssai); }

    std::vector<OutboxOp> operations()
    {
        return base().selectionner(base().outboxOps(), {.ordre = {base().outboxOps().id().croissant()}});
    }
};

std::vector<QString> cles(const std::vector<ParametreDef> &definitions)
{
    std::vector<QString> resultat;
    for (const auto &definition : definitions)
        resultat.push_back(definition.cle);
    return resultat;
}

TEST_F(ServiceParametres, leCatalogueGardeSonOrdreEtLaisseLesDefinitionsIllisibles)
{
    // An entry is left out when it isn't an object or has no text under type; the others keep the
    // order written, which isn't alphabetical here so that a sort would show.
    catalogue(Json{{"zeta", {{"type", "bool"}}},
                   {"pas_un_objet", 3},
                   {"alpha", {{"type", "int"}}},
                   {"sans_type", {{"defaut", 1}}},
                   {"type_non_texte", {{"type", 1}}},
                   {"milieu", {{"type", "text"}}}});
    EXPECT_THAT(cles(service.catalogue()), ElementsAre("zeta", "alpha", "milieu"));
}

TEST_F(ServiceParametres, sansCatalogueLisibleLaListeEstVideEtToutParametreEstInconnu)
{
    // The right is checked before the key: without it definir would fail with droit_insuffisant
    // and say nothing of the catalogue.
    accorder({droits::societe_edit});
    for (const QString &texte : {QStringLiteral("{oups"), QStringLiteral("[1, 2]"), QStringLiteral("\"texte\"")}) {
        SCOPED_TRACE(texte.toStdString());
        catalogue(texte);
        EXPECT_TRUE(service.catalogue().empty());
        EXPECT_THAT([&] { service.definir(QStringLiteral("ticket_copies"), 2); }, LeveCode("parametre_inconnu"));
    }
    base().effacerEtats(QStringLiteral("parametres_catalogue"));
    EXPECT_TRUE(service.catalogue().empty());
    EXPECT_TRUE(operations().empty());
}

TEST_F(ServiceParametres, lesValeursStockeesRecouvrentLesDefautsEtGardentLesClesSansDefinition)
{
    stocker(QStringLiteral("ticket_copies"), QStringLiteral("3"));
    stocker(QStringLiteral("ticket_largeur_mm"), QStringLiteral("{oups"));
    stocker(QStringLiteral("cle_sans_definition"), QStringLiteral(R"({"a": [1, 2.5]})"));
    // ordered_json compares members in order, so this also fixes the layout: catalogue keys first,
    // in their order, then the stored key that has no definition. The unreadable ticket_largeur_mm
    // row gives way to the default "80".
    const Json attendu = {{"ticket_copies", 3},
                          {"caisse_bloque_stock_insuffisant", true},
                          {"ticket_largeur_mm", "80"},
                          {"ticket_titre", nullptr},
                          {"cle_sans_definition", {{"a", {1, 2.5}}}}};
    EXPECT_EQ(service.valeurs(), attendu);
}

TEST_F(ServiceParametres, sansCatalogueLesValeursSontCellesStockees)
{
    base().effacerEtats(QStringLiteral("parametres_catalogue"));
    stocker(QStringLiteral("ticket_copies"), QStringLiteral("2"));
    EXPECT_EQ(service.valeurs(), (Json{{"ticket_copies", 2}}));
}

struct CasRefus
{
    const char *nom;
    QStringList droits;
    QString cle;
    Json valeur;
    const char *code;
    QString message;
};

TEST_F(ServiceParametres, unRefusNEcritRienEtNeMetRienEnFile)
{
    const QString droit = QStringLiteral("Vous n'avez pas le droit de modifier les paramètres.");
    // Cases with two faults fix the order of the checks: with no right, an unknown key still gives
    // droit_insuffisant; with the right, the unknown key is reported whatever the value. Rights
    // are matched whole and with case, so Societe.edit or societe.edit.tout grants nothing.
    const CasRefus cas[] = {
        {"aucun droit", {}, "ticket_copies", 2, "droit_insuffisant", droit},
        {"la consultation seule", {droits::societe_view}, "ticket_copies", 2, "droit_insuffisant", droit},
        {"un code voisin", {"Societe.edit", "societe.edit.tout", "societe"}, "ticket_copies", 2, "droit_insuffisant",
         droit},
        {"le droit avant la cle", {}, "inconnue", 2, "droit_insuffisant", droit},
        {"une cle hors du catalogue", {droits::societe_edit}, "inconnue", 2, "parametre_inconnu",
         "Paramètre inconnu : inconnue."},
        {"la cle avant la valeur", {droits::societe_edit}, "inconnue", "x", "parametre_inconnu",
         "Paramètre inconnu : inconnue."},
        {"un entier hors bornes", {droits::societe_edit}, "ticket_copies", 6, "valeur_invalide",
         "Nombre entier attendu entre 1 et 5."},
        {"un booléen en nombre", {droits::societe_edit}, "caisse_bloque_stock_insuffisant", 0, "valeur_invalide",
         "Valeur oui/non attendue."},
        {"un choix en nombre", {droits::societe_edit}, "ticket_largeur_mm", 58, "valeur_invalide", "Choix invalide."},
        {"un texte trop long", {droits::societe_edit}, "ticket_titre", std::string(256, 'x'), "valeur_invalide",
         "Texte attendu (255 caractères maximum)."},
    };
    // Gives the refusals something to spoil: writing 2 or 6 would show as a change from 3.
    stocker(QStringLiteral("ticket_copies"), QStringLiteral("3"));
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Rights granted to one case would otherwise still be there for the next.
        base().supprimerTout(base().droitsLocaux());
        accorder(c.droits);
        try {
            service.definir(c.cle, c.valeur);
            // Reached only if definir returns; ADD_FAILURE doesn't stop the test, so the row and
            // the queue are still checked below.
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &refus) {
            EXPECT_EQ(refus.code(), QString::fromLatin1(c.code));
            EXPECT_EQ(refus.message(), c.message);
        }
        EXPECT_THAT(lignes(), ElementsAre(Pair("ticket_copies", "3")));
        EXPECT_TRUE(operations().empty());
    }
}

struct CasDefinir
{
    const char *nom;
    // The row held before, none for no row.
    std::optional<QString> avant;
    QString cle;
    Json valeur;
    QString stocke;
    // The former row as the undo data must hold it, its valeur being the stored text "2" and not
    // the number 2; null when no row existed.
    Json ligneAvant;
};

TEST_F(ServiceParametres, definirEcritLaLigneEtMetEnFileLaValeurAvecLaLigneDAvant)
{
    accorder({droits::societe_edit});
    const CasDefinir cas[] = {
        {"remplace une ligne", QStringLiteral("2"), "ticket_copies", 3, "3",
         {{"cle", "ticket_copies"}, {"valeur", "2"}}},
        {"cree la ligne", {}, "ticket_copies", 5, "5", nullptr},
        {"un booléen", QStringLiteral("true"), "caisse_bloque_stock_insuffisant", false, "false",
         {{"cle", "caisse_bloque_stock_insuffisant"}, {"valeur", "true"}}},
        {"un choix, en texte", {}, "ticket_largeur_mm", "58", R"("58")", nullptr},
        {"un texte", {}, "ticket_titre", "Caisse \"principale\"", R"("Caisse \"principale\"")", nullptr},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base().supprimerTout(base().parametresLocaux());
        base().supprimerTout(base().outboxOps());
        if (c.avant)
            stocker(c.cle, *c.avant);
        // Moves the clock for each case, so creeLe matches only if the service asks for the time
        // at each call.
        app.maintenant = app.maintenant.addSecs(60);

        service.definir(c.cle, c.valeur);

        EXPECT_THAT(lignes(), ElementsAre(Pair(c.cle, c.stocke)));
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        const OutboxOp &op = ops.front();
        EXPECT_EQ(op.opUuid(), QStringLiteral("op-%1").arg(uuids));
        EXPECT_EQ(op.type(), QStringLiteral("parametre.definir"));
        EXPECT_EQ(op.etat(), QStringLiteral("en_attente"));
        EXPECT_EQ(op.tentatives(), 0);
        EXPECT_EQ(op.creeLe(), app.maintenant);
        // Compared as text, so member order counts: cle, then valeur. The value is the JSON
        // itself, such as the number 3, whereas the row holds its text.
        EXPECT_EQ(op.payload().toStdString(), (Json{{"cle", c.cle.toStdString()}, {"valeur", c.valeur}}).dump());
        const Json annulation = {
            {"multi", {{{"table", "parametres_locaux"}, {"uuid", c.cle.toStdString()}, {"ligne", c.ligneAvant}}}}};
        ASSERT_TRUE(op.annulation());
        EXPECT_EQ(op.annulation()->toStdString(), annulation.dump());
    }
}

// An unchanged value takes no shortcut: two calls with 2 over a stored 2 give two operations.
TEST_F(ServiceParametres, uneValeurEgaleALaValeurStockeeEstQuandMemeMiseEnFile)
{
    accorder({droits::societe_edit});
    stocker(QStringLiteral("ticket_copies"), QStringLiteral("2"));
    service.definir(QStringLiteral("ticket_copies"), 2);
    service.definir(QStringLiteral("ticket_copies"), 2);
    EXPECT_EQ(operations().size(), 2u);
    EXPECT_THAT(lignes(), ElementsAre(Pair("ticket_copies", "2")));
}

TEST_F(ServiceParametres, laValeurDefinieEstCelleQueLitLeLecteur)
{
    accorder({droits::societe_edit});
    // The service must store the quotes of the JSON text: a bare 58 would be a number, and the
    // text reader would answer 80, from the catalogue's default.
    service.definir(QStringLiteral("ticket_largeur_mm"), "58");
    EXPECT_EQ(parametreDe<QString>(base(), QStringLiteral("ticket_largeur_mm"), QStringLiteral("80")),
              QStringLiteral("58"));
    service.definir(QStringLiteral("ticket_copies"), 4);
    EXPECT_EQ(parametreDe<qint64>(base(), QStringLiteral("ticket_copies"), 1), 4);
}

TEST_F(ServiceParametres, unEchecDeLaMiseEnFileNeLaissePasLaValeur)
{
    accorder({droits::societe_edit});
    stocker(QStringLiteral("ticket_copies"), QStringLiteral("2"));
    // A second service on the same database, whose uuid source throws so that queuing fails. The
    // row must still hold 2 afterwards: writing it and queuing the operation succeed or fail
    // together.
    ParametresService enPanne(
        base(), [this] { return app.maintenant; }, []() -> QString { throw std::runtime_error("plus d'uuid"); });
    EXPECT_THROW(enPanne.definir(QStringLiteral("ticket_copies"), 3), std::runtime_error);
    EXPECT_THAT(lignes(), ElementsAre(Pair("ticket_copies", "2")));
    EXPECT_TRUE(operations().empty());
}

} // namespace
