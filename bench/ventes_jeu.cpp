/*
 * Generates the sales and sale lines in memory from two fixed seeds, so that runs of the same size
 * write the same values. Identifiers are derived from short texts such as "vente 7", which lets a
 * line point to an existing sale without the two builders sharing any state. Each set is built on
 * first request and then kept. The values depend on the order of the random draws, so adding,
 * removing or moving one changes those that follow.
 */
#include "bench/ventes_jeu.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUuid>

namespace {

// Falls back to 100,000 when the variable is unset, not an integer, zero or negative: "5000" gives
// 5000, "0" and "abc" give 100,000. The builders call it again on every loop test, so the variable
// must not change meanwhile.
qsizetype nombre()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORVANTIS_BANC_VENTES", &ok);
    return ok && n > 0 ? n : 100'000;
}

// A version 5 uuid is a hash of the namespace and the text, so equal texts give equal uuids in
// both builders. Changing the namespace changes every identifier.
QString uuid(const QString &graine)
{
    static const QUuid espace = QUuid::fromString(QStringLiteral("2b7e1516-28ae-4d2a-abf7-158809cf4f3c"));
    return QUuid::createUuidV5(espace, graine).toString(QUuid::WithoutBraces);
}

// The list must not be empty, as index 0 would then be out of range. The reference points into the
// list, which has to outlive its use.
template<class T>
const T &auHasard(QRandomGenerator &hasard, const QList<T> &choix)
{
    return choix[hasard.bounded(int(choix.size()))];
}

// Gives the text in about pourcentage cases out of 100: with 30, draws 0 to 29 keep it and 30 to
// 99 give null. The text argument is evaluated first, so any draw inside it is consumed even when
// the result is null.
std::optional<QString> parfois(QRandomGenerator &hasard, int pourcentage, const QString &texte)
{
    return hasard.bounded(100) < pourcentage ? std::optional(texte) : std::nullopt;
}

// In UTC, as the pull converts the server's times: a local date-time would
// cost both sides a time-zone conversion on every write.
QDateTime instant(qint64 secondes)
{
    return QDateTime::fromSecsSinceEpoch(secondes, Qt::UTC);
}

constexpr qint64 debut2025 = 1'735'689'600;

