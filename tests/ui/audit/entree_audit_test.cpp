/*
 * Feeds JSON literals to the audit entry code and checks the dates, texts, statuses, search hits
 * and filter results that come out. The conversion test flattens each entry to one string through
 * lu, while the list, search and filter tests identify entries by chemin, which is unique within
 * each of their lists. Dates appear in the conversion test alone, so it is the one that runs on
 * the Paris time zone fixture. Expected lists are compared in order, so a reordering fails as
 * surely as a missing entry.
 */
#include "ui/audit/entree_audit.h"
#include "ui/audit/filtre_audit.h"

#include "tests/support/fuseau_paris.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Every field in one line, the date as the workstation's clock reads it
// (and "UTC" when it was left in the server's zone), so a failure shows them all.
std::string lu(const EntreeAudit &entree)
{
    // The suffix goes on whenever the spec is anything but Qt::LocalTime. No expected string below
    // carries it, so a date left unconverted fails even where its digits happen to match.
    const QString date = !entree.date ? QStringLiteral("-")
                                      : entree.date->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                            + (entree.date->timeSpec() == Qt::LocalTime ? QString()
                                                                                        : QStringLiteral(" UTC"));
    // "-" stands for no status at all, which keeps it distinct from a status of 0.
    const QString statut = entree.statutHttp ? QString::number(*entree.statutHttp) : QStringLiteral("-");
    // A missing route prints as "<aucune>" and an empty one as nothing, so the two cases can't be
    // confused. The other texts have no such marker: absent and empty look the same.
    return (QStringList{date, entree.utilisateur, entree.methode, entree.route.value_or(QStringLiteral("<aucune>")),
                        entree.chemin, statut})
        .join(QStringLiteral(" | "))
        .toStdString();
}

// TEST_F takes the suite name from the class, hence an empty class over the time zone fixture.
// Paris is one hour ahead of UTC in March and two in June, which the expected times rely on.
class EntreeAuditLue : public FuseauParis
{
};

} // namespace

