#include "session/envoi_en_ligne.h"

EnvoiEnLigne::EnvoiEnLigne(ClientAvance client, QString chemin)
    : _client(std::move(client))
    , _chemin(std::move(chemin))
{ }

QCoro::Task<Json> EnvoiEnLigne::envoyer(std::optional<Json> corps) const
{
    // The client copies what it needs as it starts: nothing of this is kept.
    ClientAvance client = _client;
    return client.envoyer(_chemin, std::move(corps));
}
