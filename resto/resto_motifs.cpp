/*
 * Creates, edits and deletes the cancellation reasons held in the local database. A public method
 * checks the right first, then opens a transaction in which it reads the current state and refuses
 * by throwing a GestionException before anything is written. An accepted change goes to _operer as
 * a payload, a snapshot of the row as it was and a lambda that does the write, so these three must
 * describe the same change.
 */
#include "resto/resto_suite_service.h"

#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

#include <QRegularExpression>

namespace {

[[noreturn]] void refuser(const char *code, const QString &message)
{
    throw GestionException(QString::fromLatin1(code), message);
}

constexpr qsizetype libelleMax = 150;

QString libelleValide(const QString &libelle)
{
    // Trimming comes before the length test, so 150 characters with spaces around them still pass,
    // while a label made of spaces counts as empty. The size is in UTF-16 units: an emoji usually
    // takes two of the 150.
    const QString propre = libelle.trimmed();
    if (propre.isEmpty() || propre.size() > libelleMax)
        refuser("payload_invalide", QStringLiteral("Le libellé est obligatoire (150 caractères maximum)."));
    return propre;
}

MotifAnnulationLocal motifExige(AppDatabase &db, const QString &uuid)
{
    auto motif = db.motifsAnnulationLocaux().trouver(uuid);
    if (!motif)
        refuser("introuvable", QStringLiteral("Motif introuvable."));
    // refuser does not return, so the optional holds a value here and can be moved out of.
    return std::move(*motif);
}

} // namespace

QString RestoSuiteService::creerMotif(const QString &code, const QString &libelle)
{
    _exiger({droits::resto_motifs_annulation_manage});
    const QString codePropre = code.trimmed();
    // Matched against the trimmed code: " ABC-1 " is kept as "ABC-1", "A B" is refused. Trimming
    // also removes a final line break, which the $ anchor would let through.
    static const QRegularExpression forme(QStringLiteral("^[A-Za-z0-9_-]{1,50}$"));
    if (!forme.match(codePropre).hasMatch())
        refuser("payload_invalide",
                QStringLiteral("Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."));
    const QString libellePropre = libelleValide(libelle);
    const auto &motifs = _db.motifsAnnulationLocaux();
    // Read under the write lock: a code another writer just took counts.
    return _db.transaction([&] {
        if (_db.premier(motifs, {.condition = motifs.code().egal(codePropre)}))
            refuser("code_utilise", QStringLiteral("Ce code de motif existe déjà."));
        const QString uuid = _uuid();
        // The nullopt snapshot says that no row exists yet under this uuid. The payload and the
        // inserted row leave the order unset alike.
        _operer(types_operation::motif_creer,
                {{"uuid", uuid.toStdString()},
                 {"code", codePropre.toStdString()},
                 {"libelle", libellePropre.toStdString()},
                 {"ordre", nullptr}},
                {_snap(motifs, uuid, std::nullopt)}, [&] {
                    _db.inserer(motifs, MotifsAnnulationLocauxCompanion::insert(uuid, codePropre, libellePropre,
                                                                                {.ordre = std::nullopt}));
                });
        return uuid;
    });
}

void RestoSuiteService::modifierMotif(const QString &uuid, const std::optional<QString> &libelle,
                                      const std::optional<bool> &actif)
{
    _exiger({droits::resto_motifs_annulation_manage});
    _db.transaction([&] {
        const MotifAnnulationLocal avant = motifExige(_db, uuid);
        // An absent label means "leave as it is". One that is given is validated even when it
        // equals the current one.
        const std::optional<QString> nouveauLibelle = libelle ? std::optional(libelleValide(*libelle)) : std::nullopt;
        Json champs = Json::object();
        // Real differences alone enter champs: the same label sent again with actif going from
        // true to false gives just {"actif": false}.
        if (nouveauLibelle && *nouveauLibelle != avant.libelle())
            champs["libelle"] = nouveauLibelle->toStdString();
        if (actif && *actif != avant.actif())
            champs["actif"] = *actif;
        // Leaves the transaction without calling _operer, so saving an unchanged form records no
        // operation.
        if (champs.empty())
            return;
        const auto &motifs = _db.motifsAnnulationLocaux();
        // What the caller did not ask to change is filled in from avant, read in this same
        // transaction.
        const MotifsAnnulationLocauxCompanion changement{.libelle = nouveauLibelle.value_or(avant.libelle()),
                                                         .actif = actif.value_or(avant.actif()),
                                                         .ordre = avant.ordre()};
        _operer(types_operation::motif_modifier, {{"uuid", uuid.toStdString()}, {"champs", champs}},
                {_snap(motifs, uuid, std::optional(avant))},
                [&] { _db.mettreAJour(motifs, changement, motifs.uuid().egal(uuid)); });
    });
}

void RestoSuiteService::supprimerMotif(const QString &uuid)
{
    _exiger({droits::resto_motifs_annulation_manage});
    _db.transaction([&] {
        // Read before the usage test, so an unknown uuid is reported as not found.
        const MotifAnnulationLocal avant = motifExige(_db, uuid);
        // Cancelled order lines keep the reason's text, not its uuid: only
        // credit notes hold on to it.
        const auto &avoirs = _db.avoirsRestoLocaux();
        if (_db.premier(avoirs, {.condition = avoirs.motifUuid().egal(uuid)}))
            refuser("motif_utilise", QStringLiteral("Ce motif est déjà utilisé par une annulation et ne peut pas être "
                                                    "supprimé. Désactivez-le à la place."));
        const auto &motifs = _db.motifsAnnulationLocaux();
        _operer(types_operation::motif_supprimer, {{"uuid", uuid.toStdString()}},
                {_snap(motifs, uuid, std::optional(avant))},
                [&] { _db.supprimer(motifs, motifs.uuid().egal(uuid)); });
    });
}
