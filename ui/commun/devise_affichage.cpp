/*
 * Resolves the stored currency code against the open company's data, and gives a currency only if
 * amounts need converting.
 */
#include "ui/commun/devise_affichage.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "core/secrets.h"
#include "session/session_controller.h"
#include "data/tables/referentiels.h"
#include "data/tables/societe.h"

QCoro::Task<std::optional<DeviseActive>> deviseAffichageActive(SessionController &controleur, Secrets &secrets)
{
    if (!controleur.db())
        co_return std::nullopt;
    const std::optional<QString> code = co_await secrets.deviseAffichage();
    // The database may have closed while the storage answered.
    AppDatabase *db = controleur.db();
    // An empty code counts as no choice.
    if (!db || !code || code->isEmpty())
        co_return std::nullopt;
    // Amounts are already in the base currency, so choosing it means no conversion.
    if (monnaieDeBase(*db, db->societesLocales(), db->devisesLocales()).code() == *code)
        co_return std::nullopt;
    for (const DeviseActive &devise : devisesActives(*db, db->devisesLocales())) {
        // A zero or negative rate cannot convert an amount, so that currency is passed over.
        if (devise.code() == *code && devise.taux() > 0)
            co_return std::optional<DeviseActive>(devise);
    }
    co_return std::nullopt;
}
