/*
 * Prepares what the price resolution needs and runs it for each basket line. resoudre takes the
 * settings from its options or reads them, fetches the rules for all products at once, blanks the
 * criteria whose limit is switched off, then hands each line to resoudrePrix. Rules come from the
 * database as rows and are copied into plain structures, so the choice itself needs no database
 * access.
 */
#include "prix/regles_prix.h"

#include "data/app_database.h"
#include "data/parametres/parametre_de.h"
#include "prix/resoudre_prix.h"
#include "data/prix/tables_tarifs.h"

#include <QDate>
#include <QSet>

namespace {

// The product is not copied: reglesDe keeps it as the key of the hash.
RegleMoteur pourMoteur(const ReglePrixLocale &ligne)
{
    return {.uuid = ligne.uuid(),
            .prixMineur = ligne.prixMineur(),
            .contexteUuid = ligne.contexteUuid(),
            .categorieUuid = ligne.categorieUuid(),
            .magasinUuid = ligne.magasinUuid(),
            .quantiteMinMilli = ligne.quantiteMinMilli(),
            .priorite = ligne.priorite(),
            .dateDebut = ligne.dateDebut(),
            .dateFin = ligne.dateFin(),
            .actif = ligne.actif(),
            .ordre = ligne.ordre()};
}

} // namespace

ReglesPrix::ReglesPrix(AppDatabase &db, Horloge horloge) : _db(db), _horloge(std::move(horloge)) {}

ReglagesPrix ReglesPrix::lireReglages()
{
    // The fallback is false here but true for the limits below: with no stored value or catalogue
    // default, rules stay off, yet once switched on they count every limit.
    if (!parametreDe(_db, QStringLiteral("prix_regles_actif"), false))
        return {};
    ReglagesPrix reglages{.actif = true};
    reglages.quantite = parametreDe(_db, QStringLiteral("prix_dim_quantite"), true);
    reglages.contexte = parametreDe(_db, QStringLiteral("prix_dim_contexte"), true);
    reglages.categorieClient = parametreDe(_db, QStringLiteral("prix_dim_categorie_client"), true);
    reglages.magasin = parametreDe(_db, QStringLiteral("prix_dim_magasin"), true);
    return reglages;
}

QHash<QString, std::vector<RegleMoteur>> ReglesPrix::reglesDe(std::span<const QString> produitUuids)
{
    // A product on several lines is queried once. Passing duplicates on would only lengthen the
    // condition.
    const QSet<QString> distincts(produitUuids.begin(), produitUuids.end());
    QHash<QString, std::vector<RegleMoteur>> parProduit;
    if (distincts.isEmpty())
        return parProduit;
    const auto &table = _db.reglesPrixLocales();
    const std::vector<QString> produits(distincts.begin(), distincts.end());
    for (const ReglePrixLocale &ligne : _db.selectionner(table, TablesTarifs::reglesActives(table, produits)))
        parProduit[ligne.produitUuid()].push_back(pourMoteur(ligne));
    return parProduit;
}

std::optional<QString> ReglesPrix::categorieDuClient(const std::optional<QString> &clientUuid)
{
    if (!clientUuid)
        return std::nullopt;
    const auto client = _db.clientsLocaux().trouver(*clientUuid);
    if (!client)
        return std::nullopt;
    return client->categorieTarifaireUuid();
}

std::vector<std::optional<ResultatPrix>> ReglesPrix::resoudre(const std::vector<LignePrix> &lignes,
                                                              const std::optional<QString> &magasinUuid,
                                                              const OptionsResolution &options)
{
    const ReglagesPrix reglages = options.reglages ? *options.reglages : lireReglages();
    // Starts with one empty price per line, so the early return below already has the right size,
    // and index i always matches line i.
    std::vector<std::optional<ResultatPrix>> prix(lignes.size());
    if (!reglages.actif || lignes.empty())
        return prix;
    std::vector<QString> produits;
    produits.reserve(lignes.size());
    for (const LignePrix &ligne : lignes)
        produits.push_back(ligne.produitUuid);
    const auto regles = reglesDe(produits);
    // Read once for the whole basket, so that lines resolved around midnight are all judged on the
    // same day.
    const QString aujourdhui = _aujourdhui();
    // A switched-off limit is passed as none, even if the basket has a value. A rule that requires
    // a category then fails to match, while a rule without one still applies.
    const std::optional<QString> categorie = reglages.categorieClient ? options.categorieUuid : std::nullopt;
    const std::optional<QString> contexte = reglages.contexte ? options.contexteUuid : std::nullopt;
    const std::optional<QString> magasin = reglages.magasin ? magasinUuid : std::nullopt;
    // Gives products without rules a lasting empty list to refer to, so neither branch of the
    // conditional below copies a vector.
    static const std::vector<RegleMoteur> aucune;
    for (size_t i = 0; i < lignes.size(); ++i) {
        const auto trouvees = regles.constFind(lignes[i].produitUuid);
        // With the quantity limit off, the line counts as 0: for a line of 6000, a rule with a
        // minimum of 5000 no longer applies, while one without a minimum still does.
        prix[i] = resoudrePrix(trouvees == regles.cend() ? aucune : *trouvees, categorie, contexte, aujourdhui,
                               magasin, reglages.quantite ? lignes[i].quantiteMilli : 0);
    }
    return prix;
}

QString ReglesPrix::_aujourdhui() const
{
    // The day is the local one, whatever time zone the clock answers in. The zero padding matters
    // because resoudrePrix compares days as text: 09 sorts before 10, but 9 would sort after it.
    const QDate jour = _horloge().toLocalTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(jour.year(), 4, 10, QLatin1Char('0'))
        .arg(jour.month(), 2, 10, QLatin1Char('0'))
        .arg(jour.day(), 2, 10, QLatin1Char('0'));
}
