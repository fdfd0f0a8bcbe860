/*
 * Checks the four entry points of FneService: certifying a sale, issuing its credit note, saving
 * the connection settings and telling whether they are complete. The fixture prepares rights,
 * sales and results directly in the tables, standing in for what the server would send, and the
 * service is then judged by the rows and outbox operations it leaves. Refusals go through
 * verifierRefus, which also makes sure nothing was written. A request moves from unsent to
 * confirmed to answered, and the tests call the service again at each stage.
 */
#include "data/app_database.h"
#include "fne/fne_service.h"
#include "gestion/droits.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/matchers.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const char *const droitRefuse = "droit_insuffisant";

// A company whose user holds every right of the certification, a valid sale
// "v-1" and a cancelled one "v-2", a fixed clock and uuids "u-1", "u-2"…
class BancFne : public testing::Test
{
public:
    BancFne()
    {
        seulement({droits::vente_create, droits::ventes_annuler, droits::comptabilite_config, droits::societe_edit});
        vente("v-1", "valide");
        vente("v-2", "annulee");
    }

    // Replaces the whole set of rights, so a test names exactly what the user holds. The service
    // is not rebuilt afterwards: it has to read the rights at each call.
    void seulement(const QStringList &codes)
    {
        base.supprimerTout(base.droitsLocaux());
        for (const QString &code : codes)
            base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    }
    // Writes the sale row alone. Its opUuid has no matching operation in the outbox, so the tests
    // start with an empty queue and can count from zero.
    void vente(const char *uuid, const char *statut)
    {
        base.inserer(base.ventesLocales(), VentesLocalesCompanion{.uuid = QString::fromUtf8(uuid),
                                                                  .numero = QString::fromUtf8(uuid),
                                                                  .sessionUuid = QStringLiteral("s-1"),
                                                                  .magasinCode = QStringLiteral("M1"),
                                                                  .deviseCode = QStringLiteral("XOF"),
                                                                  .totalMineur = 1000,
                                                                  .montantHtMineur = 1000,
                                                                  .montantTvaMineur = 0,
                                                                  .statut = QString::fromUtf8(statut),
                                                                  .venduLe = app.maintenant,
                                                                  .opUuid = QStringLiteral("op-") + QString::fromUtf8(uuid)});
    }
    // Plays the part of a pull: a result arrives as a row, without going through the service. The
    // date is left out because these tests need no order between results.
    void resultat(const char *uuid, const char *type, const char *statut, const char *vente = "v-1")
    {
        base.inserer(base.fneCertificationsLocales(),
                     FneCertificationsLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(vente),
                                                               {.invoiceType = QString::fromUtf8(type),
                                                                .statut = QString::fromUtf8(statut)}));
    }
    void parametres(FneParametreLocal ligne) { base.inserer(base.fneParametresLocaux(), ligne); }
    // Moves one operation to another state as the sending would, leaving its other columns alone.
    // Confirming this way brings no result row, which lets a test stop between the two.
    void etatDe(const OutboxOp &op, const char *etat)
    {
        base.mettreAJour(base.outboxOps(), OutboxOpsCompanion{.etat = QString::fromUtf8(etat)},
                         base.outboxOps().id().egal(op.id()));
    }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    std::vector<FneParametreLocal> lignesParametres() { return base.selectionner(base.fneParametresLocaux()); }
    static Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }
    // An operation without a snapshot gives an empty text, on which the parse throws, so a missing
    // snapshot fails the test instead of passing for an empty one.
    static Json annulation(const OutboxOp &op) { return Json::parse(op.annulation().value_or(QString()).toStdString()); }

    // The refusal's code, and not a row nor an operation more. The message
    // is compared only when given: where it carries what was typed; the fixed
    // texts are checked once, in the refusals' table.
    void verifierRefus(const std::function<void()> &action, const char *code, const char *message = nullptr)
    {
        // The settings rows are compared whole, since a refusal could alter one without changing
        // their number; for the operations the count is enough to show that none was queued.
        const auto avant = lignesParametres();
        const auto nombre = operations().size();
        if (message)
            EXPECT_THAT(action, LeveRefus(code, message));
        else
            EXPECT_THAT(action, LeveCode(code));
        EXPECT_EQ(lignesParametres(), avant);
        EXPECT_EQ(operations().size(), nombre);
    }

    // The order of these members matters: base refers to app, and the service is built on base
    // with functions that read app and uuids. The constructor's body runs after them and can
    // already insert rows.
    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    // The counter goes up before use, so the first uuid is "u-1". A refusal that drew one would
    // shift the numbers expected later.
    FneService service{base, [this] { return app.maintenant; }, [this] { return QStringLiteral("u-%1").arg(++uuids); }};
};

