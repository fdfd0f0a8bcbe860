/*
 * Checks which local rows the operations waiting in the outbox protect, by uuid or code through
 * uuidsEnAttente and by natural key through LignesEnAttente. Each test writes operations with a
 * type, a payload, a state and often an undo snapshot, then compares what is read back with the
 * rows those operations write. States matter as much as content: en_attente and a_reessayer count,
 * confirme and rejete do not. The fixture gives each test its own database, but the cases within a
 * test share it.
 */
#include "tests/support/app_temporaire.h"
#include "data/cles_naturelles.h"
#include "data/instantane_annulation.h"
#include "data/lignes_en_attente.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const std::string produit = "0b6e3c1a-1111-4a2b-9c3d-000000000001";
const std::string famille = "0b6e3c1a-2222-4a2b-9c3d-000000000002";
const std::string client = "0b6e3c1a-3333-4a2b-9c3d-000000000003";
const std::string document = "0b6e3c1a-4444-4a2b-9c3d-000000000004";
const std::string ligneDocument = "0b6e3c1a-5555-4a2b-9c3d-000000000005";
const std::string vente = "0b6e3c1a-6666-4a2b-9c3d-000000000006";

QString q(const std::string &texte)
{
    return QString::fromStdString(texte);
}

class EnAttenteEssai : public testing::Test
{
public:
    // Writes one outbox row, with payload and snapshot stored as JSON text. Without annulation the
    // column stays empty, so the protected rows can then come from the payload alone.
    void operation(const QString &type, const Json &payload, const QString &etat = QStringLiteral("en_attente"),
                   std::optional<Json> annulation = std::nullopt)
    {
        base.inserer(
            base.outboxOps(),
            OutboxOpsCompanion::insert(
                QStringLiteral("op%1").arg(++operations), type, QString::fromStdString(payload.dump()), app.maintenant,
                {.etat = etat,
                 .annulation = annulation ? std::optional(QString::fromStdString(annulation->dump())) : std::nullopt}));
    }

    // app must stay declared before base, which is a reference into it: members are initialised in
    // the order of their declaration.
    AppTemporaire app;
    AppDatabase &base = app.base();
    // Incremented before use, so the ids run op1, op2 and on. It is not set back between cases,
    // though the outbox is emptied.
    int operations = 0;
};

