/*
 * Computes reports on the workstation: one table maps a report key to its computation, another to
 * the database tables it reads. disponible answers from the second alone, while calculer looks the
 * key up in the first and does not repeat that check. calculer gathers on the calling thread what
 * the computation needs from the shared database object, then a worker computes on a connection of
 * its own. Both tables hold the same keys and must change together: a key missing from the
 * required tables is never available, and one missing from the computations makes calculer throw.
 */
#include "rapports/rapports_locaux.h"

#include "data/app_database.h"
#include "data/donnees_recues.h"
#include "data/limite_historique.h"
#include "data/orvantis_exception.h"
#include "data/sur_un_fil.h"
#include "data/ventes/ventes_societe.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "rapports/calculs_compta.h"
#include "rapports/calculs_ventes.h"

#include <QCoro/QCoroFuture>

namespace {

using Json = RapportsLocaux::Json;

// The tables whose company history the synchronisation loads in full; a
// report over them waits for the end of that load.
const QSet<QString> tablesHistorique = {QStringLiteral("ventes"), QStringLiteral("vente_lignes"),
                                        QStringLiteral("vente_paiements"), QStringLiteral("compta_ecritures")};

// What the computation needs that only the UI thread's connection reads.
struct Entrees
{
    QString cle;
    RapportsLocaux::Parametres params;
    int decimales = 0;
    // Read from the clock once per calculation, so the history limit and the default year rest on
    // the same instant.
    QDateTime genereLe;
    // Filled for "tableau-de-bord" only; other reports get an empty list.
    QStringList blocs;
    // Filled for "decisionnel" only.
    QSet<QString> tablesRecues;
};

// An absent parameter gives nullopt, while one present but empty gives an empty string; renseigne
// treats the two alike. The value is copied out of the map.
std::optional<QString> parametre(const RapportsLocaux::Parametres &params, const QString &nom)
{
    const auto trouve = params.constFind(nom);
    if (trouve == params.cend())
        return std::nullopt;
    return *trouve;
}

// Spaces around the number are accepted, so " 12 " gives 12. Absent, empty, "12a" or a number
// beyond 64 bits all give nullopt, which lets the caller's default apply.
std::optional<qint64> entier(const std::optional<QString> &texte)
{
    if (!texte)
        return std::nullopt;
    bool lu = false;
    const qint64 valeur = texte->trimmed().toLongLong(&lu);
    return lu ? std::optional<qint64>(valeur) : std::nullopt;
}

bool renseigne(const std::optional<QString> &texte)
{
    return texte && !texte->isEmpty();
}

using Calcul = std::function<Json(CalculRapport &, const Entrees &, const Bornes &)>;

// Built once, on the first call, and not changed afterwards, so an iterator into it stays valid
// across calls. The lambdas bring computations with different parameters to the one Calcul
// signature and ignore the arguments their report has no use for.
const QHash<QString, Calcul> &calculsParCle()
{
    using namespace calculs;
    static const QHash<QString, Calcul> table = {
        {QStringLiteral("tableau-de-bord"),
         [](CalculRapport &c, const Entrees &e, const Bornes &) { return tableauDeBord(c, e.blocs); }},
        {QStringLiteral("ventes"),
         [](CalculRapport &c, const Entrees &e, const Bornes &b) {
             // An absent "groupe" compares unequal to "mois", so it groups by day, as does any
             // other value.
             const bool parMois = parametre(e.params, QStringLiteral("groupe")) == QStringLiteral("mois");
             return ventesPeriode(c, b, parMois ? QStringLiteral("mois") : QStringLiteral("jour"));
         }},
        {QStringLiteral("top-ventes"),
         [](CalculRapport &c, const Entrees &e, const Bornes &b) {
             // "5" gives 5; an absent or unreadable limit gives 20.
             return topVentes(c, b, entier(parametre(e.params, QStringLiteral("limite"))).value_or(20));
         }},
        {QStringLiteral("marges"), [](CalculRapport &c, const Entrees &, const Bornes &b) { return marges(c, b); }},
        {QStringLiteral("benefices"),
         [](CalculRapport &c, const Entrees &e, const Bornes &) {
             // Without a readable year the report covers the year in which it is generated.
             const auto annee = entier(parametre(e.params, QStringLiteral("annee")));
             return benefices(c, annee ? int(*annee) : c.genereLe().date().year());
         }},
        {QStringLiteral("paiements"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) { return paiements(c, b); }},
        {QStringLiteral("vendeurs"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) { return vendeurs(c, b); }},
        {QStringLiteral("stock-actuel"),
         [](CalculRapport &c, const Entrees &, const Bornes &) { return stockActuel(c); }},
        {QStringLiteral("stock-alerte"),
         [](CalculRapport &c, const Entrees &, const Bornes &) { return stockAlerte(c); }},
        {QStringLiteral("achats-fournisseurs"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) { return achatsFournisseurs(c, b); }},
        {QStringLiteral("tresorerie"),
         [](CalculRapport &c, const Entrees &, const Bornes &) { return tresorerie(c); }},
        {QStringLiteral("compte-exploitation"),
         [](CalculRapport &c, const Entrees &e, const Bornes &b) {
             // Bornes always holds a period, even when the request named none, so the parameters
             // are read again to tell a chosen period from a default one. Both ends must be filled
             // in: "du" alone passes nullopt.
             const bool periode = renseigne(parametre(e.params, QStringLiteral("du")))
                                  && renseigne(parametre(e.params, QStringLiteral("au")));
             return compteExploitation(c, periode ? std::optional<Bornes>(b) : std::nullopt);
         }},
        {QStringLiteral("depenses-categories"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) { return depensesCategories(c, b); }},
        {QStringLiteral("depenses-periode"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) { return depensesPeriode(c, b); }},
        {QStringLiteral("compta-journal"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) {
             // The accounting reports take the ends of the period as CalculRapport::jour values
             // instead of the Bornes; the balance sheet takes the end alone, since it states a
             // position at a date.
             return journal(c, CalculRapport::jour(b.debut), CalculRapport::jour(b.fin));
         }},
        {QStringLiteral("compta-balance"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) {
             return balance(c, CalculRapport::jour(b.debut), CalculRapport::jour(b.fin));
         }},
        {QStringLiteral("compta-resultat"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) {
             return resultat(c, CalculRapport::jour(b.debut), CalculRapport::jour(b.fin));
         }},
        {QStringLiteral("compta-bilan"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) { return bilan(c, CalculRapport::jour(b.fin)); }},
        {QStringLiteral("compta-tva"),
         [](CalculRapport &c, const Entrees &, const Bornes &b) {
             return tva(c, CalculRapport::jour(b.debut), CalculRapport::jour(b.fin));
         }},
        {QStringLiteral("decisionnel"),
         [](CalculRapport &c, const Entrees &e, const Bornes &) { return decisionnel(c, e.tablesRecues); }},
    };
    return table;
}

// Runs on the worker thread and touches nothing but its arguments. The CalculRapport lives for
// this one call, and its preparer comes before the bounds and the computation.
Json calculerSurLeFil(Connexion &connexion, const Entrees &entrees, const Calcul &calcul)
{
    CalculRapport travail(connexion, entrees.decimales, entrees.genereLe, limiteHistorique(entrees.genereLe));
    travail.preparer();
    const Bornes bornes = travail.bornes(parametre(entrees.params, QStringLiteral("du")),
                                         parametre(entrees.params, QStringLiteral("au")));
    return calcul(travail, entrees, bornes);
}

// The closure owns everything it uses, so nothing in it refers back to the RapportsLocaux that
// started it. A captured unique_ptr would make the closure move-only; the shared_ptr keeps it
// copyable, and the connection is released with the last copy.
QFuture<Json> lancer(std::unique_ptr<Connexion> connexion, Entrees entrees, Calcul calcul)
{
    return surUnFil([connexion = std::shared_ptr<Connexion>(std::move(connexion)), entrees = std::move(entrees),
                     calcul = std::move(calcul)] { return calculerSurLeFil(*connexion, entrees, calcul); });
}

} // namespace

