/*
 * Checks how the server's reference data (company, currencies, VAT rates, payment methods,
 * settings, rights, readable tables) gets into the local database. Tests take one of two routes:
 * appliquer() writes a JSON answer directly in a transaction, and synchroniser() runs the whole
 * service against a local server that returns that answer. On the second route the key
 * "referentiels_le" and the fixed clock app.maintenant decide whether the request is sent, so
 * tests backdate that key to force it. Most failure checks compare photo() before and after, which
 * covers both the tables and the state keys.
 */
#include "tests/support/app_temporaire.h"
#include "sync/appliquer_referentiels.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "tests/support/impression.h"
#include "sync/horodatage.h"
#include "tests/serveur/serveur_essai.h"
#include "sync/sync_service.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;
using testing::HasSubstr;

// An answer that writes every table, to show what a later case keeps or drops.
Json reponseComplete()
{
    // A list of one object needs its own braces around the object's: with one level less,
    // "devises" would become an object. The second VAT rate is explicitly inactive, and a refresh
    // that writes this answer leaves two rates.
    return {
        {"societe",
         {{"code", "ORV"},
          {"nom", "Orvantis SARL"},
          {"devise_base", "XOF"},
          {"pays", "CI"},
          {"adresse", nullptr},
          {"telephone", "0102"},
          {"email", "a@b.ci"},
          {"pied_ticket", "Merci"},
          {"logo_hash", "h2"},
          {"logo", "TE9HTzI="}}},
        {"devises",
         {{{"code_iso", "XOF"}, {"symbole", "F"}, {"libelle", "Franc CFA"}, {"decimales", 0}, {"taux_conversion", 1}}}},
        {"tvas", {{{"code", "TVA18"}, {"taux", 18}}, {{"code", "EXO"}, {"taux", 0}, {"actif", false}}}},
        {"moyens_paiement", {{{"code", "ESP"}, {"nom", "Especes"}, {"ordre", 1}}}},
        {"parametres", {{"valeurs", {{"ticket.largeur", 80}, {"ticket.titre", "Caisse"}}}, {"catalogue", {{"v", 2}}}}},
        {"droits", {{"permissions", {"ventes.creer", "stock.voir"}}, {"systeme", true}}},
        {"tables_pull", {"ventes", "stock_magasins"}},
    };
}

// The database and the server last for one test, not one case, so loops over cases clear or
// rewrite the rows and keys they depend on before each round.
class ReferentielsEssai : public testing::Test
{
public:
    ReferentielsEssai()
    {
        base.ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("1"));
        // The handler reads reponseReferentiels and retenir when a request arrives, not when it is
        // registered. Tests can therefore change both after construction, and the next request
        // sees the new values.
        serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/referentiels"),
                              [this](const RequeteRecue &) {
                                  ReponseEssai reponse = ReponseEssai::json(200, reponseReferentiels);
                                  reponse.retenue = retenir;
                                  return reponse;
                              });
        // The pull keeps the cursor where it stands, so that the refresh alone moves it.
        serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/pull"), [](const RequeteRecue &requete) {
            // Echoes `since` as the new cursor and announces nothing more: a pull from 42 leaves
            // 42, and 0 remains 0 after a refresh has reset it.
            return ReponseEssai::json(200,
                                      {{"changements", Json::array()},
                                       {"curseur", requete.query.queryItemValue(QStringLiteral("since")).toLongLong()},
                                       {"a_suite", false}});
        });
    }

    // The transaction makes an answer all or nothing: when a bad member throws halfway, what was
    // written before it is rolled back.
    void appliquer(const Json &reponse)
    {
        base.transaction([&] { appliquerReferentiels(base, reponse); });
    }

    // One run of the service, which refreshes the reference data when it is due.
    void synchroniser(const Json &reponse)
    {
        reponseReferentiels = reponse;
        // Each call builds a new service, so nothing but the database carries over from one run to
        // the next. The service is a local, and the run must finish before it goes: destroying it
        // earlier interrupts the run.
        SyncService service({.fabriqueApi = [this]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
                                 co_return std::make_unique<ApiV1>(serveur.adresse());
                             },
                             .baseDonnees = base,
                             .horloge = [this] { return app.maintenant; }});
        attendre(service.synchroniser());
    }

    // A run also sends pull requests, so the tests count these by path instead of taking all that
    // the server received.
    std::vector<RequeteRecue> demandesReferentiels() const
    {
        std::vector<RequeteRecue> demandes;
        for (const auto &requete : serveur.requetes())
            if (requete.chemin == QStringLiteral("/api/v1/sync/referentiels"))
                demandes.push_back(requete);
        return demandes;
    }

    void enAttente(const QString &type, const Json &payload = Json::object(),
                   const QString &etat = QStringLiteral("en_attente"))
    {
        // The counter is never reset, so operation identifiers stay distinct (op-1, op-2, ...)
        // even when a test empties the table between cases.
        base.inserer(base.outboxOps(),
                     OutboxOpsCompanion::insert(QStringLiteral("op-%1").arg(++operations), type,
                                                QString::fromStdString(payload.dump()), app.maintenant,
                                                {.etat = etat}));
    }

    // The marker keeps a missing key apart from a key stored with an empty value, and can be
    // compared like any other text.
    QString etat(const char *cle) { return base.lireEtat(QString::fromUtf8(cle)).value_or(QStringLiteral("<absent>")); }

    std::optional<QString> parametre(const char *cle)
    {
        const auto ligne = base.parametresLocaux().trouver(QString::fromUtf8(cle));
        return ligne ? std::optional(ligne->valeur()) : std::nullopt;
    }

    // Every row of the tables and keys a refresh writes, as one text.
    QString photo()
    {
        QString texte;
        const auto ajouter = [&texte](const auto &lignes) {
            for (const auto &ligne : lignes)
                texte += ligne.toString() + QLatin1Char('\n');
        };
        ajouter(base.selectionner(base.societesLocales()));
        ajouter(base.selectionner(base.devisesLocales()));
        ajouter(base.selectionner(base.tvasLocales()));
        ajouter(base.selectionner(base.moyensPaiementLocaux()));
        ajouter(base.selectionner(base.parametresLocaux()));
        ajouter(base.selectionner(base.droitsLocaux()));
        // Including the state keys means that a moved cursor, a new refresh stamp or a success
        // stamp also counts as a change. The journal is left out on purpose of this text: a failed
        // run adds a line there while the rest must stay the same.
        ajouter(base.selectionner(base.syncEtats()));
        return texte;
    }

    AppTemporaire app;
    // Refers into app, so app has to be declared first: members are initialised in declaration
    // order and destroyed in reverse.
    AppDatabase &base = app.base();
    ServeurEssai serveur;
    Json reponseReferentiels;
    // Holds the answer until the server is released.
    bool retenir = false;
    int operations = 0;
};

