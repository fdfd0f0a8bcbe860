/*
 * Creates, changes and deletes means of payment, each identified by a code derived from its first
 * name. Each action checks the right and its own rules first, then gives _operer a payload, a
 * snapshot of the row before the change and the local write. Renaming leaves the code alone,
 * because recorded payments refer to it. The two protected means can be neither switched off nor
 * deleted, and a means already used cannot be deleted.
 */
#include "referentiels/referentiels_service.h"

#include "data/app_database.h"
#include "domain/moyens_paiement.h"
#include "gestion/champs_modifiables.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <algorithm>

namespace {

using Json = ReferentielsService::Json;

// Compared with the trimmed name: 50 UTF-16 units pass, 51 are refused.
constexpr qsizetype nomMax = 50;

GestionException moyenIntrouvable()
{
    return {QStringLiteral("introuvable"), QStringLiteral("Moyen de paiement introuvable.")};
}

GestionException nomInvalide()
{
    return {QStringLiteral("nom_requis"), QStringLiteral("Le nom est obligatoire (50 caractères maximum).")};
}

GestionException ordreInvalide()
{
    return {QStringLiteral("ordre_invalide"), QStringLiteral("L'ordre ne peut pas être négatif.")};
}

// The French accented letters, lower case, as their plain letter.
QChar sansAccent(QChar c)
{
    // Capitals are not listed, so the caller must lower the case first, as _slug does. A letter
    // outside the list, such as ñ, comes back unchanged and then counts as a separator in _slug.
    switch (c.unicode()) {
    case u'é':
    case u'è':
    case u'ê':
    case u'ë':
        return u'e';
    case u'à':
    case u'â':
        return u'a';
    case u'ô':
        return u'o';
    case u'î':
    case u'ï':
        return u'i';
    case u'ù':
    case u'û':
        return u'u';
    case u'ç':
        return u'c';
    default:
        return c;
    }
}

// Plain ASCII ranges, so that letters and digits of other scripts stay out of the code.
bool gardee(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

// Turns a name into a code of a-z, 0-9 and single hyphens. "Chèque  n° 2" becomes "cheque-n-2": a
// run of dropped characters only sets separe, and the next kept character writes one hyphen for
// the whole run.
QString ReferentielsService::_slug(const QString &nom)
{
    QString slug;
    bool separe = false;
    for (const QChar lettre : nom.toLower()) {
        const QChar c = sansAccent(lettre);
        if (!gardee(c)) {
            separe = true;
            continue;
        }
        // A hyphen only between kept characters: none at either end.
        if (separe && !slug.isEmpty())
            slug += u'-';
        separe = false;
        slug += c;
    }
    // A name with no kept character, such as "***", still needs a code.
    return slug.isEmpty() ? QStringLiteral("moyen") : slug;
}

// The callers pass the code of the stored row, which never changes, so renaming a protected means
// does not lift the protection.
bool ReferentielsService::estMoyenProtege(const QString &code)
{
    return code == moyens_paiement::especes || code == moyens_paiement::credit;
}

std::optional<MoyenPaiementLocal> ReferentielsService::_moyen(const QString &code)
{
    return _db.moyensPaiementLocaux().trouver(code);
}

// Returns the code given to the new means, which may carry a suffix when another name already led
// to the same one.
QString ReferentielsService::creerMoyen(const QString &nom)
{
    _exiger({droits::ventes_moyen_paiement});
    const QString nettoye = nom.trimmed();
    if (nettoye.isEmpty())
        throw GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom est obligatoire."));
    if (nettoye.size() > nomMax)
        throw GestionException(QStringLiteral("nom_trop_long"), QStringLiteral("Le nom est trop long (50 caractères)."));

    const auto &table = _db.moyensPaiementLocaux();
    QSet<QString> codes;
    // Starting from 0 gives the first means order 1; with orders 1, 2 and 5 present the next one
    // gets 6.
    qint64 plusGrand = 0;
    // Read without a condition, so inactive means also reserve their code and their place.
    for (const MoyenPaiementLocal &moyen : _db.selectionner(table)) {
        codes.insert(moyen.code());
        plusGrand = std::max(plusGrand, moyen.ordre());
    }
    const QString base = _slug(nettoye);
    QString code = base;
    // With "carte" and "carte-2" taken, the code becomes "carte-3". The loop ends because the set
    // of codes is finite.
    for (int suffixe = 2; codes.contains(code); ++suffixe)
        code = base + QStringLiteral("-%1").arg(suffixe);
    const qint64 ordre = plusGrand + 1;

    // The code travels too: sales recorded with this means before the next
    // refresh name it, and the server must know it by that code.
    const Json payload{{"code", code.toStdString()}, {"nom", nettoye.toStdString()}, {"ordre", ordre}};
    // The snapshot is empty because no row has this code before the creation.
    _operer(types_operation::moyen_paiement_creer, payload,
            {_snap(table, code, std::nullopt)}, [&] {
                _db.inserer(table, MoyensPaiementLocauxCompanion::insert(code, nettoye, {.ordre = ordre}));
            });
    return code;
}

// Works on the values that would result: a field not given takes the stored one, and the checks
// then apply to the whole.
void ReferentielsService::modifierMoyen(const QString &code, const Json &changements)
{
    _exiger({droits::ventes_moyen_paiement});
    const auto avant = _moyen(code);
    if (!avant)
        throw moyenIntrouvable();
    exigerChampsModifiables(changements, {QStringLiteral("nom"), QStringLiteral("ordre"), QStringLiteral("actif")});
    const auto nomDonne = texteChange(changements, "nom", nomInvalide());
    const QString nom = nomDonne ? nomDonne->trimmed() : avant->nom();
    if (nom.isEmpty() || nom.size() > nomMax)
        throw nomInvalide();
    const qint64 ordre = entierChange(changements, "ordre", ordreInvalide()).value_or(avant->ordre());
    // Zero is accepted here, although creerMoyen starts at 1.
    if (ordre < 0)
        throw ordreInvalide();
    const bool actif = actifChange(changements).value_or(avant->actif());
    // The resulting flag counts: a protected means received switched off
    // takes no other change either.
    if (!actif && estMoyenProtege(avant->code()))
        throw GestionException(QStringLiteral("moyen_protege"),
                               QStringLiteral("Ce moyen de paiement est indispensable : il ne peut pas être "
                                              "désactivé."));

    // Holds only the fields whose value differs; when none does, no operation is created.
    Json champs = Json::object();
    if (nom != avant->nom())
        champs["nom"] = nom.toStdString();
    if (ordre != avant->ordre())
        champs["ordre"] = ordre;
    if (actif != avant->actif())
        champs["actif"] = actif;
    if (champs.empty())
        return;

    const auto &table = _db.moyensPaiementLocaux();
    const Json payload{{"code", avant->code().toStdString()}, {"champs", champs}};
    _operer(types_operation::moyen_paiement_modifier, payload,
            {_snap(table, avant->code(), avant)}, [&] {
                // All three columns are written, unlike the payload, which names only the changed
                // ones.
                _db.mettreAJour(table, MoyensPaiementLocauxCompanion{.nom = nom, .actif = actif, .ordre = ordre},
                                table.code().egal(avant->code()));
            });
}

// Looks in sales payments, customer payments and supplier payments. One row is enough to answer,
// hence the limit of 1, and the search stops at the first table that has one.
bool ReferentielsService::_moyenUtilise(const QString &code)
{
    const auto &ventes = _db.ventePaiementsLocaux();
    const auto &clients = _db.paiementsClientsLocaux();
    const auto &fournisseurs = _db.paiementsFournisseursLocaux();
    return !_db.selectionner(ventes, {.condition = ventes.moyenCode().egal(code), .limite = 1}).empty()
        || !_db.selectionner(clients, {.condition = clients.modePaiement().egal(code), .limite = 1}).empty()
        || !_db.selectionner(fournisseurs, {.condition = fournisseurs.modePaiement().egal(code), .limite = 1})
                .empty();
}

// The protection is tested before the use, so a protected means gets that message even when
// payments refer to it.
void ReferentielsService::supprimerMoyen(const QString &code)
{
    _exiger({droits::ventes_moyen_paiement});
    const auto avant = _moyen(code);
    if (!avant)
        throw moyenIntrouvable();
    if (estMoyenProtege(avant->code()))
        throw GestionException(QStringLiteral("moyen_protege"),
                               QStringLiteral("Ce moyen de paiement est indispensable : il ne peut pas être "
                                              "supprimé."));
    if (_moyenUtilise(avant->code()))
        throw GestionException(QStringLiteral("moyen_utilise"),
                               QStringLiteral("Suppression impossible : ce moyen de paiement a déjà été utilisé "
                                              "(désactivez-le plutôt)."));
    const auto &table = _db.moyensPaiementLocaux();
    const Json payload{{"code", avant->code().toStdString()}};
    // The snapshot carries the full row, which the local write then removes.
    _operer(types_operation::moyen_paiement_supprimer, payload,
            {_snap(table, avant->code(), avant)},
            [&] { _db.supprimer(table, table.code().egal(avant->code())); });
}
