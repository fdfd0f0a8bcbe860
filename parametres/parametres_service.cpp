/*
 * Lists, reads and changes the settings described by the catalogue. Both valeurs and definir start
 * from catalogue(), which rebuilds the definitions from the database on each call. A change passes
 * its checks first, then one transaction writes the local row and queues the operation for the
 * server together with a snapshot for undoing it. The clock and the identifier generator are
 * passed in, so the caller decides what both return.
 */
#include "parametres/parametres_service.h"

#include "data/app_database.h"
#include "data/parametres/catalogue_parametres.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "gestion/gestion_exception.h"
#include "data/instantane_annulation.h"
#include "gestion/operation_sortante.h"
#include "gestion/types_operation.h"

#include <algorithm>

ParametresService::ParametresService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : _db(db)
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
{
}

std::vector<ParametreDef> ParametresService::catalogue()
{
    std::vector<ParametreDef> definitions;
    const Json catalogue = catalogueParametres(_db);
    for (const auto &[cle, definition] : catalogue.items()) {
        const auto type = definition.is_object() ? definition.find("type") : definition.end();
        if (definition.is_object() && type != definition.end() && type->is_string())
            definitions.push_back(ParametreDef::depuisJson(QString::fromStdString(cle), definition));
    }
    return definitions;
}

ParametresService::Json ParametresService::valeurs()
{
    Json valeurs = Json::object();
    // Defaults go in first so that the stored rows below can overwrite them; the other order would
    // hide every stored value that has a definition.
    for (const ParametreDef &definition : catalogue())
        valeurs[definition.cle.toStdString()] = definition.defaut;
    for (const ParametreLocal &ligne : _db.selectionner(_db.parametresLocaux())) {
        // Parsed without exceptions, so one unreadable row is skipped and does not stop the whole
        // listing.
        Json valeur = Json::parse(ligne.valeur().toStdString(), nullptr, false);
        if (!valeur.is_discarded())
            valeurs[ligne.cle().toStdString()] = std::move(valeur);
    }
    return valeurs;
}

void ParametresService::definir(const QString &cle, const Json &valeur)
{
    // The right is checked before the key and the value, so a user without it gets the same
    // refusal whether or not the setting exists.
    if (!aUnDroit(_db, {droits::societe_edit}))
        throw GestionException(QStringLiteral("droit_insuffisant"),
                               QStringLiteral("Vous n'avez pas le droit de modifier les paramètres."));
    const auto definitions = catalogue();
    const auto definition = std::find_if(definitions.begin(), definitions.end(),
                                         [&](const ParametreDef &candidate) { return candidate.cle == cle; });
    if (definition == definitions.end())
        throw GestionException(QStringLiteral("parametre_inconnu"), QStringLiteral("Paramètre inconnu : ") + cle + u'.');
    if (const auto refus = definition->valider(valeur))
        throw GestionException(QStringLiteral("valeur_invalide"), *refus);

    const auto &table = _db.parametresLocaux();
    // Must be read before the upsert: it is the state the undo snapshot records, and afterwards
    // the row would already hold the new value. It is empty when the setting had no row yet.
    const std::optional<ParametreLocal> avant = table.trouver(cle);
    Json payload = Json::object();
    payload["cle"] = cle.toStdString();
    // The payload carries the JSON value itself, while the row below stores its serialized text.
    // The text abc is therefore stored with its quotes, as "abc", which valeurs() can parse back.
    payload["valeur"] = valeur;
    // The row and the queued operation share one transaction, so that a local change is not kept
    // without its message to the server, nor the reverse.
    _db.transaction([&] {
        _db.insererOuMettreAJour(table, ParametresLocauxCompanion::insert(cle, QString::fromStdString(valeur.dump())));
        mettreEnFile(_db, {.opUuid = _uuid(),
                           .type = types_operation::parametre_definir,
                           .payload = payload,
                           .annulation = InstantaneAnnulation::multi({InstantaneAnnulation::entree(table, cle, avant)}),
                           .creeLe = _horloge()});
    });
}