TEST_F(ReferentielsEssai, laDemandeNePartQuUneFoisLesTroisCentsSecondesPassees)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> referentielsLe;
        bool demande;
    };
    const QDateTime maintenant = app.maintenant;
    // The stamp holds the request back while it lies less than 300 s in the past or at most 300 s
    // in the future. The two ends differ: exactly 300 s old is due, exactly 300 s ahead is not. A
    // missing or unreadable stamp counts as due.
    const Cas cas[] = {
        {"écrit il y a 100 s", horodatageLocal(maintenant.addSecs(-100)), false},
        {"écrit il y a 299,999 s", horodatageLocal(maintenant.addMSecs(-299999)), false},
        // The interval is over at 300 s exactly.
        {"écrit il y a 300 s", horodatageLocal(maintenant.addSecs(-300)), true},
        {"écrit il y a 301 s", horodatageLocal(maintenant.addSecs(-301)), true},
        {"absent", std::nullopt, true},
        {"illisible", QStringLiteral("hier matin"), true},
        {"remis à zéro par une confirmation", QStringLiteral("2000-01-01T00:00:00"), true},
        {"100 s dans le futur", horodatageLocal(maintenant.addSecs(100)), false},
        {"300 s dans le futur", horodatageLocal(maintenant.addSecs(300)), false},
        // A clock put right since: the stamp must not hold the refresh for ever.
        {"301 s dans le futur", horodatageLocal(maintenant.addSecs(301)), true},
        {"un an dans le futur", horodatageLocal(maintenant.addYears(1)), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        serveur.oublierRequetes();
        base.executerSql(QStringLiteral("DELETE FROM sync_etats WHERE cle = 'referentiels_le'"), {}, {"sync_etats"});
        if (c.referentielsLe)
            base.ecrireEtat(QStringLiteral("referentiels_le"), *c.referentielsLe);
        synchroniser(reponseComplete());
        EXPECT_EQ(demandesReferentiels().size(), c.demande ? 1u : 0u);
        // A sent request rewrites the stamp to the fixed clock's time. Otherwise the stamp must
        // stay as it was, including those slightly in the future.
        EXPECT_EQ(base.lireEtat(QStringLiteral("referentiels_le")),
                  c.demande ? std::optional(horodatageLocal(maintenant)) : c.referentielsLe);
        EXPECT_EQ(base.selectionner(base.tvasLocales()).size(), c.demande ? 2u : 0u);
        // Empties the table so that a following case without a request really finds 0 rows, not
        // the two left by this one.
        base.supprimerTout(base.tvasLocales());
    }
}

