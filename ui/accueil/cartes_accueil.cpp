/*
 * Turns the figures into the texts, icons and colours of the home page cards, without reading any
 * data itself. Optional values get a placeholder, and yesterday's turnover decides which subtitle
 * the day's card carries.
 */
#include "ui/accueil/cartes_accueil.h"

#include "data/ventes/chiffres_accueil.h"
#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "domain/monnaie.h"
#include "socle/theme/orvantis_theme.h"

#include <cmath>

namespace {

// Percentage change from yesterday, rounded to a whole number: 20000 yesterday and 25000 today
// give a gap of 5000, hence "+25 % vs hier". With no turnover yesterday there is nothing to divide
// by, so the day's number of sales is shown instead.
QString evolutionJour(const ChiffresAccueil &chiffres)
{
    if (chiffres.caHierMineur == 0)
        return FormatFr::nombre(chiffres.ventesJour, QStringLiteral("vente"));
    const qint64 ecart = CalculMonnaie::difference(chiffres.caJourMineur, chiffres.caHierMineur,
                                                   QStringLiteral("l'écart avec hier"));
    const qint64 p = qint64(std::round(double(ecart) * 100.0 / double(chiffres.caHierMineur)));
    // QString::number writes the minus sign itself, so just the plus is added; no change reads "+0
    // %".
    return (p >= 0 ? QStringLiteral("+") : QString()) + QString::number(p) + QStringLiteral(" % vs hier");
}

// The server's rate as it came, in French form when it reads as a number.
QString taux(const QString &texte)
{
    bool lu = false;
    const double valeur = texte.toDouble(&lu);
    return lu ? FormatFr::reel(valeur, 2) : texte;
}

} // namespace

// The order of the initialisers is the display order. The margin amount and its rate are optional
// and tested separately, so one can show without the other. The last card turns from grey to red
// at the first product in alert.
std::vector<CarteChiffre> cartesAccueil(const ChiffresAccueil &chiffres, const Monnaie &monnaie)
{
    using icones::Forme;
    return {
        {Forme::boutique, QStringLiteral("CA du jour"), monnaie.formater(chiffres.caJourMineur),
         evolutionJour(chiffres), QColor(couleurs::marine)},
        {Forme::horloge, QStringLiteral("CA du mois"), monnaie.formater(chiffres.caMoisMineur),
         FormatFr::nombre(chiffres.ventesMois, QStringLiteral("vente")), QColor(couleurs::accent::bleu)},
        {Forme::valider, QStringLiteral("Panier moyen"), monnaie.formater(chiffres.panierMoyenJour()),
         QStringLiteral("sur aujourd'hui"), QColor(couleurs::accent::violet)},
        {Forme::succes, QStringLiteral("Marge du mois"),
         chiffres.margeMoisMineur ? monnaie.formater(*chiffres.margeMoisMineur) : QStringLiteral("-"),
         chiffres.tauxMargeMois ? taux(*chiffres.tauxMargeMois) + QStringLiteral(" % du CA")
                                : QStringLiteral("connexion requise"),
         QColor(couleurs::vert)},
        {Forme::sablier, QStringLiteral("Valeur du stock"), monnaie.formater(chiffres.stockValeurMineur),
         FormatFr::nombre(chiffres.nbProduits, QStringLiteral("produit")), QColor(couleurs::accent::orange)},
        {Forme::erreur, QStringLiteral("Stock critique"), FormatFr::entier(chiffres.nbAlertesStock),
         FormatFr::accord(chiffres.nbAlertesStock, QStringLiteral("produit à réapprovisionner"),
                          QStringLiteral("produits à réapprovisionner")),
         QColor(chiffres.nbAlertesStock < 1 ? couleurs::gris : couleurs::rouge)},
    };
}