// The database is held by reference and must outlive this object.
RapportsLocaux::RapportsLocaux(AppDatabase &db, Horloge horloge) : _db(db), _horloge(std::move(horloge)) {}

// A table that a computation reads but that is not listed here would let disponible accept the
// report before those rows have arrived. The lists use the same names as tablesHistorique, which
// adds a second condition to some of them.
const std::vector<std::pair<QString, QStringList>> &RapportsLocaux::tablesRequises()
{
    static const std::vector<std::pair<QString, QStringList>> table = {
        {QStringLiteral("tableau-de-bord"), {"ventes", "vente_lignes", "produits"}},
        {QStringLiteral("ventes"), {"ventes"}},
        {QStringLiteral("top-ventes"), {"ventes", "vente_lignes"}},
        {QStringLiteral("marges"), {"ventes", "vente_lignes"}},
        {QStringLiteral("benefices"), {"ventes", "vente_lignes"}},
        {QStringLiteral("paiements"), {"ventes", "vente_paiements"}},
        {QStringLiteral("vendeurs"), {"ventes"}},
        {QStringLiteral("stock-actuel"), {"produits"}},
        {QStringLiteral("stock-alerte"), {"produits"}},
        {QStringLiteral("achats-fournisseurs"), {"bons_livraison", "fournisseurs"}},
        {QStringLiteral("tresorerie"),
         {"creances_clients", "bons_livraison", "paiements_clients", "paiements_fournisseurs", "depenses"}},
        {QStringLiteral("compte-exploitation"), {"ventes", "vente_lignes", "depenses"}},
        {QStringLiteral("depenses-categories"), {"depenses", "type_depenses"}},
        {QStringLiteral("depenses-periode"), {"depenses"}},
        {QStringLiteral("compta-journal"), {"compta_ecritures"}},
        {QStringLiteral("compta-balance"), {"compta_ecritures"}},
        {QStringLiteral("compta-resultat"), {"compta_ecritures"}},
        {QStringLiteral("compta-bilan"), {"compta_ecritures"}},
        {QStringLiteral("compta-tva"), {"compta_ecritures"}},
        {QStringLiteral("decisionnel"), {"ventes", "vente_lignes", "depenses", "clients"}},
    };
    return table;
}

