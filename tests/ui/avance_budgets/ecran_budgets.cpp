/*
 * Fills a local test server with known budgets and projects, opens the budget, project and results
 * pages on it, and reads back what they show. Answers come late, so the attendre methods poll the
 * top page and search it again at each try instead of keeping widgets that a reload would replace.
 * Typical use runs from the constructor, through one of the ouvrir methods, to a wait and then a
 * click. couperReseau and retablirReseau swap the server's answers under a page that is already
 * open. What the page sent is then read from the server's request log, and what it kept back from
 * the local outbox.
 */
#include "tests/ui/avance_budgets/ecran_budgets.h"

#include "data/app_database.h"
#include "data/tables/outbox.h"
#include "tests/support/devises_essai.h"
#include "ui/avance_budgets/budget_detail_mobile_page.h"
#include "ui/avance_budgets/budgets_mobile_page.h"
#include "ui/avance_budgets/projets_decision_page.h"
#include "ui/avance_budgets/rendement_mobile_page.h"
#include "ui/commun/ligne_compte.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

// banc is inherited, so it is already built when serveur takes its HTTP server; serveur is also
// destroyed before it.
EcranBudgets::EcranBudgets(bool avecDonnees)
    : serveur(banc.serveur)
{
    // Without data serveur itself stays usable: a test can still add its own projects before it
    // opens a page.
    if (!avecDonnees)
        return;
    // Nothing is granted yet, so accorde and consommation are null and the rest equals the 850000
    // asked for. Two lines carry a fraction of a unit and "Dons" has no category, which gives the
    // detail page a rounding case and a missing field.
    serveur.ajouterBudget(2026, budget(budgetSoumis, "soumis",
                                       {{"niveau", "ok"}, {"demande", 850000}, {"accorde", nullptr}, {"realise", 0},
                                        {"reste", 850000}, {"consommation", nullptr}},
                                       {{{"libelle", "Affiches"}, {"categorie", "Impression"}, {"sens", "depense"},
                                         {"montant", 250000}},
                                        {{"libelle", "Sous-location"}, {"categorie", "Loyer"}, {"sens", "recette"},
                                         {"montant", 180000.5}},
                                        {{"libelle", "Dons"}, {"sens", "recette"}, {"montant", 1234567.4}}}));
    // An overspent budget whose figures agree with each other: 2200000 granted less 2860000 spent
    // leaves -660000, and 2860000 / 2200000 is 130 %. It is held in a variable because the reason
    // has to be added inside its "budget" object before the server gets it.
    Json accepte = budget(budgetAccepte, "accepte",
                          {{"niveau", "depasse"}, {"demande", 2400000}, {"accorde", 2200000}, {"realise", 2860000},
                           {"reste", -660000}, {"consommation", 130}});
    accepte["budget"]["motif"] = "Accordé au niveau de l'an dernier";
    serveur.ajouterBudget(2026, accepte);
    // Spent to the last unit: 90000 of 90000 leaves 0 at 100 %, still at level "ok".
    serveur.ajouterBudget(2025, budget(budgetAnneePassee, "cloture",
                                       {{"niveau", "ok"}, {"demande", 100000}, {"accorde", 90000}, {"realise", 90000},
                                        {"reste", 0}, {"consommation", 100}}));
    // Served first, so tests that index the cards find this project at 0 and the next one at 1.
    serveur.ajouterProjet({{"uuid", projetVitrine},
                           {"nom", "Nouvelle vitrine"},
                           {"code", "PRJ-01"},
                           {"responsable", "Awa Traoré"},
                           {"departement", "Ventes"},
                           {"decision", "soumis"},
                           {"avancement", 20},
                           {"consommation", 35.5},
                           {"sante", "a_surveiller"},
                           {"sante_libelle", "À surveiller"},
                           {"benefice_projete", 1250000}});
    // Every field that may be missing is null here, and the projected profit is negative: the
    // counterpart of the full project above.
    serveur.ajouterProjet({{"uuid", projetEntrepot},
                           {"nom", "Entrepôt"},
                           {"code", "PRJ-02"},
                           {"responsable", nullptr},
                           {"departement", nullptr},
                           {"decision", "valide"},
                           {"avancement", nullptr},
                           {"consommation", nullptr},
                           {"sante", "risque_perte"},
                           {"sante_libelle", "Risque de perte"},
                           {"benefice_projete", -340000}});
}

// Only the uuid, the status and the label made from it ("Budget soumis") tell two budgets apart.
// Code, department and dates are the same for all of them, whatever year they are filed under.
// Left out, lignes is an empty array and not null.
Json EcranBudgets::budget(const char *uuid, const char *statut, Json analyse, Json lignes)
{
    return {{"budget",
             {{"uuid", uuid},
              {"libelle", std::string("Budget ") + statut},
              {"code", "BUD-1"},
              {"departement", "Marketing"},
              {"debut", "2026-01-01"},
              {"fin", "2026-06-30"},
              {"statut", statut}}},
            {"analyse", std::move(analyse)},
            {"lignes", std::move(lignes)}};
}

void EcranBudgets::enEuros()
{
    // The currency row goes in before the company names it, so the company never points to a
    // currency that has no row.
    db().inserer(db().devisesLocales(), eur);
    db().mettreAJour(db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                     db().societesLocales().code().egal(QStringLiteral("SOC")));
}

// The push route is answered by the bench's own server and not by serveur, so it has to be cut
// separately; otherwise queued decisions would still get through.
void EcranBudgets::couperReseau()
{
    serveur.couper();
    banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"),
                               [](const RequeteRecue &) { return ReponseEssai{.couper = true}; });
}

