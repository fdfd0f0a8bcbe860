/*
 * Creates, renames and deletes expense categories, and creates and deletes expenses. A method
 * checks the user's right, validates its input, then gives _operer the operation type, the JSON
 * payload, a snapshot of the row as it was and the function that changes the local table. Methods
 * that must first read rows do so inside a transaction together with the change. Invalid input
 * leaves by a GestionException carrying a code and a message, before _operer is reached.
 */
#include "tresorerie/depenses_service.h"

#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "tresorerie/jour_saisi.h"

#include <algorithm>

namespace {

// Counted in QString's UTF-16 units. The refusal message in _libelle spells the number out, so the
// two must change together.
constexpr qsizetype libelleMax = 150;

// Puts the right of a single action beside the one for categories as a whole, so that the three
// category methods pass exigerDroit the same form of list.
QStringList droitsCategories(const QString &propre)
{
    return {propre, droits::depenses_categories};
}

} // namespace

DepensesService::DepensesService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

const std::vector<ModeDepense> &DepensesService::modes()
{
    // The codes are what is stored and sent, while the labels are only for display. creerDepense
    // accepts just the codes listed here, so a new mode needs its entry in this table first.
    static const std::vector<ModeDepense> liste = {
        {QStringLiteral("especes"), QStringLiteral("Espèces")},
        {QStringLiteral("banque"), QStringLiteral("Banque")},
        {QStringLiteral("credit"), QStringLiteral("À crédit")},
    };
    return liste;
}

QString DepensesService::libelleMode(const QString &code)
{
    const auto &liste = modes();
    const auto trouve = std::find_if(liste.begin(), liste.end(), [&](const ModeDepense &m) { return m.code == code; });
    // A code outside the list is shown as it is.
    return trouve == liste.end() ? code : trouve->libelle;
}

QString DepensesService::_libelle(const QString &libelle)
{
    // Trimming comes first, so a label made only of spaces counts as empty and outer spaces do not
    // count towards the limit. Callers must use the returned text, not their own argument.
    const QString net = libelle.trimmed();
    if (net.isEmpty())
        throw GestionException(QStringLiteral("libelle_requis"), QStringLiteral("Le libellé est obligatoire."));
    if (net.size() > libelleMax)
        throw GestionException(QStringLiteral("libelle_trop_long"),
                               QStringLiteral("Le libellé est trop long (150 caractères)."));
    return net;
}

TypeDepenseLocal DepensesService::_typeExistant(const QString &uuid)
{
    std::optional<TypeDepenseLocal> type = _db.typesDepenseLocaux().trouver(uuid);
    if (!type)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Catégorie introuvable."));
    // Moves the row out of the optional, so the caller holds its own copy of the values as they
    // were before the change.
    return std::move(*type);
}

QString DepensesService::creerType(const QString &libelle)
{
    exigerDroit(_db, droitsCategories(droits::type_depenses_create));
    const QString net = _libelle(libelle);
    const QString uuid = _uuid();
    const auto &types = _db.typesDepenseLocaux();
    // The snapshot is empty because no row exists yet. The payload and the local row share the
    // same uuid and trimmed label.
    _operer(types_operation::type_depense_creer, Json{{"uuid", uuid.toStdString()}, {"libelle", net.toStdString()}},
            {_snap(types, uuid, std::nullopt)},
            [&] { _db.inserer(types, TypesDepenseLocauxCompanion::insert(uuid, net)); });
    return uuid;
}

void DepensesService::modifierType(const QString &uuid, const QString &libelle)
{
    exigerDroit(_db, droitsCategories(droits::type_depenses_update));
    // Reading the old row and changing it belong to one transaction, so the snapshot matches what
    // is replaced.
    _db.transaction([&] {
        const TypeDepenseLocal avant = _typeExistant(uuid);
        const QString net = _libelle(libelle);
        // Compared after trimming: changing "Loyer" to " Loyer " queues nothing. The return leaves
        // only the inner function.
        if (net == avant.libelle())
            return;
        const auto &types = _db.typesDepenseLocaux();
        _operer(types_operation::type_depense_modifier,
                Json{{"uuid", uuid.toStdString()}, {"champs", {{"libelle", net.toStdString()}}}},
                {_snap(types, uuid, std::optional(avant))},
                [&] { _db.mettreAJour(types, TypesDepenseLocauxCompanion{.libelle = net}, types.uuid().egal(uuid)); });
    });
}