// Fields are read independently: an unreadable one is left empty and the rest of the entry still
// comes through. An entry with nothing usable gives "- |  |  | <aucune> |  | -", the base line
// most rows vary in one place.
TEST_F(EntreeAuditLue, ChaqueChampSeLitOuResteVideSansEmpecherLEntree)
{
    struct Cas
    {
        const char *nom;
        Json objet;
        const char *attendu;
    };
    // Two dates traced: 22:30Z on 30 June plus two hours is 00:30 on 1 July, and 10:00+03:00 is
    // 07:00Z, so 08:00 in Paris. For the status, 404.9 is cut to 404 and not rounded, " 503 " is
    // read despite its spaces, and true does not become 1. 1e12 doesn't fit an int and gives no
    // status, not a wrapped number.
    const Cas cas[] = {
        {"entrée complète, heure UTC ramenée à Paris",
         {{"date", "2026-03-05T09:00:00Z"}, {"utilisateur", "Awa"}, {"methode", "POST"},
          {"route", "Vente créée"}, {"chemin", "/ventes"}, {"statut_http", 201}},
         "2026-03-05 10:00:00.000 | Awa | POST | Vente créée | /ventes | 201"},
        {"UTC du soir en été: déjà le lendemain à Paris",
         {{"date", "2026-06-30T22:30:00Z"}},
         "2026-07-01 00:30:00.000 |  |  | <aucune> |  | -"},
        {"décalage donné par le serveur", {{"date", "2026-03-05T10:00:00+03:00"}},
         "2026-03-05 08:00:00.000 |  |  | <aucune> |  | -"},
        {"sans zone: déjà l'heure locale", {{"date", "2026-03-05T10:15:30"}},
         "2026-03-05 10:15:30.000 |  |  | <aucune> |  | -"},
        {"fraction de microsecondes", {{"date", "2026-03-05T09:00:00.123456Z"}},
         "2026-03-05 10:00:00.123 |  |  | <aucune> |  | -"},
        {"date illisible", {{"date", "hier soir"}}, "- |  |  | <aucune> |  | -"},
        {"date qui n'est pas un texte", {{"date", 20260305}}, "- |  |  | <aucune> |  | -"},
        {"tout à null",
         {{"date", nullptr}, {"utilisateur", nullptr}, {"methode", nullptr}, {"route", nullptr},
          {"chemin", nullptr}, {"statut_http", nullptr}},
         "- |  |  | <aucune> |  | -"},
        {"tout absent", Json::object(), "- |  |  | <aucune> |  | -"},
        {"entrée qui n'est pas un objet", "GET /ventes", "- |  |  | <aucune> |  | -"},
        {"route vide: présente mais vide", {{"route", ""}}, "- |  |  |  |  | -"},
        {"utilisateur numérique écrit en texte", {{"utilisateur", 42}}, "- | 42 |  | <aucune> |  | -"},
        {"statut réel: décimales retirées", {{"statut_http", 404.9}}, "- |  |  | <aucune> |  | 404"},
        {"statut en texte", {{"statut_http", " 503 "}}, "- |  |  | <aucune> |  | 503"},
        {"statut en texte illisible", {{"statut_http", "erreur"}}, "- |  |  | <aucune> |  | -"},
        {"statut booléen", {{"statut_http", true}}, "- |  |  | <aucune> |  | -"},
        {"statut au-delà d'un int", {{"statut_http", 1e12}}, "- |  |  | <aucune> |  | -"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // lu returns a std::string, so this compares characters; two const char pointers would be
        // compared by address.
        EXPECT_EQ(lu(EntreeAudit::depuis(c.objet)), c.attendu);
    }
}

TEST(EntreeAudit, LesEntreesDUneReponseGardentSonOrdreEtUneListeAbsenteEstVide)
{
    // A braced list whose items are all pairs starting with a string becomes a JSON object, so
    // each entry needs its own extra pair of braces. The null closes the list to show that it
    // keeps its place as an empty entry.
    const Json reponse = {{"entrees", {{{"chemin", "/b"}}, {{"chemin", "/a"}}, nullptr}}};
    const auto entrees = entreesAudit(reponse);
    // The indexing below needs three entries, so a wrong size has to stop the test here.
    ASSERT_EQ(entrees.size(), 3u);
    EXPECT_EQ(entrees[0].chemin, QStringLiteral("/b"));
    EXPECT_EQ(entrees[1].chemin, QStringLiteral("/a"));
    EXPECT_EQ(entrees[2].chemin, QString());

    // The third reply holds an object under "entrees", not an array: its values must not be taken
    // for entries. The last one is an array at the root, where no key can be looked up.
    for (const Json &sansListe : {Json::object(), Json{{"entrees", nullptr}}, Json{{"entrees", {{"chemin", "/a"}}}},
                                  Json::array()})
        EXPECT_TRUE(entreesAudit(sansListe).empty()) << sansListe.dump();
}

TEST(EntreeAudit, LActionEstLaRouteSinonLaMethodeEtLeChemin)
{
    struct Cas
    {
        const char *nom;
        Json objet;
        const char *action;
    };
    // An empty route counts as no route, although the entry itself keeps the two apart. The
    // separating space is added even between two empty texts, so an empty entry gives " " and not
    // an empty string.
    const Cas cas[] = {
        {"route donnée", {{"methode", "POST"}, {"route", "Vente créée"}, {"chemin", "/ventes"}}, "Vente créée"},
        {"route vide", {{"methode", "POST"}, {"route", ""}, {"chemin", "/ventes"}}, "POST /ventes"},
        {"route null", {{"methode", "GET"}, {"route", nullptr}, {"chemin", "/stocks"}}, "GET /stocks"},
        {"rien: l'espace seul", Json::object(), " "},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(EntreeAudit::depuis(c.objet).action(), QString::fromUtf8(c.action));
    }
}

TEST(EntreeAudit, LaRechercheCherchePartoutSansCasseNiEspacesAutour)
{
    // The first entry has no route, so its action is "POST /ventes". The other two have one, and
    // their method is then no part of what the search sees.
    const std::vector<EntreeAudit> entrees = entreesAudit(Json{
        {"entrees",
         {{{"utilisateur", "Awa Koné"}, {"methode", "POST"}, {"route", nullptr}, {"chemin", "/ventes"}},
          {{"utilisateur", "Élodie"}, {"methode", "DELETE"}, {"route", "Produit supprimé"}, {"chemin", "/produits/7"}},
          {{"utilisateur", "Yao"}, {"methode", "GET"}, {"route", "Rapports"}, {"chemin", "/rapports/ventes"}}}}});
    struct Cas
    {
        const char *nom;
        QString recherche;
        std::vector<QString> chemins;
    };
    // "delete" finds nothing because that entry's action reads "Produit supprimé". "/produits/"
    // can match only through the path, and "ventes" matches inside both "/ventes" and
    // "/rapports/ventes". Blank searches let everything through.
    const Cas cas[] = {
        {"vide", QString(), {"/ventes", "/produits/7", "/rapports/ventes"}},
        {"espaces seuls", QStringLiteral("   "), {"/ventes", "/produits/7", "/rapports/ventes"}},
        {"méthode en capitales, par l'action sans route", QStringLiteral("POST"), {"/ventes"}},
        {"méthode d'une entrée à route: l'action est la route", QStringLiteral("delete"), {}},
        {"utilisateur, casse et accents", QStringLiteral("  éLODIE "), {"/produits/7"}},
        {"route en minuscules", QStringLiteral("supprimé"), {"/produits/7"}},
        {"chemin seul d'une entrée à route", QStringLiteral("/produits/"), {"/produits/7"}},
        {"plusieurs chemins", QStringLiteral("ventes"), {"/ventes", "/rapports/ventes"}},
        {"rien", QStringLiteral("inventaire"), {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<QString> trouves;
        for (const EntreeAudit &entree : entrees)
            if (entree.correspond(c.recherche))
                trouves.push_back(entree.chemin);
        EXPECT_EQ(trouves, c.chemins);
    }
}

TEST(FiltreAudit, SeulesLesEntreesAPartirDe400SontEnEchecEtLaRechercheSAjoute)
{
    // 399 and 400 sit on either side of the failure limit. 500.0 is a JSON real and must count
    // like an integer, and "/c" has no status at all.
    const std::vector<EntreeAudit> entrees = entreesAudit(Json{
        {"entrees",
         {{{"utilisateur", "awa"}, {"chemin", "/a"}, {"statut_http", 399}},
          {{"utilisateur", "awa"}, {"chemin", "/b"}, {"statut_http", 400}},
          {{"utilisateur", "yao"}, {"chemin", "/c"}},
          {{"utilisateur", "yao"}, {"chemin", "/d"}, {"statut_http", 500.0}},
          {{"utilisateur", "awa"}, {"chemin", "/e"}, {"statut_http", 200}}}}});
    struct Cas
    {
        const char *nom;
        FiltreAudit filtre;
        std::vector<QString> chemins;
    };
    // Both conditions must hold: "AWA" matches /a, /b and /e, but only /b reaches 400, and "/e" is
    // found by the search yet dropped for its 200. The row that sets only recherche also pins the
    // default of echecsSeuls: /c, without a status, must stay.
    const Cas cas[] = {
        {"aucun filtre", {}, {"/a", "/b", "/c", "/d", "/e"}},
        {"échecs seuls: 399 et sans statut restent dehors", {.recherche = QString(), .echecsSeuls = true}, {"/b", "/d"}},
        {"échecs d'un utilisateur", {.recherche = QStringLiteral("AWA"), .echecsSeuls = true}, {"/b"}},
        {"recherche seule", {.recherche = QStringLiteral("yao")}, {"/c", "/d"}},
        {"rien ne passe", {.recherche = QStringLiteral("/e"), .echecsSeuls = true}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<QString> retenus;
        for (const EntreeAudit *entree : c.filtre.appliquer(entrees))
            retenus.push_back(entree->chemin);
        EXPECT_EQ(retenus, c.chemins);
    }
}
