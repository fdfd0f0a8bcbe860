/*
 * Keeps a small JSON record of a queued operation's author in sync_etats, under a fixed prefix
 * followed by the operation's uuid. noterAuteur writes the records and auteursOperations reads
 * them back, so both depend on the same prefix and the same two JSON field names. Reading
 * tolerates bad records: one that is not a JSON object is left out, and a bad field falls back to
 * no user or no approval.
 */
#include "tresorerie/auteur_operation.h"

#include "data/app_database.h"
#include "tresorerie/droits_tresorerie.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

const QString prefixe = QStringLiteral("tresorerie.auteur.");

} // namespace

AuteurOperation AuteurOperation::actuel(AppDatabase &db)
{
    return {.utilisateurUuid = db.lireEtat(QStringLiteral("utilisateur_uuid")),
            .approbateur = peutValiderTresorerie(db)};
}

void noterAuteur(AppDatabase &db, const QString &opUuid, const AuteurOperation &auteur)
{
    // SQL substr counts from 1: the prefix has 18 characters, so the operation uuid starts at 19.
    // The sweep runs before the new record is written, so it cannot remove that record even if its
    // outbox row is not there yet.
    db.executerSql(QStringLiteral("DELETE FROM sync_etats WHERE substr(cle, 1, ?) = ? AND substr(cle, ?) NOT IN "
                                  "(SELECT op_uuid FROM outbox_ops)"),
                   {qint64(prefixe.size()), prefixe, qint64(prefixe.size() + 1)}, {QStringLiteral("sync_etats")});
    Json valeur = Json::object();
    valeur["utilisateur_uuid"] = auteur.utilisateurUuid ? Json(auteur.utilisateurUuid->toStdString()) : Json();
    valeur["approbateur"] = auteur.approbateur;
    db.ecrireEtat(prefixe + opUuid, QString::fromStdString(valeur.dump()));
}

QHash<QString, AuteurOperation> auteursOperations(AppDatabase &db)
{
    QHash<QString, AuteurOperation> auteurs;
    const auto lignes = db.requeteSql(QStringLiteral("SELECT cle, valeur FROM sync_etats WHERE substr(cle, 1, ?) = ?"),
                                      {qint64(prefixe.size()), prefixe});
    for (const auto &ligne : lignes) {
        // With exceptions turned off, unreadable text gives a discarded value, which the object
        // test below rejects.
        const Json valeur = Json::parse(std::get<QString>(ligne.valeurs().at(1)).toStdString(), nullptr, false);
        if (!valeur.is_object())
            continue;
        AuteurOperation auteur;
        if (const auto uuid = valeur.find("utilisateur_uuid"); uuid != valeur.end() && uuid->is_string())
            auteur.utilisateurUuid = QString::fromStdString(uuid->get<std::string>());
        const auto approbateur = valeur.find("approbateur");
        auteur.approbateur = approbateur != valeur.end() && approbateur->is_boolean() && approbateur->get<bool>();
        auteurs.insert(std::get<QString>(ligne.valeurs().at(0)).mid(prefixe.size()), auteur);
    }
    return auteurs;
}
