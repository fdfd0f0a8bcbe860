/*
 * Runs the creation and modification of stores against a test database and checks the stored row,
 * the operation queued in the outbox and the undo snapshot it carries. Refusals and accepted
 * changes are tables of cases, and one loop per table resets the database, makes the call and
 * compares the state before and after. A refused call must leave the stores and the outbox as they
 * were. An accepted one must change only the expected columns and queue only the fields that
 * differ.
 */
#include "gestion/droits.h"
#include "tests/gestion/banc_gestion.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_magasins.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

class Magasins : public BancGestion
{
protected:
    Magasins() { remettre(); }

    // Two active stores and an inactive one, the right granted, an empty outbox.
    void remettre()
    {
        repartir({droits::societe_edit}, base.magasinsLocaux());
        magasin("m-1", "Plateau", {.code = QStringLiteral("MAG-1"), .adresse = QStringLiteral("Rue 12"),
                                   .telephone = QStringLiteral("0102")});
        magasin("m-2", "Cocody", {});
        magasin("m-3", "Yopougon", {.statut = QStringLiteral("inactif")});
    }
    void magasin(const char *uuid, const char *nom, MagasinsLocauxCompanion autres)
    {
        base.inserer(base.magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
    }
    std::optional<MagasinLocal> lire(const QString &uuid)
    {
        return base.magasinsLocaux().trouver(uuid);
    }
    // Reads the whole table, so that a refused call which touched another store would be noticed
    // too.
    std::vector<MagasinLocal> tous() { return base.selectionner(base.magasinsLocaux()); }

    GestionMagasins magasins{contexte};
};

struct Refus
{
    const char *nom;
    std::function<void(GestionMagasins &)> appel;
    const char *code;
    const char *message;
    // Runs after the reset and before the reference copy is taken. Left empty when the standard
    // rows are enough, so the loop tests it before calling: an empty std::function would throw.
    std::function<void(AppDatabase &)> preparer = {};
};

void sansDroit(AppDatabase &db)
{
    // The wipe comes first, otherwise the right granted by remettre() would remain beside the
    // neighbouring code and the call would be accepted.
    db.supprimerTout(db.droitsLocaux());
    // A neighbouring code is not the right.
    db.inserer(db.droitsLocaux(), DroitsLocauxCompanion::insert(QStringLiteral("societe.edition")));
}

// The ordered JSON keeps keys as they were written, and the refusals rely on it: nom, code, uuid
// gives a message that names code, then uuid.
void modifier(GestionMagasins &g, const char *uuid, Json champs)
{
    g.modifierMagasin(QString::fromUtf8(uuid), champs);
}

// Cases with two kinds of fault pin the order of the checks, since only the first kind is
// reported. Names are compared after trimming and without regard to case, and inactive stores
// count: " plateau " collides with Plateau and "YOPOUGON" with m-3. The minimum length also
// applies to the trimmed text, so "  A  " counts as one character. A null name is refused, not
// read as unchanged.
const Refus refus[] = {
    {"creation sans le droit", [](GestionMagasins &g) { g.creerMagasin("Marcory", {}, {}); }, "droit_insuffisant",
     droitRefuse, sansDroit},
    {"modification sans le droit", [](GestionMagasins &g) { modifier(g, "m-1", {{"nom", "Marcory"}}); },
     "droit_insuffisant", droitRefuse, sansDroit},
    // Rights come before the name.
    {"sans le droit et sans nom", [](GestionMagasins &g) { g.creerMagasin("", {}, {}); }, "droit_insuffisant",
     droitRefuse, sansDroit},
    {"creation d'un nom d'un caractere", [](GestionMagasins &g) { g.creerMagasin("  A  ", "Rue", "01"); }, "nom_requis",
     "Le nom doit contenir au moins 2 caractères."},
    {"creation d'un nom pris dans une autre casse", [](GestionMagasins &g) { g.creerMagasin(" plateau ", {}, {}); },
     "magasin_existant", "Un magasin porte déjà ce nom."},
    {"creation du nom d'un magasin inactif", [](GestionMagasins &g) { g.creerMagasin("YOPOUGON", {}, {}); },
     "magasin_existant", "Un magasin porte déjà ce nom."},
    {"magasin inconnu", [](GestionMagasins &g) { modifier(g, "m-9", {{"code", "X"}}); }, "introuvable",
     "Magasin introuvable."},
    {"cle code", [](GestionMagasins &g) { modifier(g, "m-1", {{"nom", "Marcory"}, {"code", "X"}, {"uuid", "m-2"}}); },
     "champ_inconnu", "Champ non modifiable : code, uuid."},
    {"modification d'un nom d'un caractere", [](GestionMagasins &g) { modifier(g, "m-1", {{"nom", " P "}}); },
     "nom_requis", "Le nom doit contenir au moins 2 caractères."},
    {"nom null", [](GestionMagasins &g) { modifier(g, "m-1", {{"nom", nullptr}}); }, "nom_requis",
     "Le nom doit contenir au moins 2 caractères."},
    {"nom qui n'est pas un texte", [](GestionMagasins &g) { modifier(g, "m-1", {{"nom", 42}}); }, "nom_requis",
     "Le nom doit contenir au moins 2 caractères."},
    {"nom d'un autre magasin dans une autre casse", [](GestionMagasins &g) { modifier(g, "m-1", {{"nom", "cocody"}}); },
     "magasin_existant", "Un magasin porte déjà ce nom."},
    // The name is checked before the status.
    {"nom pris et statut invalide",
     [](GestionMagasins &g) { modifier(g, "m-1", {{"statut", "ferme"}, {"nom", "Cocody"}}); }, "magasin_existant",
     "Un magasin porte déjà ce nom."},
    {"statut inconnu", [](GestionMagasins &g) { modifier(g, "m-1", {{"statut", "ferme"}}); }, "statut_invalide",
     "Statut invalide."},
    {"statut qui n'est pas un texte", [](GestionMagasins &g) { modifier(g, "m-1", {{"statut", false}}); },
     "statut_invalide", "Statut invalide."},
    {"dernier magasin actif",
     [](GestionMagasins &g) { modifier(g, "m-1", {{"statut", "inactif"}}); }, "dernier_magasin",
     "Il doit rester au moins un magasin actif.",
     [](AppDatabase &db) {
         // m-3 is already inactive, so switching m-2 off leaves m-1 as the last active store.
         // Without this step m-1 could be deactivated, as the accepted changes below show.
         db.mettreAJour(db.magasinsLocaux(), MagasinsLocauxCompanion{.statut = QStringLiteral("inactif")},
                        db.magasinsLocaux().uuid().egal(QStringLiteral("m-2")));
     }},
    {"adresse qui n'est pas un texte", [](GestionMagasins &g) { modifier(g, "m-1", {{"telephone", {1}}, {"adresse", 3}}); },
     "valeur_invalide", "Texte attendu pour : telephone, adresse."},
    {"gestion de stock en texte", [](GestionMagasins &g) { modifier(g, "m-1", {{"gestion_stock", "non"}}); },
     "valeur_invalide", "Vrai ou faux attendu pour : gestion_stock."},
    {"gestion de stock nulle", [](GestionMagasins &g) { modifier(g, "m-1", {{"gestion_stock", nullptr}}); },
     "valeur_invalide", "Vrai ou faux attendu pour : gestion_stock."},
};

} // namespace