// For example "marges" needs "ventes" and "vente_lignes" both received and both loaded to the end
// of their history, while "stock-actuel" only needs "produits" received. The first condition that
// fails ends the search.
bool RapportsLocaux::disponible(const QString &cle)
{
    const auto &requises = tablesRequises();
    const auto entree = std::find_if(requises.begin(), requises.end(), [&](const auto &e) { return e.first == cle; });
    if (entree == requises.end())
        return false;
    const QSet<QString> recues = _tablesRecues();
    for (const QString &table : entree->second) {
        if (!recues.contains(table))
            return false;
        // Being received is not enough for a history table: while older rows are still coming in,
        // a total over them would be too low.
        if (tablesHistorique.contains(table) && !historiqueCharge(_db, table))
            return false;
    }
    return true;
}

QSet<QString> RapportsLocaux::_tablesRecues()
{
    return tablesRecues(_db);
}

// The local variable droits does not get in the way of the droits:: constants, because a name
// before :: is looked up among namespaces and types only.
QStringList RapportsLocaux::_blocs()
{
    const QSet<QString> droits = mesDroits(_db);
    QStringList blocs;
    if (autorise({droits::dashboard_evolution_ca, droits::reports_ca_boutique, droits::reports_view}, droits))
        blocs << QStringLiteral("evolution");
    if (autorise({droits::dashboard_commerciale, droits::reports_ventes, droits::reports_view}, droits))
        blocs << QStringLiteral("top");
    if (droits.contains(droits::dashboard_val_stock))
        blocs << QStringLiteral("stock");
    if (droits.contains(droits::dashboard_produits_reappro))
        blocs << QStringLiteral("alertes");
    return blocs;
}

// The key and parameters are taken by value because the coroutine may outlive the caller's own
// strings.
QCoro::Task<Json> RapportsLocaux::calculer(QString cle, Parametres params)
{
    // An unknown key fails before a connection is opened or a thread used. As this is a coroutine,
    // the exception reaches the caller when the task is awaited.
    const auto calcul = calculsParCle().constFind(cle);
    if (calcul == calculsParCle().cend())
        throw OrvantisException(QStringLiteral("rapport_inconnu"), QStringLiteral("Rapport inconnu : ") + cle);
    // The key is copied, not moved, because the initialisers further down still compare it. Rights
    // and received tables are read only for the report that uses them.
    Entrees entrees{.cle = cle,
                    .params = std::move(params),
                    .decimales = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales()).decimales(),
                    .genereLe = _horloge(),
                    .blocs = cle == QStringLiteral("tableau-de-bord") ? _blocs() : QStringList(),
                    .tablesRecues = cle == QStringLiteral("decisionnel") ? _tablesRecues() : QSet<QString>()};
    // The computation is copied out of the table, and the inputs move into the worker's closure.
    QFuture<Json> resultat = lancer(_db.ouvrirLecture(), std::move(entrees), *calcul);
    // Nothing after this wait uses a member, which is what allows the object to be destroyed
    // meanwhile.
    co_return co_await resultat;
}