std::vector<VenteSociete::Champs> construireVentes()
{
    static const QStringList vendeurs = {QStringLiteral("Awa Koné"), QStringLiteral("Hélène Dubois"),
                                         QStringLiteral("Jean-Baptiste N'Guessan"), QStringLiteral("Moussa Traoré")};
    static const QStringList magasins = {QStringLiteral("BQ1"), QStringLiteral("BQ2"), QStringLiteral("PLATEAU")};
    QRandomGenerator hasard(20260329);
    std::vector<VenteSociete::Champs> ventes;
    ventes.reserve(size_t(nombre()));
    for (qsizetype i = 0; i < nombre(); ++i) {
        const qint64 total = 100 + hasard.bounded(500'000);
        // The tax is taken out of a total that already includes 18%: 1180 gives 180. Division
        // truncates, so 1000 gives 152, and the net amount is found by subtraction (848) to keep
        // net plus tax equal to the total.
        const qint64 tva = total * 18 / 118;
        // A direct sale has a till type and no session; the others have a session and no till
        // type.
        const bool directe = hasard.bounded(100) < 20;
        // One draw decides status, cancellation date and reason together, so a cancelled sale has
        // all three and a valid one has neither date nor reason.
        const bool annulee = hasard.bounded(100) < 3;
        const qint64 vendue = debut2025 + hasard.bounded(365 * 86'400);
        // The number is padded to eight digits, 42 giving T-00000042, and sales 0 to 149 share the
        // first session, 150 to 299 the next.
        ventes.push_back({.uuid = uuid(QStringLiteral("vente %1").arg(i)),
                          .numero = QStringLiteral("T-%1").arg(i, 8, 10, QLatin1Char('0')),
                          .magasinCode = auHasard(hasard, magasins),
                          .userUuid = uuid(QStringLiteral("utilisateur %1").arg(hasard.bounded(12))),
                          .vendeurNom = auHasard(hasard, vendeurs),
                          .clientUuid = parfois(hasard, 30, uuid(QStringLiteral("client %1").arg(hasard.bounded(5000)))),
                          .deviseCode = QStringLiteral("XOF"),
                          .tauxDevise = hasard.bounded(100) < 5 ? 655.957 : 1.0,
                          .montantHtMineur = total - tva,
                          .montantTvaMineur = tva,
                          .remiseMineur = hasard.bounded(100) < 10 ? hasard.bounded(1000) : 0,
                          .totalMineur = total,
                          .monnaieRendueMineur = hasard.bounded(2000),
                          .statut = annulee ? QStringLiteral("annulee") : QStringLiteral("valide"),
                          .typeCaisse = directe ? std::optional(QStringLiteral("directe")) : std::nullopt,
                          .typeVente = parfois(hasard, 15, QStringLiteral("sur_place")),
                          .sessionUuid = directe ? std::nullopt
                                                 : std::optional(uuid(QStringLiteral("session %1").arg(i / 150))),
                          .contexteUuid = parfois(hasard, 10, uuid(QStringLiteral("contexte 1"))),
                          .tableUuid = parfois(hasard, 15, uuid(QStringLiteral("table %1").arg(hasard.bounded(30)))),
                          .couverts = hasard.bounded(100) < 15 ? std::optional<qint64>(1 + hasard.bounded(8)) : std::nullopt,
                          .venduLe = instant(vendue),
                          .annuleeLe = annulee ? std::optional(instant(vendue + 600)) : std::nullopt,
                          .motifAnnulation = annulee ? std::optional(QStringLiteral("Erreur de saisie à la caisse"))
                                                     : std::nullopt});
    }
    return ventes;
}

std::vector<VenteLigneSociete::Champs> construireLignes()
{
    static const QStringList libelles = {QStringLiteral("Café moulu 250 g"), QStringLiteral("Crème fraîche 20 cl"),
                                         QStringLiteral("Attiéké frais"), QStringLiteral("Bière blonde 33 cl"),
                                         QStringLiteral("Riz parfumé 5 kg"), QStringLiteral("Savon à l'huile d'olive")};
    // 1800 is listed twice so that it comes up about half the time.
    static const QList<qint64> tva = {1800, 1800, 900, 0};
    QRandomGenerator hasard(20260330);
    std::vector<VenteLigneSociete::Champs> lignes;
    lignes.reserve(size_t(nombre()));
    for (qsizetype i = 0; i < nombre(); ++i) {
        // Quantities are in thousandths: one to five whole units, with an extra half in about one
        // case in ten, hence 1000 to 5500.
        const qint64 quantite = 1000 * (1 + hasard.bounded(5)) + (hasard.bounded(100) < 10 ? 500 : 0);
        const qint64 prix = 100 + hasard.bounded(50'000);
        // The cost is 55 to 84% of the price, rounded down, so it stays below the price.
        const qint64 cout = prix * (55 + hasard.bounded(30)) / 100;
        // Adding 500 before dividing by 1000 rounds to the nearest unit: 1500 at 333 is 499,500,
        // which becomes 500. The margin rounds its cost part the same way.
        const qint64 total = (quantite * prix + 500) / 1000;
        // The sale is drawn at random among those jeuVentes generates, so one sale may have
        // several lines and another none.
        lignes.push_back({.uuid = uuid(QStringLiteral("ligne %1").arg(i)),
                          .venteUuid = uuid(QStringLiteral("vente %1").arg(hasard.bounded(int(nombre())))),
                          .produitUuid = parfois(hasard, 95, uuid(QStringLiteral("produit %1").arg(hasard.bounded(3000)))),
                          .libelle = auHasard(hasard, libelles),
                          .codebarre = parfois(hasard, 80, QStringLiteral("619%1").arg(hasard.bounded(999'999'999), 10, 10,
                                                                                       QLatin1Char('0'))),
                          .quantiteMilli = quantite,
                          .prixUnitaireMineur = prix,
                          .remiseMineur = hasard.bounded(100) < 10 ? hasard.bounded(500) : 0,
                          .tvaBp = auHasard(hasard, tva),
                          .totalLigneMineur = total,
                          .coutUnitaireMineur = cout,
                          .margeMineur = total - (quantite * cout + 500) / 1000,
                          .typeLigne = QStringLiteral("normale"),
                          .promotionUuid = parfois(hasard, 5, uuid(QStringLiteral("promotion %1").arg(hasard.bounded(20))))});
    }
    return lignes;
}

} // namespace

// The local static is initialised on the first call, even with several threads calling, and all
// callers share the one vector.
const std::vector<VenteSociete::Champs> &jeuVentes()
{
    static const std::vector<VenteSociete::Champs> ventes = construireVentes();
    return ventes;
}

const std::vector<VenteLigneSociete::Champs> &jeuLignes()
{
    static const std::vector<VenteLigneSociete::Champs> lignes = construireLignes();
    return lignes;
}
