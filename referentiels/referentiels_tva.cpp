/*
 * Creates, changes and deletes VAT rates. Each of the three changes checks the user's right first,
 * then its input and the stored rows, and ends in one _operer call that takes the operation type,
 * its JSON payload, the row as it was before and the write to run. A refusal leaves by exception
 * before that call, so it reaches neither the outbox nor the table. Changing and deleting both
 * start from the row found by _tva and use its code from then on.
 */
#include "referentiels/referentiels_service.h"

#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <QRegularExpression>

namespace {

using Json = ReferentielsService::Json;

GestionException tauxInvalide()
{
    return {QStringLiteral("taux_invalide"), QStringLiteral("Le taux doit être compris entre 0 et 100.")};
}

GestionException tvaIntrouvable()
{
    return {QStringLiteral("introuvable"), QStringLiteral("Taux de TVA introuvable.")};
}

// Written so that a rate that is not a number is refused too.
void verifierTaux(double taux)
{
    // A comparison with NaN is false, so the negated test throws for it, while 0 and 100
    // themselves pass.
    if (!(taux >= 0 && taux <= 100))
        throw tauxInvalide();
}

bool codeValide(const QString &code)
{
    // Anchoring makes the whole code match: "TVA 20" is refused for its space instead of passing
    // on "TVA" alone.
    static const QRegularExpression forme(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_\\-]{1,20}")));
    return forme.match(code).hasMatch();
}

} // namespace

std::optional<TvaLocale> ReferentielsService::_tva(const QString &code)
{
    return _db.tvasLocales().trouver(code);
}

void ReferentielsService::creerTva(const QString &code, double taux)
{
    _exiger({droits::tva_create});
    // The check, the duplicate search, the payload and the row all use the trimmed code, so " T20
    // " is kept as "T20".
    const QString nettoye = code.trimmed();
    if (!codeValide(nettoye))
        throw GestionException(QStringLiteral("code_invalide"),
                               QStringLiteral("Code invalide (lettres, chiffres, - et _ ; 20 caractères maximum)."));
    verifierTaux(taux);
    const auto &table = _db.tvasLocales();
    // Codes differing only in case count as duplicates: with "T20" stored, "t20" is refused. Both
    // sides are lowered and compared row by row.
    for (const TvaLocale &tva : _db.selectionner(table)) {
        if (tva.code().toLower() == nettoye.toLower())
            throw GestionException(QStringLiteral("tva_existante"), QStringLiteral("Un taux de TVA porte déjà ce code."));
    }
    const Json payload{{"code", nettoye.toStdString()}, {"taux", taux}};
    // The empty snapshot records that no row had this code before.
    _operer(types_operation::tva_creer, payload,
            {_snap(table, nettoye, std::nullopt)},
            [&] { _db.inserer(table, TvasLocalesCompanion::insert(nettoye, taux)); });
}

void ReferentielsService::modifierTva(const QString &code, const Json &changements)
{
    _exiger({droits::tva_edit});
    const auto avant = _tva(code);
    if (!avant)
        throw tvaIntrouvable();
    exigerChampsModifiables(changements, {QStringLiteral("taux"), QStringLiteral("actif")});
    // A missing rate falls back to the stored one, so the check and comparisons below work on
    // complete values.
    const double taux = reelChange(changements, "taux", tauxInvalide()).value_or(avant->taux());
    verifierTaux(taux);
    const bool actif = actifChange(changements).value_or(avant->actif());

    // Only real differences are sent: a rate of 20, active, given taux 20 and actif false yields
    // champs with actif alone. The local update writes both columns, the unchanged one with its
    // stored value.
    Json champs = Json::object();
    if (taux != avant->taux())
        champs["taux"] = taux;
    if (actif != avant->actif())
        champs["actif"] = actif;
    if (champs.empty())
        return;

    const auto &table = _db.tvasLocales();
    const Json payload{{"code", avant->code().toStdString()}, {"champs", champs}};
    _operer(types_operation::tva_modifier, payload, {_snap(table, avant->code(), avant)}, [&] {
        _db.mettreAJour(table, TvasLocalesCompanion{.taux = taux, .actif = actif}, table.code().egal(avant->code()));
    });
}

void ReferentielsService::supprimerTva(const QString &code)
{
    _exiger({droits::tva_delete});
    const auto avant = _tva(code);
    if (!avant)
        throw tvaIntrouvable();
    const auto &produits = _db.produitsLocaux();
    // One product is enough to refuse, hence the limit of 1; deleting anyway would leave products
    // naming a rate that is gone.
    if (!_db.selectionner(produits, {.condition = produits.tvaCode().egal(avant->code()), .limite = 1}).empty())
        throw GestionException(QStringLiteral("tva_utilisee"),
                               QStringLiteral("Suppression impossible : des produits utilisent ce taux (désactivez-le "
                                              "plutôt)."));
    const auto &table = _db.tvasLocales();
    const Json payload{{"code", avant->code().toStdString()}};
    _operer(types_operation::tva_supprimer, payload, {_snap(table, avant->code(), avant)},
            [&] { _db.supprimer(table, table.code().egal(avant->code())); });
}