TEST_F(EnAttenteEssai, lesOperationsEnAttenteProtegentLesLignesQuEllesEcrivent)
{
    const Json documentCree = {{"uuid", document},
                               {"client_uuid", client},
                               {"lignes", Json::array({{{"uuid", ligneDocument}, {"produit_uuid", produit}}})}};
    // A creation has no earlier row to restore, hence nullptr in both entries. The two entries
    // name the document and its line, which are exactly the uuids the case expects.
    const Json instantaneDocument = InstantaneAnnulation::multi(
        {InstantaneAnnulation::entree("documents_locaux", q(document), nullptr),
         InstantaneAnnulation::entree("document_lignes_locales", q(ligneDocument), nullptr)});
    struct Cas
    {
        const char *nom;
        std::function<void(EnAttenteEssai &)> semer;
        QSet<QString> attendus;
    };
    const Cas cas[] = {
        {"outbox vide", [](EnAttenteEssai &) {}, {}},
        {"produit modifié : son uuid, pas la famille que nomment ses champs",
         [](EnAttenteEssai &e) {
             // The famille uuid sits inside champs as a mere reference: the operation writes the
             // product, so only the product is expected.
             e.operation("produit.modifier", {{"uuid", produit}, {"champs", {{"famille_uuid", famille}}}});
         },
         {q(produit)}},
        {"document créé : lui et sa ligne, ni le client ni le produit qu'il nomme",
         [&](EnAttenteEssai &e) { e.operation("document.creer", documentCree, "en_attente", instantaneDocument); },
         {q(document), q(ligneDocument)}},
        {"à réessayer compte comme en attente",
         [](EnAttenteEssai &e) {
             e.operation("client.modifier", {{"uuid", client}}, "a_reessayer");
         },
         {q(client)}},
        {"confirmée et refusée ne comptent plus",
         [](EnAttenteEssai &e) {
             e.operation("client.modifier", {{"uuid", client}}, "confirme");
             e.operation("produit.supprimer", {{"uuid", produit}}, "rejete");
         },
         {}},
        {"vente et session de caisse ne protègent rien, même le produit vendu",
         [](EnAttenteEssai &e) {
             // Both the payload and the snapshot name uuids here, and still nothing is expected:
             // the type alone sets these operations apart.
             e.operation("vente.creer", {{"uuid", vente}, {"lignes", Json::array({{{"produit_uuid", produit}}})}},
                         "en_attente",
                         InstantaneAnnulation::entree("ventes_locales", q(vente), {{"statut", "valide"}}));
             e.operation("session.ouvrir", {{"uuid", client}});
         },
         {}},
        {"types voisins de vente. et session. : ils protègent leur ligne",
         [](EnAttenteEssai &e) {
             // In ASCII '-' comes just before '.' and '/' just after it, so a type range with a
             // bound off by one would wrongly leave these operations out.
             e.operation("vente", {{"uuid", produit}});
             e.operation("vente/annuler", {{"uuid", client}});
             e.operation("session-ouvrir", {{"uuid", famille}});
         },
         {q(produit), q(client), q(famille)}},
        {"code d'une liste de référence : la clé de son instantané",
         [](EnAttenteEssai &e) {
             // The payload holds no uuid, so the code A can be found as a row key only through the
             // snapshot entry.
             e.operation("tva.modifier", {{"code", "A"}, {"champs", {{"taux", 18}}}}, "en_attente",
                         InstantaneAnnulation::entree("tvas_locales", "A", nullptr));
         },
         {"A"}},
        {"identité de la société : le code de son instantané",
         [](EnAttenteEssai &e) {
             e.operation("societe.modifier", {{"champs", {{"nom", "Orvantis"}}}}, "en_attente",
                         InstantaneAnnulation::entree("societes_locales", "SOC1", nullptr));
         },
         {"SOC1"}},
        {"payload et instantané illisibles : rien, sans échec",
         [](EnAttenteEssai &e) {
             // Written without operation(), whose dump() can only give well-formed JSON. The id
             // opx cannot clash with the numbered ones.
             e.base.inserer(e.base.outboxOps(),
                            OutboxOpsCompanion::insert("opx", "produit.modifier", "{pas du json", e.app.maintenant,
                                                       {.annulation = QStringLiteral("[")}));
         },
         {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Leaves each case with its own operations only, since the database is shared by the whole
        // loop.
        base.supprimerTout(base.outboxOps());
        c.semer(*this);
        EXPECT_EQ(uuidsEnAttente(base), c.attendus);
    }
}

// The natural-key rows a pending operation writes: from its snapshot row,
// or, for a row it created, from the row as it stands.
TEST_F(EnAttenteEssai, lesClesNaturellesDesLignesEnAttenteSontProtegees)
{
    // This row must be in the table: its snapshot below is empty, so employee e1 and the day
    // 2026-03-02 can be read only from here.
    base.inserer(base.presencesLocales(), PresencesLocalesCompanion::insert("pr-nouvelle", "e1", "2026-03-02"));
    // Never inserted in the table, so the key of e2 on 2026-03-03 can come only from the snapshot.
    const auto presenceAvant = PresenceLocale({.uuid = QStringLiteral("pr-modifiee"),
                                               .employeUuid = QStringLiteral("e2"),
                                               .datePresence = QStringLiteral("2026-03-03"),
                                               .statut = QStringLiteral("absent")});
    base.inserer(base.comptaConfigsLocales(), ComptaConfigsLocalesCompanion::insert("cc1", "compte_caisse", "571000"));
    base.inserer(base.fneParametresLocaux(), FneParametresLocauxCompanion::insert("fne1"));

    operation("rh.presence", {{"uuid", "pr-nouvelle"}}, "en_attente",
              InstantaneAnnulation::entree(base.presencesLocales(), "pr-nouvelle", std::optional<PresenceLocale>()));
    operation("rh.presence", {{"uuid", "pr-modifiee"}}, "en_attente",
              InstantaneAnnulation::entree(base.presencesLocales(), "pr-modifiee", std::optional(presenceAvant)));
    operation("compta.configurer", {{"cle", "compte_caisse"}}, "a_reessayer",
              InstantaneAnnulation::entree("compta_configs_locales", "cc1", nullptr));
    // The row fne1 exists, but its operation is confirmed, so its key must not count as pending.
    operation("fne.parametres", {{"uuid", "fne1"}}, "confirme");

    const auto enAttente = LignesEnAttente::lire(base);
    struct Cas
    {
        const char *nom;
        QString table;
        QString cle;
        bool protegee;
    };
    // e1 is pending on 2026-03-02 and e2 on 2026-03-03; e1 on 2026-03-03 mixes the two and must
    // stay free, which shows that the key binds employee and day together.
    const Cas cas[] = {
        {"jour d'une présence créée", "presences_locales", ClesNaturelles::presence("e1", "2026-03-02"), true},
        {"jour d'une présence modifiée", "presences_locales", ClesNaturelles::presence("e2", "2026-03-03"), true},
        {"autre jour du même employé", "presences_locales", ClesNaturelles::presence("e1", "2026-03-03"), false},
        {"clé comptable créée", "compta_configs_locales", ClesNaturelles::comptaConfig("compte_caisse"), true},
        {"autre clé comptable", "compta_configs_locales", ClesNaturelles::comptaConfig("compte_banque"), false},
        {"ligne unique d'une opération confirmée", "fne_parametres_locaux", ClesNaturelles::ligneUnique(), false},
        {"même clé dans une autre table", "parametres_fidelite_locaux", ClesNaturelles::ligneUnique(), false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(enAttente.cleNaturelleEnAttente(c.table, c.cle), c.protegee);
    }

    // The same table and key gave false in the last case above. With this pending operation, a new
    // call to lire must give true, though pf1 is only in the snapshot.
    operation("fidelite.parametres", {{"uuid", "pf1"}}, "en_attente",
              InstantaneAnnulation::entree("parametres_fidelite_locaux", "pf1",
                                           {{"uuid", "pf1"},
                                            {"actif", false},
                                            {"modeGain", "fixe"},
                                            {"pointsFixeParVente", 1},
                                            {"montantParPointMineur", 100}}));
    EXPECT_TRUE(
        LignesEnAttente::lire(base).cleNaturelleEnAttente("parametres_fidelite_locaux", ClesNaturelles::ligneUnique()));
}

} // namespace