TEST_F(ReferentielsEssai, laDemandePorteLeHashDuLogoQuandLePosteEnAUn)
{
    struct Cas
    {
        const char *nom;
        // Two kinds of absence: nullopt means that no company row exists, a null QString that the
        // row exists but its hash column is null. The insert below turns the null QString into
        // nullopt for that column.
        std::optional<QString> logoHash;
        bool query;
    };
    const Cas cas[] = {
        {"sans société", std::nullopt, false},
        {"hash null", QString(), false},
        {"hash vide", QStringLiteral(""), false},
        {"hash connu", QStringLiteral("abc123"), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        serveur.oublierRequetes();
        // The previous run stamped the current time, which would hold this one's request back, so
        // the stamp is made old again for each case.
        base.ecrireEtat(QStringLiteral("referentiels_le"), QStringLiteral("2000-01-01T00:00:00"));
        base.supprimerTout(base.societesLocales());
        if (c.logoHash)
            base.inserer(base.societesLocales(),
                         SocietesLocalesCompanion::insert(
                             QStringLiteral("ORV"), QStringLiteral("Orvantis"),
                             {.logoHash = c.logoHash->isNull() ? std::nullopt : std::optional(*c.logoHash)}));
        synchroniser(Json::object());
        const auto demandes = demandesReferentiels();
        ASSERT_EQ(demandes.size(), 1u);
        EXPECT_EQ(demandes[0].query.hasQueryItem(QStringLiteral("logo_hash")), c.query);
        if (c.query) {
            EXPECT_EQ(demandes[0].query.queryItemValue(QStringLiteral("logo_hash")), *c.logoHash);
        }
    }
}

// A pull from the old cursor would not bring the past rows of a table that has just become
// readable. When the list differs from the stored one, the cursor therefore returns to 0 and the
// pull starts over.
TEST_F(ReferentielsEssai, unChangementDesTablesLisiblesRameneLeCurseurAZero)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> tablesAvant;
        Json tablesRecues;
        QString curseurApres;
    };
    // Json{"ventes"} with braces is a list of one text, Json("ventes") with parentheses is the
    // bare text. The last case depends on that difference: a value that is not a list is ignored,
    // and both the stored list and the cursor stay.
    const Cas cas[] = {
        {"première fois : rien à comparer", std::nullopt, Json{"ventes"}, QStringLiteral("42")},
        {"même liste", QStringLiteral("[\"ventes\"]"), Json{"ventes"}, QStringLiteral("42")},
        {"une table de plus", QStringLiteral("[\"ventes\"]"), Json{"ventes", "stock_magasins"}, QStringLiteral("0")},
        // Not a list: the key is kept, so nothing changed.
        {"réponse sans liste", QStringLiteral("[\"ventes\"]"), Json("ventes"), QStringLiteral("42")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM sync_etats WHERE cle = 'tables_pull'"), {}, {"sync_etats"});
        if (c.tablesAvant)
            base.ecrireEtat(QStringLiteral("tables_pull"), *c.tablesAvant);
        base.ecrireEtat(QStringLiteral("referentiels_le"), QStringLiteral("2000-01-01T00:00:00"));
        // Set again for each case, since an earlier one may have moved it. The scripted pull
        // returns the position it is asked for, so a final 0 can come only from the refresh.
        base.ecrireEtat(QStringLiteral("curseur"), QStringLiteral("42"));
        synchroniser({{"tables_pull", c.tablesRecues}});
        EXPECT_EQ(etat("curseur"), c.curseurApres);
        // The list is stored as compact JSON text, so it is compared with dump(): two tables give
        // ["ventes","stock_magasins"].
        EXPECT_EQ(etat("tables_pull"),
                  c.tablesRecues.is_array() ? QString::fromStdString(c.tablesRecues.dump()) : *c.tablesAvant);
    }
}

