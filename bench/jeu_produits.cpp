/*
 * Generates the product set that the benchmarks share, and writes its first part into a company's
 * database. One seeded generator feeds every random choice, and the uuids derive from the
 * product's index, so the set doesn't depend on the time of the run. produireProduits hands over
 * products one at a time, while jeuProduits keeps them all in memory after the first call. The
 * company's products are a view of that stored set, converted to companions as they are inserted.
 */
#include "bench/jeu_produits.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace {

// An unset variable, a value that isn't an integer, zero and negatives all fall back to 100,000.
qsizetype nombreProduits()
{
    bool ok = false;
    const int nombre = qEnvironmentVariableIntValue("ORVANTIS_BANC_PRODUITS", &ok);
    return ok && nombre > 0 ? nombre : 100'000;
}

// Each call consumes one draw and needs a list that isn't empty. A value repeated in the list is
// chosen more often.
template<class T>
const T &auHasard(QRandomGenerator &hasard, const QList<T> &choix)
{
    return choix[hasard.bounded(int(choix.size()))];
}

bool sur100(QRandomGenerator &hasard, int pourcentage)
{
    // The draw runs from 0 to 99, so 90 accepts 0 to 89, that is 90 cases in 100.
    return hasard.bounded(100) < pourcentage;
}

std::vector<ProduitBanc::Champs> construire()
{
    std::vector<ProduitBanc::Champs> produits;
    produits.reserve(size_t(nombreProduits()));
    produireProduits(nombreProduits(), [&](ProduitBanc::Champs p) { produits.push_back(std::move(p)); });
    return produits;
}

} // namespace

