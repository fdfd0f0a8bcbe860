/*
 * Builds the service by constructing five use-case members over one context, the lectures member
 * first because the other four receive it.
 */
#include "resto/resto_service.h"

RestoService::RestoService(AppDatabase &db, CaisseService &caisse, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _lectures(_contexteLocal())
    , _tables(_contexteLocal(), _lectures)
    , _commandes(_contexteLocal(), _lectures)
    , _lignes(_contexteLocal(), _lectures, caisse)
    , _cuisine(_contexteLocal(), _lectures)
{
}