TEST_F(ReferentielsEssai, uneReponseDeMauvaiseFormeEchoueEnFrancaisSansRienChanger)
{
    struct Cas
    {
        const char *nom;
        // Spoils one thing in an otherwise complete answer, so the failure and the text expected
        // in the journal both come from that change.
        std::function<void(Json &)> gater;
        const char *extrait;
    };
    const Cas cas[] = {
        {"societe liste", [](Json &r) { r["societe"] = Json::array(); }, "« societe » n'est pas un objet"},
        {"societe sans nom", [](Json &r) { r["societe"].erase("nom"); }, "« nom »"},
        {"code de société nombre", [](Json &r) { r["societe"]["code"] = 12; }, "« code »"},
        {"logo nombre", [](Json &r) { r["societe"]["logo"] = 7; }, "« logo »"},
        {"devises objet", [](Json &r) { r["devises"] = Json::object(); }, "« devises » n'est pas une liste"},
        {"tvas texte", [](Json &r) { r["tvas"] = "TVA18"; }, "« tvas » n'est pas une liste"},
        {"moyens_paiement nul", [](Json &r) { r["moyens_paiement"] = nullptr; },
         "« moyens_paiement » n'est pas une liste"},
        {"élément qui n'est pas un objet", [](Json &r) { r["tvas"].push_back("TVA9"); }, "un élément de « tvas »"},
        {"devise sans symbole", [](Json &r) { r["devises"][0].erase("symbole"); }, "« symbole »"},
        {"decimales en texte", [](Json &r) { r["devises"][0]["decimales"] = "2"; }, "« decimales »"},
        {"ordre en texte", [](Json &r) { r["moyens_paiement"][0]["ordre"] = "1"; }, "« ordre »"},
        {"deux fois le même code",
         [](Json &r) {
             // The list becomes TVA18, EXO, TVA18. The rates differ, 18 and 9, so it is the
             // repeated code alone that gets the answer refused.
             r["tvas"].push_back({{"code", "TVA18"}, {"taux", 9}});
         },
         "le code « TVA18 » figure deux fois dans « tvas »"},
        {"parametres liste", [](Json &r) { r["parametres"] = Json::array(); }, "« parametres » n'est pas un objet"},
        {"valeurs texte", [](Json &r) { r["parametres"]["valeurs"] = "x"; }, "« valeurs » n'est pas un objet"},
        // Written after everything else: the rollback must take the earlier tables back too.
        {"droits liste", [](Json &r) { r["droits"] = Json::array(); }, "« droits » n'est pas un objet"},
        {"permissions objet", [](Json &r) { r["droits"]["permissions"] = Json::object(); },
         "« permissions » n'est pas une liste"},
        {"permission nombre", [](Json &r) { r["droits"]["permissions"].push_back(3); },
         "une permission n'est pas un texte"},
    };
    // An old stamp makes every run below send its request. A failed run must not renew it, and the
    // next case counts on that to be due as well.
    const QString avant = QStringLiteral("2000-01-01T00:00:00");
    base.ecrireEtat(QStringLiteral("referentiels_le"), avant);
    base.ecrireEtat(QStringLiteral("curseur"), QStringLiteral("42"));
    // The rows and keys written first differ from those of reponseComplete(): ANC against ORV, 58
    // against 80, one readable table against two. A partial write would therefore show up in
    // photo().
    appliquer({{"societe", {{"code", "ANC"}, {"nom", "Ancienne"}, {"logo", "TE9HTw=="}}},
               {"devises", {{{"code_iso", "EUR"}, {"symbole", "E"}, {"libelle", "Euro"}}}},
               {"tvas", {{{"code", "TVA20"}, {"taux", 20}}}},
               {"parametres", {{"valeurs", {{"ticket.largeur", 58}}}}},
               {"droits", {{"permissions", {"caisse.ouvrir"}}}},
               {"tables_pull", {"ventes"}}});
    const QString photoAvant = photo();
    EXPECT_THROW(appliquer(Json::array()), DonneesException);
    EXPECT_EQ(photo(), photoAvant);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Json reponse = reponseComplete();
        c.gater(reponse);
        EXPECT_THROW(appliquer(reponse), DonneesException);
        EXPECT_EQ(photo(), photoAvant);

        // The same answer now goes through the service. Here the exception does not reach the
        // caller: the run ends normally and reports the reason in the journal, with no new refresh
        // stamp and no success stamp.
        synchroniser(reponse);
        EXPECT_EQ(photo(), photoAvant);
        // Takes the line with the highest id, the one this run wrote, because the lines of earlier
        // cases are still in the table.
        const auto journal =
            base.selectionner(base.syncJournaux(), {.ordre = {{QStringLiteral("id"), true}}, .limite = 1});
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_THAT(journal[0].message().toStdString(), testing::StartsWith("Synchronisation interrompue : "));
        EXPECT_THAT(journal[0].message().toStdString(), HasSubstr(c.extrait));
    }
}

TEST_F(ReferentielsEssai, uneReponseArriveeApresLaFinDeLaSessionNEstPasEcrite)
{
    struct Cas
    {
        const char *nom;
        bool serviceDetruit;
    };
    const Cas cas[] = {{"la session se termine", false}, {"le service est détruit", true}};
    base.ecrireEtat(QStringLiteral("referentiels_le"), QStringLiteral("2000-01-01T00:00:00"));
    const QString photoAvant = photo();
    reponseReferentiels = reponseComplete();
    // Stays true for both cases, so the server holds back the answer of each run until relacher()
    // is called.
    retenir = true;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Garde::Source session;
        // Held by pointer so that the second case can destroy the service in the middle of its
        // run. The session source is also new in each case, since the first one invalidates its
        // own.
        auto service = std::make_unique<SyncService>(SyncService::Dependances{
            .fabriqueApi = [this]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
                co_return std::make_unique<ApiV1>(serveur.adresse());
            },
            .baseDonnees = base,
            .garde = session.garde(),
            .horloge = [this] { return app.maintenant; }});
        QCoro::Task<> run = service->synchroniser();
        // Waits until the server holds the answer, which proves that the request has left and the
        // run is suspended on it. Ending the session before that would test a run that never
        // asked. The assertion stops the test if the request does not come.
        ASSERT_TRUE(BancSession::attendreQue([this] { return serveur.retenues() == 1; }));
        // The run must be cut off before the answer is released. In the other order it could write
        // the answer while the session and the service were still valid, and nothing would be
        // thrown.
        if (c.serviceDetruit)
            service.reset();
        else
            session.invalider();
        serveur.relacher();
        EXPECT_THROW(attendre(std::move(run)), OperationInterrompueException);
        EXPECT_EQ(photo(), photoAvant);
    }
}