void DepensesService::supprimerType(const QString &uuid)
{
    exigerDroit(_db, droitsCategories(droits::type_depenses_delete));
    _db.transaction([&] {
        const TypeDepenseLocal avant = _typeExistant(uuid);
        const auto &types = _db.typesDepenseLocaux();
        // The payload needs only the uuid, while the snapshot keeps the whole row that the local
        // delete removes.
        _operer(types_operation::type_depense_supprimer, Json{{"uuid", uuid.toStdString()}},
                {_snap(types, uuid, std::optional(avant))}, [&] { _db.supprimer(types, types.uuid().egal(uuid)); });
    });
}

QString DepensesService::creerDepense(const QString &dateDepense, const std::optional<QString> &mode,
                                      qint64 montantMineur, const QString &typeUuid)
{
    exigerDroit(_db, {droits::depenses_create});
    // The category is looked up in the same transaction as the insert. Checks run in the order
    // category, amount, date, mode, and the first that fails gives the message.
    return _db.transaction([&] {
        if (!_db.typesDepenseLocaux().trouver(typeUuid))
            throw GestionException(QStringLiteral("categorie_inconnue"),
                                   QStringLiteral("La catégorie de dépense sélectionnée est invalide."));
        // The amount is a whole number of minor units, so 1 is the smallest accepted and zero is
        // refused.
        if (montantMineur < 1)
            throw GestionException(QStringLiteral("montant_invalide"), QStringLiteral("Le montant doit être supérieur à 0."));
        const std::optional<QString> jour = jourSaisi(dateDepense);
        if (!jour)
            throw GestionException(QStringLiteral("date_invalide"), QStringLiteral("La date de dépense est requise."));
        const auto &liste = modes();
        // No mode at all is allowed; one that is given must match a listed code exactly.
        if (mode && std::none_of(liste.begin(), liste.end(), [&](const ModeDepense &m) { return m.code == *mode; }))
            throw GestionException(QStringLiteral("mode_invalide"), QStringLiteral("Mode de paiement invalide."));
        const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
        const QString uuid = _uuid();
        // The server gets the amount converted by the base currency, while the local row keeps the
        // minor units. Both use the day returned by jourSaisi, not the text as typed.
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"type_depense_uuid", typeUuid.toStdString()},
                              {"montant", monnaie.versServeur(montantMineur)},
                              {"date_depense", jour->toStdString()},
                              {"mode_paiement", jsonTexte(mode)}};
        const auto &depenses = _db.depensesLocales();
        _operer(types_operation::depense_creer, payload, {_snap(depenses, uuid, std::nullopt)}, [&] {
            _db.inserer(depenses,
                        DepensesLocalesCompanion::insert(uuid, typeUuid, montantMineur, *jour, {.modePaiement = mode}));
        });
        return uuid;
    });
}

void DepensesService::supprimerDepense(const QString &uuid)
{
    exigerDroit(_db, {droits::depenses_create});
    _db.transaction([&] {
        const auto &depenses = _db.depensesLocales();
        const std::optional<DepenseLocale> avant = depenses.trouver(uuid);
        if (!avant)
            throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Dépense introuvable."));
        // The row found above becomes the snapshot, so it has to be read before the delete runs.
        _operer(types_operation::depense_supprimer, Json{{"uuid", uuid.toStdString()}}, {_snap(depenses, uuid, avant)},
                [&] { _db.supprimer(depenses, depenses.uuid().egal(uuid)); });
    });
}