// Every draw advances the same generator, so adding, removing or moving one changes the values of
// the products that follow, and benchmark figures taken before and after no longer rest on the
// same data.
void produireProduits(qsizetype nombre, const std::function<void(ProduitBanc::Champs)> &recevoir)
{
    static const QStringList articles = {
        QStringLiteral("Café moulu"),         QStringLiteral("Thé vert à la menthe"), QStringLiteral("Crème fraîche"),
        QStringLiteral("Pâtes complètes"),    QStringLiteral("Bière blonde"),         QStringLiteral("Eau minérale"),
        QStringLiteral("Jus d'orange"),       QStringLiteral("Savon à l'huile d'olive"), QStringLiteral("Riz parfumé"),
        QStringLiteral("Huile d'arachide"),   QStringLiteral("Lait concentré sucré"), QStringLiteral("Attiéké frais"),
        QStringLiteral("Sardines à la tomate"), QStringLiteral("Farine de blé"),      QStringLiteral("Chocolat noir"),
        QStringLiteral("Cahier 96 pages"),    QStringLiteral("Piles alcalines AA"),   QStringLiteral("Détergent liquide"),
    };
    static const QStringList marques = {
        QStringLiteral("Maison Dubois"), QStringLiteral("Saveurs d'Abidjan"), QStringLiteral("Le Goût Vrai"),
        QStringLiteral("Ébène"),         QStringLiteral("Nature & Forêt"),    QStringLiteral("Côte Sud"),
        QStringLiteral("Bio Élan"),      QStringLiteral("Les Délices"),
    };
    static const QStringList formats = {
        QStringLiteral("250 g"), QStringLiteral("500 g"),    QStringLiteral("1 kg"),           QStringLiteral("1,5 L"),
        QStringLiteral("33 cl"), QStringLiteral("lot de 6"), QStringLiteral("sachet 20 pièces"),
    };
    // 18.0 appears three times in five, so about 60% of the products get it.
    static const QList<double> taux = {18.0, 18.0, 18.0, 9.0, 0.0};
    const QUuid espace = QUuid::fromString(QStringLiteral("6f1c2b9e-3a4d-4e5f-8a7b-1c2d3e4f5a6b"));

    QRandomGenerator hasard(20240611);
    QStringList familles;
    // The uuids are version 5, computed from the namespace and the name: "famille 0" gives the
    // same one each time.
    for (int i = 0; i < 60; ++i)
        familles << QUuid::createUuidV5(espace, QStringLiteral("famille %1").arg(i)).toString(QUuid::WithoutBraces);

    // Midnight UTC on 1 January 2023, in seconds since the epoch.
    const qint64 debut2023 = 1'672'531'200;
    // 63,072,000 seconds, which fits the int that bounded takes below.
    const qint64 deuxAns = 2 * 365 * 86'400;
    for (qsizetype i = 0; i < nombre; ++i) {
        ProduitBanc::Champs p;
        p.uuid = QUuid::createUuidV5(espace, QString::number(i)).toString(QUuid::WithoutBraces);
        p.libelle = auHasard(hasard, articles) + QLatin1Char(' ') + auHasard(hasard, marques) + QLatin1Char(' ')
            + auHasard(hasard, formats);
        // About one product in ten keeps the field's initial value, so the set also covers
        // products without a barcode. The sum stays between 6,130,000,000,000 and
        // 6,131,000,000,000, hence 13 digits each time.
        if (sur100(hasard, 90))
            p.codebarre = QStringLiteral("%1").arg(6'130'000'000'000LL + qint64(hasard.bounded(999'999'999)), 13, 10,
                                                   QLatin1Char('0'));
        p.prixMineur = 100 + hasard.bounded(2'500'000);
        // Between 55% and 84% of the selling price, rounded down by the integer division: a price
        // of 101 at 55% gives 55.
        p.prixAchatMineur = p.prixMineur * (55 + hasard.bounded(30)) / 100;
        p.tvaTaux = auHasard(hasard, taux);
        if (sur100(hasard, 85))
            p.familleUuid = auHasard(hasard, familles);
        p.gestionStock = sur100(hasard, 90);
        // The second draw happens only when the first fails, which gives about 85% "actif", 9%
        // "inactif" and 6% "archivé".
        p.statut = sur100(hasard, 85) ? QStringLiteral("actif")
                                      : (sur100(hasard, 60) ? QStringLiteral("inactif") : QStringLiteral("archivé"));
        p.stockMilli = hasard.bounded(5'000'000);
        const qint64 cree = debut2023 + hasard.bounded(int(deuxAns));
        // The update falls less than 30 days after the creation, never before it; about 30% of the
        // products have none.
        if (sur100(hasard, 70))
            p.majLe = QDateTime::fromSecsSinceEpoch(cree + hasard.bounded(86'400 * 30), Qt::UTC)
                          .toString(Qt::ISODateWithMs);
        // In UTC: a local date-time costs both sides a time-zone conversion on
        // every write, which would hide part of the layer's own cost.
        p.creeLe = QDateTime::fromSecsSinceEpoch(cree, Qt::UTC);
        recevoir(std::move(p));
    }
}

const std::vector<ProduitBanc::Champs> &jeuProduits()
{
    // Built at the first call and kept until the program ends, so references and spans to it stay
    // valid. The environment variable is therefore read only then.
    static const std::vector<ProduitBanc::Champs> produits = construire();
    return produits;
}

std::span<const ProduitBanc::Champs> produitsSociete()
{
    const auto &jeu = jeuProduits();
    // A set of 100,000 gives its first 50,000 products; one of 2,000 gives all of them. Nothing is
    // copied.
    return {jeu.data(), std::min<std::size_t>(jeu.size(), 50'000)};
}

// The local table has fewer states here: "inactif" and "archivé" both become
// ProduitLocalStatut::in.
ProduitsLocauxCompanion insertionProduit(const ProduitBanc::Champs &p)
{
    return ProduitsLocauxCompanion::insert(
        p.uuid, p.libelle,
        {.codebarre = p.codebarre,
         .familleUuid = p.familleUuid,
         .prixAchatMineur = p.prixAchatMineur,
         .prixVenteMineur = p.prixMineur,
         .stockMilli = p.stockMilli,
         .statut = p.statut == QLatin1String("actif") ? texteDe(ProduitLocalStatut::ac) : texteDe(ProduitLocalStatut::in),
         .gestionStock = p.gestionStock});
}

void semerProduits(AppDatabase &base)
{
    // A single transaction spares a commit for each of up to 50,000 rows.
    base.transaction([&] {
        for (const ProduitBanc::Champs &p : produitsSociete())
            base.inserer(base.produitsLocaux(), insertionProduit(p));
    });
}