TEST_F(ReferentielsEssai, uneReponseCompleteRemplaceLesListesEtEcritLesCles)
{
    // A right that the answer does not list. It must be gone afterwards, which shows that the list
    // is replaced and not merged.
    base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(QStringLiteral("ancien.droit")));
    appliquer(reponseComplete());

    const auto societes = base.selectionner(base.societesLocales());
    ASSERT_EQ(societes.size(), 1u);
    EXPECT_EQ(societes[0].champs(),
              (SocieteLocale::Champs{.code = QStringLiteral("ORV"),
                                     .nom = QStringLiteral("Orvantis SARL"),
                                     .deviseBase = QStringLiteral("XOF"),
                                     .pays = QStringLiteral("CI"),
                                     .adresse = std::nullopt,
                                     .telephone = QStringLiteral("0102"),
                                     .email = QStringLiteral("a@b.ci"),
                                     .piedTicket = QStringLiteral("Merci"),
                                     .logoBase64 = QStringLiteral("TE9HTzI="),
                                     .logoHash = QStringLiteral("h2")}));
    EXPECT_EQ(etat("societe_code"), QStringLiteral("ORV"));
    const auto moyens = base.selectionner(base.moyensPaiementLocaux());
    ASSERT_EQ(moyens.size(), 1u);
    // The answer gives no "actif" for this payment method, and the row comes out active.
    EXPECT_EQ(moyens[0].champs(),
              (MoyenPaiementLocal::Champs{QStringLiteral("ESP"), QStringLiteral("Especes"), true, 1}));
    EXPECT_EQ(parametre("ticket.largeur"), QStringLiteral("80"));
    // Settings are stored as JSON text, so a text keeps its quotes while the number 80 is stored
    // as plain digits.
    EXPECT_EQ(parametre("ticket.titre"), QStringLiteral("\"Caisse\""));
    EXPECT_EQ(etat("parametres_catalogue"), QStringLiteral("{\"v\":2}"));
    std::vector<QString> droits;
    for (const auto &droit : base.selectionner(base.droitsLocaux(), {.ordre = {{QStringLiteral("permission")}}}))
        droits.push_back(droit.permission());
    EXPECT_EQ(droits, (std::vector<QString>{QStringLiteral("stock.voir"), QStringLiteral("ventes.creer")}));
    EXPECT_EQ(etat("groupe_systeme"), QStringLiteral("1"));
    EXPECT_EQ(etat("tables_pull"), QStringLiteral("[\"ventes\",\"stock_magasins\"]"));
    // Only the run's refresh stamps the reference data.
    EXPECT_EQ(etat("referentiels_le"), QStringLiteral("<absent>"));
}

