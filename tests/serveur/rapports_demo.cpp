/*
 * Computes the demo server's reports with the application's own local report code, over a database
 * filled from the demo data. The constructor loads the reference data, the changes and then the
 * history rows; reponse() afterwards runs the report asked for on that database and turns the
 * outcome into an HTTP answer.
 */
#include "tests/serveur/rapports_demo.h"

#include "data/app_database.h"
#include "data/donnees_serveur.h"
#include "data/ouverture_base.h"
#include "data/orvantis_exception.h"
#include "domain/monnaie_de_base.h"
#include "domain/nombre_decimal.h"
#include "rapports/rapports_locaux.h"
#include "sync/appliquer_changements.h"
#include "sync/appliquer_referentiels.h"
#include "sync/appliquer_societe.h"
#include "tests/support/attendre.h"

#include <QDateTime>

// _dossier must be declared before _base in the class: members are built in that order, and the
// path of the database comes from the folder.
RapportsDemo::RapportsDemo(const Json &referentiels, const Json &changements,
                           const std::map<std::string, Json> &historiques)
    : _base(ouvrirBaseChiffree(_dossier.filePath(QStringLiteral("rapports.db")), QString(64, u'0')))
{
    appliquerReferentiels(*_base, referentiels);
    appliquerChangements(*_base, changements);
    // Built after the data above is applied, because the base currency, and so its number of
    // decimals, is looked up in the companies and currencies already stored.
    const ConversionsServeur conversions{
        .decimal = &NombreDecimal::depuisServeur,
        .decimalesBase = monnaieDeBase(*_base, _base->societesLocales(), _base->devisesLocales()).decimales(),
        .maintenant = QDateTime::currentDateTimeUtc()};
    // One transaction for the whole history, which spares a commit for each row.
    _base->transaction([&] {
        for (const auto &[table, lignes] : historiques) {
            const QString nom = QString::fromStdString(table);
            for (const Json &ligne : lignes)
                appliquerEnregistrementSociete(*_base, conversions, nom,
                                               QString::fromStdString(ligne.at("uuid").get<std::string>()), false,
                                               ligne.at("data"));
            // Written even for a table without rows, so that an empty history is marked as loaded
            // too.
            _base->ecrireEtat(QStringLiteral("historique.") + nom, QStringLiteral("ok"));
        }
    });
}

RapportsDemo::~RapportsDemo() = default;

ReponseEssai RapportsDemo::reponse(const QString &cle, const RequeteRecue &requete)
{
    RapportsLocaux locaux(*_base, &QDateTime::currentDateTime);
    if (!locaux.disponible(cle))
        return ReponseEssai::json(503, {{"message", "Rapport indisponible sur le serveur de démonstration."}});
    RapportsLocaux::Parametres parametres;
    // Fully decoded, so that the report gets the plain text of a value and not its percent-encoded
    // form.
    for (const auto &[nom, valeur] : requete.query.queryItems(QUrl::FullyDecoded))
        parametres.insert(nom, valeur);
    try {
        // The wait is inside the try, so that an OrvantisException thrown while waiting also
        // becomes a 422 with its code and message. Exceptions of other types go through to the
        // caller.
        return ReponseEssai::json(200, {{"donnees", attendre(locaux.calculer(cle, parametres))}});
    } catch (const OrvantisException &erreur) {
        return ReponseEssai::json(422, {{"code", erreur.code().toStdString()}, {"message", erreur.message().toStdString()}});
    }
}
