/*
 * Words the reminder for an unpaid item, records that a reminder was made, and lets a listener
 * follow the recorded ones. texteRappel only builds a text and writes nothing; enregistrerRappel
 * stores whatever message it is given, with its channel and time, through _operer. Nothing here
 * sends the message itself.
 */
#include "commerciaux/documents_service.h"

#include "domain/format_fr.h"
#include "commerciaux/refus_document.h"
#include "data/documents/documents_commerciaux.h"
#include "gestion/droits.h"
#include "gestion/gestion_service.h"
#include "domain/monnaie.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

QString DocumentsService::texteRappel(const Impaye &item, const Monnaie &monnaie, const QString &entreprise)
{
    // The delay is mentioned from one full day on. An item due today, or with a negative delay,
    // gets no mention, while 3 adds the part in brackets with the number of days.
    const QString retard
        = item.joursRetard >= 1 ? QStringLiteral(" (en retard de ") + FormatFr::nombre(item.joursRetard, QStringLiteral("jour")) + QLatin1Char(')') : QString();
    return QStringLiteral("Bonjour ") + item.client + QStringLiteral(", ") + entreprise
           + QStringLiteral(" vous rappelle que ") + item.libelle + QStringLiteral(" reste à régler : ")
           + monnaie.formater(item.resteMineur) + retard + QStringLiteral(". Merci de votre confiance.");
}

QString DocumentsService::enregistrerRappel(const QString &canal, const std::optional<QString> &clientUuid,
                                            const std::optional<QString> &documentUuid, const QString &message)
{
    _exiger({droits::devis_view, droits::devis_create, droits::clients_view,
             droits::ventes_encaisser_credit});
    static const QStringList canaux = {QStringLiteral("whatsapp"), QStringLiteral("sms"), QStringLiteral("email"),
                                       QStringLiteral("appel"), QStringLiteral("autre")};
    // The match is exact, capitals included: "sms" passes and "SMS" is refused.
    if (!canaux.contains(canal))
        throw refusDocument(RefusDocument::canalInvalide);

    const QString uuid = _uuid();
    // Taken once in UTC, with milliseconds, so that the payload and the row carry the same moment.
    const QString envoyeLe = _horloge().toUTC().toString(Qt::ISODateWithMs);
    const auto texte = GestionService::_vide(message);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"client_uuid", jsonTexte(clientUuid)},
                          {"document_uuid", jsonTexte(documentUuid)},
                          {"canal", canal.toStdString()},
                          {"message", jsonTexte(texte)},
                          {"envoye_le", envoyeLe.toStdString()}};
    const auto &table = _db.rappelsClientsLocaux();
    // The reminder is a new row, hence the empty earlier state in its snapshot. The customer and
    // the document are both optional and stored as given.
    _operer(types_operation::rappel_enregistrer, payload, {_snap(table, uuid, std::nullopt)}, [&] {
        _db.inserer(table, RappelsClientsLocauxCompanion::insert(
                               uuid, canal, envoyeLe,
                               {.clientUuid = clientUuid, .documentUuid = documentUuid, .message = texte}));
    });
    return uuid;
}

DocumentsService::Surveillance
DocumentsService::observerRappels(std::function<void(const std::vector<RappelClientLocal> &)> ecouteur,
                                  const std::optional<QString> &documentUuid)
{
    const auto &table = _db.rappelsClientsLocaux();
    // The choice of query decides what the listener hears: one document's reminders, or all of
    // them.
    return _db.surveiller(table,
                          documentUuid ? DocumentsCommerciaux::rappelsDuDocument(table, *documentUuid)
                                       : DocumentsCommerciaux::rappels(table),
                          std::move(ecouteur));
}