TEST_F(Magasins, chaqueRefusDonneSonCodeEtSonMessageSansRienEcrire)
{
    for (const Refus &cas : refus) {
        SCOPED_TRACE(cas.nom);
        // Undoes what the previous case prepared, such as the wiped rights, which would otherwise
        // turn the following refusals into droit_insuffisant.
        remettre();
        if (cas.preparer)
            cas.preparer(base);
        // Taken after preparer, which may itself change a store: the last active store case
        // switches m-2 off.
        const auto avant = tous();
        try {
            cas.appel(magasins);
            // Reached only when the call did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &erreur) {
            EXPECT_EQ(erreur.code(), QString::fromUtf8(cas.code));
            EXPECT_EQ(erreur.message(), QString::fromUtf8(cas.message));
        }
        EXPECT_EQ(tous(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

TEST_F(Magasins, unNouveauMagasinEstActifSuitSonStockEtAttendSonCode)
{
    const QString uuid = magasins.creerMagasin(QStringLiteral("  Marcory Zone 4 "), QStringLiteral("   "),
                                              QStringLiteral(" 0708 "));

    // The first identifier drawn goes to the store and the second to the operation, hence u-2
    // below.
    EXPECT_EQ(uuid, QStringLiteral("u-1"));
    const auto cree = lire(uuid);
    ASSERT_TRUE(cree);
    EXPECT_EQ(cree->nom(), QStringLiteral("Marcory Zone 4"));
    EXPECT_EQ(cree->statut(), QStringLiteral("actif"));
    EXPECT_TRUE(cree->gestionStock());
    EXPECT_EQ(cree->code(), std::nullopt);
    EXPECT_EQ(cree->adresse(), std::nullopt);
    EXPECT_EQ(cree->telephone(), QStringLiteral("0708"));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("magasin.creer"));
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("u-2"));
    // Compared as text, so the order of the keys matters too, and the blank address is sent as
    // null rather than left out.
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"uuid":"u-1","nom":"Marcory Zone 4","adresse":null,"telephone":"0708"})"));
    // No row existed before the creation, so the snapshot has a null ligne under the new uuid.
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"magasins_locaux","uuid":"u-1","ligne":null})"));
}

