/*
 * Turns the dashboard's data map into tiles, chart columns and two lists, as ready text except for
 * the figures the chart needs as numbers. contenuDecisionnel has indicateurs make the tiles, then
 * walks the months, products and customers in the order the data gives them. The remaining
 * functions work apart from it and supply the synchronisation line, the colour of a tile's sign
 * and the chart's scale.
 */
#include "ui/rapports/contenu_decisionnel.h"

#include "domain/format_fr.h"
#include "domain/calcul_monnaie.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rapports/formes_rapport.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::ordered_json;
using F = FormesRapport;

namespace {

// A key holding an explicit null counts as not present.
bool present(const Json &donnees, const char *cle)
{
    return !F::membre(donnees, cle).is_null();
}

std::vector<IndicateurDecisionnel> indicateurs(const Json &d, const FormesRapport &f)
{
    const Json &courant = F::bloc(d, "courant");
    IndicateurDecisionnel ca{QStringLiteral("CA du mois"), f.m(F::membre(courant, "ca"))};
    // Without a growth figure the tile keeps no detail and a neutral sign, which differs from a
    // growth of zero.
    if (present(d, "croissance")) {
        const double croissance = F::nombre(d, "croissance");
        // Only the plus has to be added, as a negative number brings its own minus. A growth of 0
        // gets no plus, yet counts as positive below.
        ca.detail = (croissance > 0 ? QStringLiteral("+") : QString()) + F::decimal(croissance) +
                    QStringLiteral(" % vs mois précédent");
        ca.signe = croissance >= 0 ? SigneIndicateur::positif : SigneIndicateur::negatif;
    }
    std::vector<IndicateurDecisionnel> tuiles = {
        ca,
        {QStringLiteral("Marge du mois"), f.m(F::membre(courant, "marge"))},
        {QStringLiteral("Dépenses du mois"), f.m(F::membre(courant, "depenses"))},
        {QStringLiteral("Panier moyen"), f.m(F::membre(d, "panier_moyen")),
         F::compte(F::membre(d, "ventes_mois"), QStringLiteral("vente ce mois"), QStringLiteral("ventes ce mois"))},
    };
    // One of the two amounts is enough for the tile, but both are read. They are converted to
    // whole money units before the sum, so no fraction is lost in adding them.
    if (present(d, "coffres") || present(d, "comptes")) {
        const Monnaie &monnaie = f.monnaie();
        const qint64 total =
            CalculMonnaie::somme(monnaie.depuisServeur(F::membre(d, "coffres")),
                                 monnaie.depuisServeur(F::membre(d, "comptes")), QStringLiteral("la trésorerie"));
        tuiles.push_back({QStringLiteral("Trésorerie"), monnaie.formater(total), QStringLiteral("coffres et comptes")});
    }
    if (present(d, "creances"))
        tuiles.push_back({QStringLiteral("Créances clients"), f.m(F::membre(d, "creances"))});
    return tuiles;
}

} // namespace

ContenuDecisionnel contenuDecisionnel(const Json &d, const FormesRapport &f)
{
    ContenuDecisionnel contenu{.indicateurs = indicateurs(d, f)};
    // Sales and expenses are read twice: as plain numbers for the columns and through the
    // formatter for the tooltip.
    for (const Json &e : F::liste(d, "mois")) {
        const QString mois = F::texte(e, "mois");
        contenu.mois.push_back({mois, F::nombre(e, "ca"), F::nombre(e, "depenses"),
                                mois + QStringLiteral("\nCA ") + f.m(F::membre(e, "ca")) + QStringLiteral("\nMarge ") +
                                    f.m(F::membre(e, "marge")) + QStringLiteral("\nDépenses ") +
                                    f.m(F::membre(e, "depenses"))});
    }
    // The quantity is written with its decimals, but the agreement of the word goes by its whole
    // part: 1.5 is agreed as 1.
    for (const Json &e : F::liste(d, "top_produits"))
        contenu.produits.push_back({F::texte(e, "libelle"), f.m(F::membre(e, "ca")),
                                    F::decimal(F::nombre(e, "quantite")) + QLatin1Char(' ')
                                        + FormatFr::accord(qint64(F::nombre(e, "quantite")), QStringLiteral("vendu"))});
    for (const Json &e : F::liste(d, "top_clients"))
        contenu.clients.push_back({F::texte(e, "nom"), f.m(F::membre(e, "ca")),
                                   F::compte(F::membre(e, "nombre_ventes"), QStringLiteral("vente"))});
    return contenu;
}

QString ligneSynchroDecisionnel(const std::optional<QDateTime> &derniereSynchro)
{
    if (!derniereSynchro)
        return QStringLiteral("Données synchronisées sur cet appareil.");
    return QStringLiteral("Données synchronisées le ") +
           FormatFr::date(derniereSynchro->date()) +
           QStringLiteral(" (consultables sans connexion).");
}

QRgb couleurSigne(SigneIndicateur signe)
{
    // There is no default case, so a compiler that checks switches can point out a sign added
    // later without a colour. The return after it serves a value outside the enumeration.
    switch (signe) {
    case SigneIndicateur::positif:
        return couleurs::vertAJour;
    case SigneIndicateur::negatif:
        return couleurs::rouge;
    case SigneIndicateur::aucun:
        return couleurs::gris;
    }
    return couleurs::gris;
}

double echelleDecisionnel(const std::vector<MoisDecisionnel> &mois)
{
    // Starting at 1.0 keeps the result above zero, so it can be divided by even for an empty list
    // or months at 0. Figures of 0.4 and 0.7 give 1.0; 250 and 90 give 250. Negative figures have
    // no effect.
    double echelle = 1.0;
    for (const MoisDecisionnel &m : mois)
        echelle = std::max({echelle, m.ca, m.depenses});
    return echelle;
}