// Replaces the cut push answer with one that applies each queued operation to serveur, so that a
// later read shows its effect. The handler keeps this, so the fixture must outlive any push.
void EcranBudgets::retablirReseau()
{
    serveur.retablir();
    banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"), [this](const RequeteRecue &requete) {
        const Json corps = requete.json();
        Json resultats = Json::array();
        for (const Json &operation : corps.at("operations")) {
            const Json &payload = operation.at("payload");
            // A payload may arrive as an object or as JSON text holding one; both forms reach
            // appliquer as an object.
            serveur.appliquer(QString::fromStdString(operation.at("type").get<std::string>()),
                              payload.is_string() ? Json::parse(payload.get<std::string>()) : payload);
            // One result per operation, matched by op_uuid, and always "ok": this push never plays
            // a refusal.
            resultats.push_back({{"op_uuid", operation.at("op_uuid")}, {"statut", "ok"}});
        }
        return ReponseEssai::json(200, {{"resultats", resultats}});
    });
}

void EcranBudgets::ouvrirBudgets()
{
    // The page gets a function and not a date, so it reads banc.maintenant at each call and sees a
    // clock that the test has moved since.
    afficher(new BudgetsMobilePage(banc.controleur(), [this] { return banc.maintenant; }));
}

void EcranBudgets::ouvrirDetail(const QString &uuid)
{
    afficher(new BudgetDetailMobilePage(banc.controleur(), uuid));
}

void EcranBudgets::ouvrirProjets()
{
    afficher(new ProjetsDecisionPage(banc.controleur()));
}

void EcranBudgets::ouvrirRendement()
{
    afficher(new RendementMobilePage(banc.controleur(), [this] { return banc.maintenant; }));
}

// The outcome of the wait is dropped: when time runs out, the caller gets the rows that are there,
// however many. Check the size before indexing.
std::vector<LigneCompte *> EcranBudgets::attendreLignes(const char *nom, size_t nombre) const
{
    const auto lignes = [&] { return visibles<LigneCompte>(nom); };
    BancSession::attendreQue([&] { return lignes().size() == nombre; });
    return lignes();
}

// Same contract as attendreLignes: the count may differ from nombre after a wait that ran out.
std::vector<QPushButton *> EcranBudgets::attendreDecisions(size_t nombre) const
{
    const auto boutons = [&] { return visibles<QPushButton>("decision"); };
    BancSession::attendreQue([&] { return boutons().size() == nombre; });
    return boutons();
}

QStringList EcranBudgets::libellesDecisions() const
{
    QStringList libelles;
    for (QPushButton *bouton : visibles<QPushButton>("decision"))
        libelles << bouton->text();
    return libelles;
}

// An empty string can mean that the label is missing, hidden or blank; the three cases are not
// told apart.
QString EcranBudgets::texte(const char *nom) const
{
    QLabel *label = visible<QLabel>(nom);
    return label ? label->text() : QString();
}

bool EcranBudgets::enChargement() const
{
    return visible<QWidget>("chargement") != nullptr;
}

QString EcranBudgets::attendreErreur() const
{
    BancSession::attendreQue([&] { return visible<QLabel>("messageEchec") != nullptr; });
    return texte("messageEchec");
}

// ASSERT_NE leaves this method only, so the calling test goes on after a missing button, with the
// failure recorded.
void EcranBudgets::reessayer()
{
    QPushButton *bouton = visible<QPushButton>("reessayer");
    ASSERT_NE(bouton, nullptr);
    cliquer(bouton);
}

QString EcranBudgets::bandeauHorsLigne() const
{
    return texte("bandeHorsLigne");
}

QString EcranBudgets::bandeauAttente() const
{
    return texte("bandeEnAttente");
}

// Without a value the dialog is cancelled; an empty string is different, as it types nothing and
// still presses "valider". Like reessayer, it returns early when the dialog is missing.
void EcranBudgets::motif(const std::optional<QString> &texte)
{
    QDialog *fenetre = dialogue("dialogueTexte");
    ASSERT_NE(fenetre, nullptr);
    if (!texte) {
        presser(fenetre, "annuler");
        return;
    }
    QTest::keyClicks(fenetre->findChild<QPlainTextEdit *>(QStringLiteral("texte")), *texte);
    presser(fenetre, "valider");
}

// Any text ends the wait, even one still shown from an earlier action, so a test with two actions
// must allow for the first message.
QString EcranBudgets::attendreSnack()
{
    BancSession::attendreQue([&] { return !texteSnack().isEmpty(); });
    return texteSnack();
}

// The suffix matches decisions on budgets and on projects alike. Those sent through /sync/push do
// not end that way and are left out.
std::vector<RequeteRecue> EcranBudgets::decisionsEnvoyees() const
{
    std::vector<RequeteRecue> envoyees;
    for (const RequeteRecue &requete : banc.serveur.requetes())
        if (requete.methode == "POST" && requete.chemin.endsWith(QStringLiteral("/decision")))
            envoyees.push_back(requete);
    return envoyees;
}

// The type must match exactly, as in "projet.decision"; an empty result means that nothing of that
// type was queued.
std::vector<Json> EcranBudgets::enFile(const char *type)
{
    std::vector<Json> trouvees;
    for (const OutboxOp &operation : operations())
        if (operation.type() == QLatin1StringView(type))
            trouvees.push_back(payload(operation));
    return trouvees;
}