// The lower bound of the name length: " Ab " has four characters but two once trimmed, which is
// enough for a creation, as "Cd" is for a modification.
TEST_F(Magasins, unNomDeDeuxCaracteresEstAccepte)
{
    magasins.creerMagasin(QStringLiteral(" Ab "), {}, {});
    magasins.modifierMagasin(QStringLiteral("m-2"), {{"nom", "Cd"}});
    EXPECT_EQ(lire(QStringLiteral("u-1"))->nom(), QStringLiteral("Ab"));
    EXPECT_EQ(lire(QStringLiteral("m-2"))->nom(), QStringLiteral("Cd"));
    EXPECT_EQ(operations().size(), 2u);
}

namespace {

// One accepted change, with the values given, the values queued and the columns altered kept apart
// because they can differ in content, order and key names.
struct Changement
{
    const char *nom;
    const char *uuid;
    Json champs;
    // "champs" of the payload, in its order; empty when nothing is queued.
    Json envoyes;
    // The columns that differ afterwards, in the row's JSON names.
    Json colonnes;
};

// A store's own name is not a duplicate, and a change of case alone counts as a change, while
// added blanks do not. Null has two meanings: it clears an address but keeps the status. The last
// case shows that the payload follows a fixed field order, whatever the order of the map.
const Changement changements[] = {
    {"son propre nom dans une autre casse", "m-1", {{"nom", "PLATEAU"}}, {{"nom", "PLATEAU"}}, {{"nom", "PLATEAU"}}},
    {"son propre nom entoure de blancs", "m-1", {{"nom", "  Plateau "}}, Json::object(), Json::object()},
    {"desactiver quand un autre reste actif", "m-1", {{"statut", "inactif"}}, {{"statut", "inactif"}},
     {{"statut", "inactif"}}},
    {"desactiver un magasin deja inactif", "m-3", {{"statut", "inactif"}}, Json::object(), Json::object()},
    {"statut null garde le statut", "m-1", {{"statut", nullptr}}, Json::object(), Json::object()},
    {"reactiver", "m-3", {{"statut", "actif"}}, {{"statut", "actif"}}, {{"statut", "actif"}}},
    {"adresse effacee", "m-1", {{"adresse", "  "}}, {{"adresse", nullptr}}, {{"adresse", nullptr}}},
    {"stock non suivi", "m-2", {{"gestion_stock", false}}, {{"gestion_stock", false}}, {{"gestionStock", false}}},
    // The dialog sends every field: only what differs goes.
    {"tout le dialogue sans changement", "m-1",
     {{"nom", "Plateau"}, {"adresse", "Rue 12 "}, {"telephone", "0102"}, {"gestion_stock", true}}, Json::object(),
     Json::object()},
    {"cles a rebours", "m-1",
     {{"gestion_stock", false}, {"telephone", "0708"}, {"adresse", nullptr}, {"statut", "inactif"}, {"nom", "Centre"}},
     {{"nom", "Centre"}, {"statut", "inactif"}, {"adresse", nullptr}, {"telephone", "0708"}, {"gestion_stock", false}},
     {{"nom", "Centre"}, {"statut", "inactif"}, {"gestionStock", false}, {"adresse", nullptr}, {"telephone", "0708"}}},
};

} // namespace

TEST_F(Magasins, uneModificationNEnvoieQueCeQuiChangeAvecLaLigneDAvant)
{
    for (const Changement &cas : changements) {
        SCOPED_TRACE(cas.nom);
        remettre();
        const QString uuid = QString::fromUtf8(cas.uuid);
        const MagasinLocal avant = *lire(uuid);

        magasins.modifierMagasin(uuid, cas.champs);

        Json attendue = avant.toJson();
        // Replaces the values of existing keys in place, so the order of colonnes has no effect
        // and the dump also covers the columns that must not move.
        attendue.update(cas.colonnes);
        EXPECT_EQ(lire(uuid)->toJson().dump(), attendue.dump());
        const auto ops = operations();
        // An object holding only a null is not empty: clearing the address must still queue an
        // operation.
        if (cas.envoyes.empty()) {
            EXPECT_TRUE(ops.empty());
            continue;
        }
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QStringLiteral("magasin.modifier"));
        EXPECT_EQ(ops[0].payload().toStdString(), Json({{"uuid", cas.uuid}, {"champs", cas.envoyes}}).dump());
        EXPECT_EQ(ops[0].annulation()->toStdString(),
                  Json({{"table", "magasins_locaux"}, {"uuid", cas.uuid}, {"ligne", avant.toJson()}}).dump());
    }
}