TEST_F(ReferentielsEssai, lesValeursDuServeurSeConvertissent)
{
    struct Cas
    {
        const char *nom;
        Json tva;
        double taux;
        bool actif;
    };
    // Only false and a numeric zero switch a rate off; absent, null and even the text "0" leave it
    // active. "taux" accepts a number or a numeric text and falls back to 0 for the rest, without
    // failing the answer.
    const Cas tvas[] = {
        {"actif 0 : inactive", {{"taux", 18}, {"actif", 0}}, 18, false},
        {"actif 0.0 : inactive", {{"taux", 18}, {"actif", 0.0}}, 18, false},
        {"actif false : inactive", {{"taux", 18}, {"actif", false}}, 18, false},
        {"actif absent : active", {{"taux", 18}}, 18, true},
        {"actif null : active", {{"taux", 18}, {"actif", nullptr}}, 18, true},
        {"actif \"0\" : active, seuls false et 0 éteignent", {{"taux", 18}, {"actif", "0"}}, 18, true},
        {"taux en texte", {{"taux", "9.5"}}, 9.5, true},
        {"taux illisible", {{"taux", "neuf"}}, 0, true},
        {"taux null", {{"taux", nullptr}}, 0, true},
        {"taux absent", Json::object(), 0, true},
    };
    for (const auto &c : tvas) {
        SCOPED_TRACE(c.nom);
        Json tva = c.tva;
        tva["code"] = "T";
        // Applying a list replaces the previous one, so each round finds exactly one row without
        // clearing the table.
        appliquer({{"tvas", {tva}}});
        const auto lignes = base.selectionner(base.tvasLocales());
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_DOUBLE_EQ(lignes[0].taux(), c.taux);
        EXPECT_EQ(lignes[0].actif(), c.actif);
    }

    struct CasDevise
    {
        const char *nom;
        Json devise;
        qint64 decimales;
        double taux;
    };
    // Absent and null give a conversion rate of 1, but an unreadable text gives 0. Decimals lose
    // their fraction before the upper bound counts: 18.9 becomes 18 and is accepted, although 18.9
    // is above 18.
    const CasDevise devises[] = {
        {"taux_conversion absent : 1", Json::object(), 0, 1},
        {"taux_conversion null : 1", {{"taux_conversion", nullptr}}, 0, 1},
        {"taux_conversion en texte", {{"taux_conversion", "655.957"}}, 0, 655.957},
        {"taux_conversion illisible : 0", {{"taux_conversion", "beaucoup"}}, 0, 0},
        {"decimales 2.7 : 2", {{"decimales", 2.7}}, 2, 1},
        {"decimales 18.9 : 18, le plus grand nombre admis", {{"decimales", 18.9}}, 18, 1},
        {"decimales null : 0", {{"decimales", nullptr}}, 0, 1},
    };
    for (const auto &c : devises) {
        SCOPED_TRACE(c.nom);
        Json devise = c.devise;
        // Adds the members a currency cannot do without, so the case shows just the value under
        // test.
        devise.update({{"code_iso", "EUR"}, {"symbole", "E"}, {"libelle", "Euro"}});
        appliquer({{"devises", {devise}}});
        const auto lignes = base.selectionner(base.devisesLocales());
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0].decimales(), c.decimales);
        EXPECT_DOUBLE_EQ(lignes[0].tauxConversion(), c.taux);
        EXPECT_TRUE(lignes[0].actif());
    }
}