TEST_F(BancFne, uneVenteValideSeCertifieUneFois)
{
    service.certifierVente(QStringLiteral("v-1"));
    ASSERT_EQ(operations().size(), 1u);
    const OutboxOp demande = operations().front();
    EXPECT_EQ(demande.type(), QStringLiteral("fne.certifier"));
    EXPECT_EQ(payload(demande), (Json{{"uuid", "u-1"}, {"vente_uuid", "v-1"}}));
    // An empty list: the request changes no local row, so undoing it has nothing to restore.
    EXPECT_EQ(annulation(demande), (Json{{"multi", Json::array()}}));

    // Unsent, then confirmed with its result still to come: the sale is not
    // offered again; the result in, a refused attempt may be tried again.
    verifierRefus([&] { service.certifierVente(QStringLiteral("v-1")); }, "demande_en_attente");
    // Confirmation alone does not free the sale. One confirmed request with no result is still a
    // wait, and a second request could certify the sale twice.
    etatDe(demande, "confirme");
    verifierRefus([&] { service.certifierVente(QStringLiteral("v-1")); }, "demande_en_attente");
    // One confirmed request now has its one result. As that result is a refusal, the sale is not
    // certified and the next call is accepted.
    resultat("e-1", "sale", "erreur");
    service.certifierVente(QStringLiteral("v-1"));
    EXPECT_EQ(operations().size(), 2u);
}

TEST_F(BancFne, lesRefusDUneCertification)
{
    struct Cas
    {
        const char *nom;
        const char *vente;
        const char *code;
    };
    // Attached to "v-3" and not to the default sale, so "v-1" stays uncertified for the check of
    // the rights below.
    resultat("c-3", "sale", "succes", "v-3");
    vente("v-3", "valide");
    // Each sale breaks a single rule: "v-9" has no row, "v-2" is cancelled, and "v-3" is valid but
    // already has a successful result.
    const Cas cas[] = {
        {"inconnue", "v-9", "vente_introuvable"},
        {"annulée", "v-2", "vente_non_valide"},
        {"déjà certifiée", "v-3", "deja_certifiee"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.certifierVente(QString::fromUtf8(c.vente)); }, c.code);
    }
    // Either right is enough.
    seulement({droits::comptabilite_config});
    service.certifierVente(QStringLiteral("v-1"));
    seulement({droits::ventes_annuler, droits::societe_edit});
    // "v-1" also has a request waiting by now, yet the refusal is about the right: that check
    // comes before the state of the sale is looked at.
    verifierRefus([&] { service.certifierVente(QStringLiteral("v-1")); }, droitRefuse);
}

TEST_F(BancFne, unAvoirPourUneVenteCertifieeSansAvoir)
{
    // A credit note needs a certification to cancel. This refusal uses up no uuid, as the request
    // accepted below still carries "u-1".
    verifierRefus([&] { service.genererAvoir(QStringLiteral("v-1")); }, "non_certifiee");
    resultat("c-1", "sale", "succes");
    service.genererAvoir(QStringLiteral("v-1"));
    const OutboxOp demande = operations().back();
    EXPECT_EQ(demande.type(), QStringLiteral("fne.avoir"));
    // The request names the certification "c-1", not the sale, so the service has to find the
    // sale's successful result before it can write the payload.
    EXPECT_EQ(payload(demande), (Json{{"uuid", "u-1"}, {"certification_uuid", "c-1"}}));
    verifierRefus([&] { service.genererAvoir(QStringLiteral("v-1")); }, "demande_en_attente");
    etatDe(demande, "confirme");
    // The same rule as for a certification: confirmed without a "refund" row is still waiting.
    // Once "a-1" is in, the reason changes to a credit note already issued.
    verifierRefus([&] { service.genererAvoir(QStringLiteral("v-1")); }, "demande_en_attente");
    resultat("a-1", "refund", "succes");
    verifierRefus([&] { service.genererAvoir(QStringLiteral("v-1")); },
                  "avoir_deja_emis");
    seulement({droits::vente_create, droits::societe_edit});
    // These two rights do not open the credit note, and the missing right is reported ahead of the
    // credit note that already exists.
    verifierRefus([&] { service.genererAvoir(QStringLiteral("v-1")); }, droitRefuse);
}

TEST_F(BancFne, uneAdresseDuServiceEstEnHttpsAvecUnHote)
{
    struct Cas
    {
        const char *test;
        const char *production;
        const char *texte;
    };
    const Cas cas[] = {
        {"https://fne.dgi.ci/api", "", nullptr},
        {"  https://fne.dgi.ci:8443/ws  ", "https://prod.fne.ci", nullptr},
        {"fne.dgi.ci", "", "Adresse invalide : fne.dgi.ci."},
        {"http://fne.dgi.ci", "", "Adresse invalide : http://fne.dgi.ci."},
        {"https://", "", "Adresse invalide : https://."},
        {"https:///chemin", "", "Adresse invalide : https:///chemin."},
        // The environment not chosen is checked as well.
        {"https://fne.dgi.ci", " ftp://prod.fne.ci ", "Adresse invalide : ftp://prod.fne.ci."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.test);
        const auto configurer = [&] {
            service.configurer(QStringLiteral("test"), QString::fromUtf8(c.test), QString::fromUtf8(c.production), {},
                               {});
        };
        // The first two entries do save settings. The refusals after them still hold, because
        // verifierRefus compares with the rows found just before the call and does not expect an
        // empty table.
        if (c.texte)
            verifierRefus(configurer, "adresse_invalide", c.texte);
        else
            EXPECT_NO_THROW(configurer());
    }
    verifierRefus([&] { service.configurer(QStringLiteral("demo"), {}, {}, {}, {}); }, "environnement_invalide");
    seulement({droits::comptabilite_config});
    // The right that is enough to certify a sale does not allow changing the settings.
    verifierRefus([&] { service.configurer(QStringLiteral("test"), {}, {}, {}, {}); }, droitRefuse);
}

