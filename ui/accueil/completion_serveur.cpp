/*
 * Overlays the server's dashboard and margins reports on figures already computed locally. Small
 * readers check the JSON types and throw on a mismatch; the coroutine catches this per report, so
 * a bad or failed report keeps what was already there for the values not reached. The figures are
 * changed in place through a shared pointer, and the page is tested after each wait before the
 * session is used again.
 */
#include "ui/accueil/completion_serveur.h"

#include "domain/monnaie.h"
#include "session/services_societe.h"
#include "session/session_controller.h"

#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace {

// Null means the key is absent; a key present with a JSON null gives a valid pointer. The pointer
// refers into objet and lives no longer than it. On a value that is not an object, find returns
// end(), so this reads as absent too.
const Json *membre(const Json &objet, const char *cle)
{
    const auto trouve = objet.find(cle);
    return trouve == objet.end() ? nullptr : &*trouve;
}

// Needed before membre where an object is required: without it, a list or a number would pass for
// an object with no keys.
const Json &carte(const Json &valeur)
{
    if (!valeur.is_object())
        throw std::invalid_argument("une table est attendue");
    return valeur;
}

qint64 entier(const Json &valeur)
{
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    // A decimal number is cut towards zero: 12.9 gives 12. A number sent as a string throws.
    if (valeur.is_number_float())
        return qint64(valeur.get<double>());
    throw std::invalid_argument("un nombre est attendu");
}

// An absent period leaves both local values. In a present one the amount is written first, so a
// count of the wrong type throws with the amount already replaced; an absent count keeps the local
// one.
void chiffreEtNombre(const Json *periode, const Monnaie &monnaie, qint64 &montant, qint64 &nombre)
{
    if (!periode)
        return;
    const Json &valeurs = carte(*periode);
    const Json *ca = membre(valeurs, "chiffre_affaires");
    montant = monnaie.depuisServeur(ca ? *ca : Json());
    if (const Json *ventes = membre(valeurs, "nombre_ventes"))
        nombre = entier(*ventes);
}

QString texte(const Json &valeur)
{
    if (valeur.is_string())
        return QString::fromStdString(valeur.get<std::string>());
    // Values other than strings are written as JSON text, so a rate sent as the number 23.5
    // becomes "23.5".
    return QString::fromStdString(valeur.dump());
}

// The day of a YYYY-MM-DD date, or a shorter period whole.
QString libellePeriode(const Json &element)
{
    const Json *periode = membre(carte(element), "periode");
    if (!periode || !periode->is_string())
        throw std::invalid_argument("période attendue");
    const QString valeur = texte(*periode);
    // "2025-03-09" gives "09"; "2025-03", with 7 characters, stays whole.
    return valeur.size() < 10 ? valeur : valeur.mid(8);
}

} // namespace

void appliquerTableauDeBord(ChiffresAccueil &chiffres, const Monnaie &monnaie, const RapportCharge &rapport)
{
    const Json &donnees = rapport.donnees;
    chiffreEtNombre(membre(donnees, "jour"), monnaie, chiffres.caJourMineur, chiffres.ventesJour);
    chiffreEtNombre(membre(donnees, "mois"), monnaie, chiffres.caMoisMineur, chiffres.ventesMois);
    if (const Json *stock = membre(donnees, "stock")) {
        const Json &valeurs = carte(*stock);
        const Json *valeur = membre(valeurs, "valeur");
        chiffres.stockValeurMineur = monnaie.depuisServeur(valeur ? *valeur : Json());
        if (const Json *produits = membre(valeurs, "produits_actifs"))
            chiffres.nbProduits = entier(*produits);
    }
    if (const Json *alertes = membre(donnees, "stock_alerte"))
        chiffres.nbAlertesStock = entier(*alertes);
    if (const Json *jours = membre(donnees, "sept_jours")) {
        if (!jours->is_array())
            throw std::invalid_argument("une liste est attendue");
        // An empty list keeps the local series, so the chart is not left without bars.
        if (!jours->empty()) {
            // Built aside and moved in at the end: an element that throws midway leaves the local
            // series whole.
            std::vector<std::pair<QString, qint64>> serie;
            for (const Json &element : *jours) {
                const Json *ca = membre(carte(element), "ca");
                serie.emplace_back(libellePeriode(element), monnaie.depuisServeur(ca ? *ca : Json()));
            }
            chiffres.serieSeptJours = std::move(serie);
        }
    }
    // Must stay last: an exception above skips it, so the band does not credit the server for a
    // report that was read in part.
    chiffres.tousAppareils = !rapport.horsLigne;
}

void appliquerMarges(ChiffresAccueil &chiffres, const Monnaie &monnaie, const Json &donnees)
{
    const Json *marge = membre(donnees, "marge");
    // Converted before either field is written, so if this throws, amount and rate both keep their
    // previous state.
    const qint64 montant = monnaie.depuisServeur(marge ? *marge : Json());
    const Json *taux = membre(donnees, "taux_marge");
    chiffres.margeMoisMineur = montant;
    chiffres.tauxMargeMois = taux && !taux->is_null() ? std::optional(texte(*taux)) : std::nullopt;
}

// On 14 March 2025: du 2025-03-01, au 2025-03-14. On the first of a month both are the same day.
ParametresRapport parametresMarges(QDate aujourdhui)
{
    const QDate debutMois(aujourdhui.year(), aujourdhui.month(), 1);
    return {{QStringLiteral("du"), debutMois.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("au"), aujourdhui.toString(QStringLiteral("yyyy-MM-dd"))}};
}

// Currency, figures and page pointer are taken by value, because the coroutine keeps them in its
// frame while it waits. Each report has its own try block, so a failed dashboard does not prevent
// the margins from being asked for.
QCoro::Task<> completerParServeur(QPointer<QWidget> page, SessionController &controleur, Monnaie monnaie,
                                  std::shared_ptr<ChiffresAccueil> chiffres, QDate aujourdhui)
{
    // The page goes before the controller; the services may go before the
    // page, so they are asked for again after each wait.
    if (ServicesSociete *services = controleur.services()) {
        try {
            const QString cle = QStringLiteral("tableau-de-bord");
            const RapportCharge rapport = co_await services->rapports.charger(cle);
            if (!page)
                co_return;
            appliquerTableauDeBord(*chiffres, monnaie, rapport);
        } catch (const std::exception &) {
            // The local figures stand; the banner says they are this device's.
        }
    }
    // The first request may have thrown after the page went, in which case the test inside the try
    // block was skipped.
    if (!page)
        co_return;
    if (ServicesSociete *services = controleur.services()) {
        try {
            const QString cle = QStringLiteral("marges");
            const ParametresRapport params = parametresMarges(aujourdhui);
            const RapportCharge rapport = co_await services->rapports.charger(cle, params);
            if (!page)
                co_return;
            appliquerMarges(*chiffres, monnaie, rapport.donnees);
        } catch (const std::exception &) {
            // The card asks for a connection.
        }
    }
}