// 10^19 minor units overflow an int64: such a currency would stop every pull
// page and every sale.
TEST_F(ReferentielsEssai, desDecimalesHorsDe0A18SontRefuseesEtLaDeviseEnregistreeGardee)
{
    struct Cas
    {
        const char *nom;
        const char *code;
        Json decimales;
        std::optional<DeviseLocale::Champs> attendue;
        std::vector<QString> journal;
    };
    // The row stored before each case. Its symbol and label differ from those the server sends,
    // "CFA" and "Autre", so the comparison tells a kept row from a rewritten one even when the
    // code is the same.
    const DeviseLocale::Champs enregistree{QStringLiteral("XOF"), QStringLiteral("F"), QStringLiteral("Franc CFA"), 0, 1,
                                           true};
    // An out-of-range number is milder than a malformed answer: that one currency is refused with
    // an error line, and the rest of the answer and the run go on. The message depends on whether
    // a row with that code is already stored. The upper limit is 18 because 10^18 still fits in an
    // int64.
    const Cas cas[] = {
        {"19 décimales", "XOF", 19, enregistree,
         {"Devise « XOF » refusée : 19 décimales, de 0 à 18 attendues ; la devise enregistrée est gardée."}},
        {"-1 décimale", "XOF", -1, enregistree,
         {"Devise « XOF » refusée : -1 décimales, de 0 à 18 attendues ; la devise enregistrée est gardée."}},
        {"19 décimales d'une devise que le poste n'a pas", "EUR", 19, std::nullopt,
         {"Devise « EUR » refusée : 19 décimales, de 0 à 18 attendues ; elle n'est pas enregistrée."}},
        {"18 décimales : admises", "XOF", 18,
         DeviseLocale::Champs{QStringLiteral("XOF"), QStringLiteral("CFA"), QStringLiteral("Autre"), 18, 1, true}, {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.devisesLocales());
        base.supprimerTout(base.syncJournaux());
        // Removes the success stamp of the previous case, otherwise the check at the end would
        // pass on an old value.
        base.executerSql(QStringLiteral("DELETE FROM sync_etats WHERE cle = 'dernier_sync_reussi'"), {}, {"sync_etats"});
        base.inserer(base.devisesLocales(), DevisesLocalesCompanion{.codeIso = enregistree.codeIso,
                                                                    .symbole = enregistree.symbole,
                                                                    .libelle = enregistree.libelle,
                                                                    .decimales = enregistree.decimales,
                                                                    .tauxConversion = enregistree.tauxConversion,
                                                                    .actif = enregistree.actif});
        base.ecrireEtat(QStringLiteral("referentiels_le"), QStringLiteral("2000-01-01T00:00:00"));
        base.ecrireEtat(QStringLiteral("gestion.instantane_le"), horodatageLocal(app.maintenant));
        Json reponse = reponseComplete();
        reponse["devises"] = Json::array({{{"code_iso", c.code},
                                           {"symbole", "CFA"},
                                           {"libelle", "Autre"},
                                           {"decimales", c.decimales},
                                           {"taux_conversion", 1}}});
        synchroniser(reponse);

        const auto lignes = base.selectionner(
            base.devisesLocales(), {.condition = base.devisesLocales().codeIso().egal(QString::fromLatin1(c.code))});
        if (c.attendue) {
            ASSERT_EQ(lignes.size(), 1u);
            EXPECT_EQ(lignes[0].champs(), *c.attendue);
        } else {
            EXPECT_TRUE(lignes.empty());
        }
        std::vector<QString> journal;
        // Keeps the error lines alone, so that journal lines of another level do not disturb the
        // comparison.
        for (const auto &ligne : base.selectionner(base.syncJournaux()))
            if (ligne.niveau() == QStringLiteral("erreur"))
                journal.push_back(ligne.message());
        EXPECT_EQ(journal, c.journal);
        // The pull that follows in the same run went through.
        EXPECT_NE(etat("dernier_sync_reussi"), QStringLiteral("<absent>"));
        // A refused currency does not hold back the stamp, so the request is not repeated on the
        // next run just for that.
        EXPECT_EQ(etat("referentiels_le"), horodatageLocal(app.maintenant));
    }
}

TEST_F(ReferentielsEssai, leLogoSuitLaReponseOuResteSurLePoste)
{
    struct Cas
    {
        const char *nom;
        Json societe;
        bool societeAvant;
        std::optional<QString> logo;
    };
    const Json minimale = {{"code", "ORV"}, {"nom", "Orvantis"}};
    // Works on a copy, so minimale stays usable for the next case. update() adds or overwrites the
    // given members.
    const auto avec = [&](Json ajout) {
        Json s = minimale;
        s.update(ajout);
        return s;
    };
    // A "logo" member decides when it is present: a text replaces the stored logo and null erases
    // it. Without it, a non-null "logo_hash" keeps the logo already stored, while a null or
    // missing hash removes it. In the last case there is no earlier company, so there is nothing
    // to keep.
    const Cas cas[] = {
        {"hash sans logo : le logo du poste reste", avec({{"logo_hash", "h1"}}), true, QStringLiteral("TE9HTw==")},
        {"logo null : effacé", avec({{"logo_hash", "h1"}, {"logo", nullptr}}), true, std::nullopt},
        {"nouveau logo", avec({{"logo_hash", "h2"}, {"logo", "TkVVRg=="}}), true, QStringLiteral("TkVVRg==")},
        {"ni hash ni logo : plus de logo", minimale, true, std::nullopt},
        {"hash null sans logo : plus de logo", avec({{"logo_hash", nullptr}}), true, std::nullopt},
        {"hash sans logo, aucune société avant", avec({{"logo_hash", "h1"}}), false, std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.societesLocales());
        if (c.societeAvant)
            base.inserer(base.societesLocales(),
                         SocietesLocalesCompanion::insert(
                             QStringLiteral("ANC"), QStringLiteral("Ancienne"),
                             {.logoBase64 = QStringLiteral("TE9HTw=="), .logoHash = QStringLiteral("h1")}));
        appliquer({{"societe", c.societe}});
        const auto societes = base.selectionner(base.societesLocales());
        ASSERT_EQ(societes.size(), 1u);
        // The earlier company was ANC. Finding one row, now ORV, shows that the company is
        // replaced even when its logo is carried over.
        EXPECT_EQ(societes[0].code(), QStringLiteral("ORV"));
        EXPECT_EQ(societes[0].logoBase64(), c.logo);
    }
}

// A local change still waiting to be sent must not be overwritten by the server's older value.
// Each waiting operation protects its own family of rows, and a setting operation protects just
// the key it names; everything else follows the answer.
TEST_F(ReferentielsEssai, lesModificationsEnAttenteGardentLeursLignes)
{
    struct Cas
    {
        const char *nom;
        std::function<void(ReferentielsEssai &)> attente;
        // The one family that keeps its local rows, if any.
        std::string gardee;
    };
    // Returns a function that inserts the operation later, once the starting rows are in place. It
    // captures by copy because it runs after this call has returned, when references to the
    // parameters would no longer be valid.
    const auto operation = [](const char *type, Json payload = Json::object(), const char *etat = "en_attente") {
        return [=](ReferentielsEssai &e) {
            e.enAttente(QString::fromUtf8(type), payload, QString::fromUtf8(etat));
        };
    };
    // The part of the type before the dot selects the protected family, so "tva.creer" and
    // "tva.modifier" both keep the VAT rows. The states "en_attente" and "a_reessayer" protect;
    // "confirme" and "rejete" do not. A setting operation whose content names no key protects
    // nothing.
    const Cas cas[] = {
        {"rien en attente", [](ReferentielsEssai &) {}, ""},
        {"société en attente", operation("societe.modifier"), "societe"},
        {"tva en attente", operation("tva.modifier"), "tvas"},
        {"tva à réessayer", operation("tva.creer", Json::object(), "a_reessayer"), "tvas"},
        {"devise en attente", operation("devise.modifier"), "devises"},
        {"moyen de paiement en attente", operation("moyen_paiement.creer"), "moyens"},
        {"un paramètre en attente", operation("parametre.definir", {{"cle", "ticket.largeur"}, {"valeur", 58}}),
         "ticket.largeur"},
        {"paramètre au contenu illisible", operation("parametre.definir", Json::array()), ""},
        // Only waiting operations protect their rows.
        {"tva confirmée", operation("tva.modifier", Json::object(), "confirme"), ""},
        {"société refusée", operation("societe.modifier", Json::object(), "rejete"), ""},
        {"vente en attente", operation("vente.creer"), ""},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Must come before the starting rows are applied: an operation left by the previous case
        // would protect its family, and the starting answer would not reach those rows.
        base.supprimerTout(base.outboxOps());
        appliquer({{"societe", {{"code", "ANC"}, {"nom", "Ancienne"}}},
                   {"devises", {{{"code_iso", "EUR"}, {"symbole", "E"}, {"libelle", "Euro"}}}},
                   {"tvas", {{{"code", "TVA20"}, {"taux", 20}}}},
                   {"moyens_paiement", {{{"code", "CHQ"}, {"nom", "Cheque"}}}},
                   {"parametres", {{"valeurs", {{"ticket.largeur", 58}, {"ticket.titre", "Ancien"}}}}}});
        c.attente(*this);
        appliquer(reponseComplete());

        EXPECT_EQ(base.selectionner(base.societesLocales()).at(0).code(),
                  c.gardee == "societe" ? QStringLiteral("ANC") : QStringLiteral("ORV"));
        // The key follows the server whatever waits.
        EXPECT_EQ(etat("societe_code"), QStringLiteral("ORV"));
        EXPECT_EQ(base.selectionner(base.devisesLocales()).at(0).codeIso(),
                  c.gardee == "devises" ? QStringLiteral("EUR") : QStringLiteral("XOF"));
        // The starting answer has one rate and the complete one has two, so the count alone tells
        // which list is stored.
        EXPECT_EQ(base.selectionner(base.tvasLocales()).size(), c.gardee == "tvas" ? 1u : 2u);
        EXPECT_EQ(base.selectionner(base.moyensPaiementLocaux()).at(0).code(),
                  c.gardee == "moyens" ? QStringLiteral("CHQ") : QStringLiteral("ESP"));
        // 58 is the starting value and 80 the server's. The next check shows that "ticket.titre"
        // is updated even while its neighbour is protected.
        EXPECT_EQ(parametre("ticket.largeur"), c.gardee == "ticket.largeur" ? QStringLiteral("58") : QStringLiteral("80"));
        EXPECT_EQ(parametre("ticket.titre"), QStringLiteral("\"Caisse\""));
    }
}

TEST_F(ReferentielsEssai, lesMembresAbsentsVidentLesListesEtLesDroitsMaisGardentLeReste)
{
    appliquer(reponseComplete());
    // Sends one setting and a null catalogue. The missing members are treated in two ways: lists
    // and rights are emptied, and the system flag falls to 0, while the company and the readable
    // tables stay.
    appliquer({{"parametres", {{"valeurs", {{"ticket.titre", "Nouveau"}}}, {"catalogue", nullptr}}}});

    EXPECT_EQ(base.selectionner(base.societesLocales()).size(), 1u);
    EXPECT_TRUE(base.selectionner(base.devisesLocales()).empty());
    EXPECT_TRUE(base.selectionner(base.tvasLocales()).empty());
    EXPECT_TRUE(base.selectionner(base.moyensPaiementLocaux()).empty());
    EXPECT_TRUE(base.selectionner(base.droitsLocaux()).empty());
    EXPECT_EQ(etat("groupe_systeme"), QStringLiteral("0"));
    // A setting the answer leaves out, and a null catalogue, keep what they were.
    EXPECT_EQ(parametre("ticket.largeur"), QStringLiteral("80"));
    EXPECT_EQ(parametre("ticket.titre"), QStringLiteral("\"Nouveau\""));
    EXPECT_EQ(etat("parametres_catalogue"), QStringLiteral("{\"v\":2}"));
    EXPECT_EQ(etat("tables_pull"), QStringLiteral("[\"ventes\",\"stock_magasins\"]"));

    // "systeme" counts only as the boolean true.
    appliquer({{"droits", {{"permissions", {"a"}}, {"systeme", 1}}}});
    // The number 1 is not accepted as true, yet the permissions of the same answer are still
    // written.
    EXPECT_EQ(etat("groupe_systeme"), QStringLiteral("0"));
    EXPECT_EQ(base.selectionner(base.droitsLocaux()).size(), 1u);
}

} // namespace
