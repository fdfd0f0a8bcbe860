/*
 * Changes the rate, symbol or active flag of one currency. The right, the field names and the
 * resulting values are checked first, and each refusal throws before _operer is called. _operer
 * then receives the payload, a snapshot of the row as it was and the local update. Fields not
 * given keep their current value, and a request that changes nothing returns without an operation.
 */
#include "referentiels/referentiels_service.h"

#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <cmath>

namespace {

using Json = ReferentielsService::Json;

// Compared with QString::size, which counts UTF-16 units, after trimming.
constexpr qsizetype symboleMax = 10;

GestionException tauxInvalide()
{
    return {QStringLiteral("taux_invalide"), QStringLiteral("Le taux de conversion doit être supérieur à zéro.")};
}

GestionException symboleInvalide()
{
    return {QStringLiteral("symbole_invalide"), QStringLiteral("Symbole invalide (10 caractères maximum).")};
}

} // namespace

void ReferentielsService::modifierDevise(const QString &codeIso, const Json &changements)
{
    _exiger({droits::societe_edit});
    const auto &table = _db.devisesLocales();
    const auto trouvee = table.trouver(codeIso);
    if (!trouvee)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Devise introuvable."));
    const DeviseLocale &avant = *trouvee;
    exigerChampsModifiables(changements, {QStringLiteral("taux_conversion"), QStringLiteral("symbole"),
                                          QStringLiteral("actif")});
    // The test below is written as !(taux > 0) so that NaN is refused too; taux <= 0 would let it
    // through.
    const double taux = reelChange(changements, "taux_conversion", tauxInvalide()).value_or(avant.tauxConversion());
    // An infinite rate would reach the server as null.
    if (!(taux > 0) || !std::isfinite(taux))
        throw tauxInvalide();
    const auto symboleDonne = texteChange(changements, "symbole", symboleInvalide());
    const QString symbole = symboleDonne ? symboleDonne->trimmed() : avant.symbole();
    if (symbole.isEmpty() || symbole.size() > symboleMax)
        throw symboleInvalide();
    const bool actif = actifChange(changements).value_or(avant.actif());

    // The rule looks at the resulting values, not at the fields received: the base currency may
    // get a new symbol, or a rate of 1 again, but a rate of 1.1 or a switch to inactive is
    // refused.
    const auto societe = _db.premier(_db.societesLocales());
    const bool deBase = societe && societe->deviseBase() == avant.codeIso();
    if (deBase && (!actif || taux != 1.0))
        throw GestionException(QStringLiteral("devise_de_base"),
                               QStringLiteral("La devise de base reste active avec un taux de 1."));

    // Only real differences are sent: giving the current symbol again adds nothing.
    Json champs = Json::object();
    if (taux != avant.tauxConversion())
        champs["taux_conversion"] = taux;
    if (symbole != avant.symbole())
        champs["symbole"] = symbole.toStdString();
    if (actif != avant.actif())
        champs["actif"] = actif;
    if (champs.empty())
        return;

    const Json payload{{"code_iso", avant.codeIso().toStdString()}, {"champs", champs}};
    _operer(types_operation::devise_modifier, payload,
            {_snap(table, avant.codeIso(), std::optional<DeviseLocale>(avant))}, [&] {
                // The local row gets all three values, the unchanged ones being written back as
                // they were.
                _db.mettreAJour(table,
                                DevisesLocalesCompanion{.symbole = symbole, .tauxConversion = taux, .actif = actif},
                                table.codeIso().egal(avant.codeIso()));
            });
}