TEST_F(BancFne, lesParametresGardentCeQuiNEstPasSaisiEtJamaisLesCles)
{
    // Holds a test address and key but nothing for production, so the save below has both values
    // to keep and values to fill in.
    const FneParametreLocal avant({.uuid = QStringLiteral("p-serveur"),
                                   .environnement = QStringLiteral("test"),
                                   .urlTest = QStringLiteral("https://test.fne.ci"),
                                   .urlProduction = std::nullopt,
                                   .cleTestDefinie = true,
                                   .cleProductionDefinie = false});
    parametres(avant);
    // A lone space counts as nothing typed, so the test address is kept, and the absent test key
    // leaves its flag set. The production key is trimmed before it is sent.
    service.configurer(QStringLiteral("production"), QStringLiteral(" "), QStringLiteral("https://prod.fne.ci"),
                       QString(), QStringLiteral("  cle-prod-secrete "));

    // The row has flags for the keys and no column for their text: after the save it says that a
    // production key is defined, without holding it.
    const FneParametreLocal attendu({.uuid = QStringLiteral("p-serveur"),
                                     .environnement = QStringLiteral("production"),
                                     .urlTest = QStringLiteral("https://test.fne.ci"),
                                     .urlProduction = QStringLiteral("https://prod.fne.ci"),
                                     .cleTestDefinie = true,
                                     .cleProductionDefinie = true});
    EXPECT_EQ(lignesParametres(), std::vector{attendu});
    const OutboxOp op = operations().back();
    EXPECT_EQ(op.type(), QStringLiteral("fne.configurer"));
    // Only what was typed is sent, so the kept test address is absent. The key travels here, in
    // the queued operation, which is the one place where this test finds its text.
    EXPECT_EQ(payload(op), (Json{{"environnement", "production"},
                                 {"url_production", "https://prod.fne.ci"},
                                 {"cle_production", "cle-prod-secrete"}}));
    // The snapshot holds the whole previous row, flags included, so undoing the save also takes
    // back the production key's flag.
    EXPECT_EQ(annulation(op), (Json{{"multi",
                                     {{{"table", "fne_parametres_locaux"}, {"uuid", "p-serveur"}, {"ligne", avant.toJson()}}}}}));
    EXPECT_TRUE(service.estConfigure());

    // Nothing typed clears nothing.
    service.configurer(QStringLiteral("production"), {}, {}, {}, {});
    EXPECT_EQ(lignesParametres(), std::vector{attendu});
    // With nothing typed the payload shrinks to the environment, which tells the receiver nothing
    // about addresses or keys instead of sending empty ones.
    EXPECT_EQ(payload(operations().back()), (Json{{"environnement", "production"}}));
}

TEST_F(BancFne, configureQuandLEnvironnementChoisiASonAdresseEtSaCle)
{
    struct Cas
    {
        const char *nom;
        std::optional<FneParametreLocal> ligne;
        bool configure;
    };
    const auto ligne = [](const char *environnement, const char *test, bool cleTest, const char *production,
                          bool cleProduction) {
        // A null text becomes an absent address and any other text is stored as it stands, so the
        // table can hold both forms.
        const auto adresse = [](const char *texte) {
            return texte ? std::optional(QString::fromUtf8(texte)) : std::nullopt;
        };
        return FneParametreLocal({.uuid = QStringLiteral("p"),
                                  .environnement = QString::fromUtf8(environnement),
                                  .urlTest = adresse(test),
                                  .urlProduction = adresse(production),
                                  .cleTestDefinie = cleTest,
                                  .cleProductionDefinie = cleProduction});
    };
    // Address and key must both belong to the chosen environment. The fifth entry shows why: the
    // test side is complete and the production key is defined, but production is chosen and has no
    // address, so the answer is no.
    const Cas cas[] = {
        {"aucun réglage", std::nullopt, false},
        {"test complet", ligne("test", "https://t", true, nullptr, false), true},
        {"test sans clé", ligne("test", "https://t", false, nullptr, false), false},
        {"test sans adresse", ligne("test", "", true, nullptr, false), false},
        {"production sans adresse, test complet", ligne("production", "https://t", true, nullptr, true), false},
        {"production complète", ligne("production", nullptr, false, "https://p", true), true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The first case needs an empty table and each later one exactly one row. The service
        // lives through the whole loop, so it has to read the settings again at each call.
        base.supprimerTout(base.fneParametresLocaux());
        if (c.ligne)
            parametres(*c.ligne);
        EXPECT_EQ(service.estConfigure(), c.configure);
    }
}

} // namespace
