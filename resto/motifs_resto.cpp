/*
 * Manages the reasons offered when something is cancelled: creating, changing, deleting, watching
 * and listing them. A change checks the right first, then opens a transaction in which it reads
 * the rows, refuses what breaks a rule, and hands the operation's payload, a snapshot of the row
 * and the write itself to the context. Since the checks and the write share that transaction,
 * nothing can slip in between them. Refusals are thrown, so a refused change leaves before
 * anything is queued.
 */
#include "resto/motifs_resto.h"

#include "data/instantane_annulation.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "resto/refus_resto.h"

#include <QRegularExpression>

namespace {

using Json = nlohmann::ordered_json;

constexpr qsizetype libelleMax = 150;

QString libelleValide(const QString &libelle)
{
    // The length is measured after trimming: 152 characters with a space at each end count as 150
    // and pass. The trimmed text is what gets stored and sent.
    const QString propre = libelle.trimmed();
    if (propre.isEmpty() || propre.size() > libelleMax)
        throw refusResto(RefusResto::libelleMotifInvalide);
    return propre;
}

MotifAnnulationLocal motifExige(AppDatabase &db, const QString &uuid)
{
    // Turns a missing row into a refusal, so that callers can use the result without testing it.
    auto motif = db.motifsAnnulationLocaux().trouver(uuid);
    if (!motif)
        throw refusResto(RefusResto::motifIntrouvable);
    return std::move(*motif);
}

} // namespace

MotifsResto::MotifsResto(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

QString MotifsResto::creer(const QString &code, const QString &libelle)
{
    _contexte.exiger({droits::resto_motifs_annulation_manage});
    const QString codePropre = code.trimmed();
    // Built once and kept for later calls. It is matched against the trimmed code, so blanks
    // around it are dropped, while one inside it is refused.
    static const QRegularExpression forme(QStringLiteral("^[A-Za-z0-9_-]{1,50}$"));
    if (!forme.match(codePropre).hasMatch())
        throw refusResto(RefusResto::codeMotifInvalide);
    const QString libellePropre = libelleValide(libelle);
    const auto &motifs = _db.motifsAnnulationLocaux();
    // Read under the write lock: a code another writer just took counts.
    return _db.transaction([&] {
        // Only the code is compared, so a reason that was switched off still holds its own.
        if (_db.premier(motifs, {.condition = motifs.code().egal(codePropre)}))
            throw refusResto(RefusResto::codeMotifUtilise);
        const QString uuid = _contexte.nouvelUuid();
        // The snapshot gets no earlier row, since the reason does not exist yet. Payload and row
        // both carry a null rank.
        _contexte.operer(types_operation::motif_creer,
                {{"uuid", uuid.toStdString()},
                 {"code", codePropre.toStdString()},
                 {"libelle", libellePropre.toStdString()},
                 {"ordre", nullptr}},
                InstantaneAnnulation::multi({InstantaneAnnulation::entree(motifs, uuid, std::nullopt)}), [&] {
                    _db.inserer(motifs, MotifsAnnulationLocauxCompanion::insert(uuid, codePropre, libellePropre,
                                                                                {.ordre = std::nullopt}));
                });
        return uuid;
    });
}

void MotifsResto::modifier(const QString &uuid, const std::optional<QString> &libelle,
                                      const std::optional<bool> &actif)
{
    _contexte.exiger({droits::resto_motifs_annulation_manage});
    _db.transaction([&] {
        const MotifAnnulationLocal avant = motifExige(_db, uuid);
        // A label that is given must be valid even when it equals the present one; an absent label
        // skips the check.
        const std::optional<QString> nouveauLibelle = libelle ? std::optional(libelleValide(*libelle)) : std::nullopt;
        Json champs = Json::object();
        if (nouveauLibelle && *nouveauLibelle != avant.libelle())
            champs["libelle"] = nouveauLibelle->toStdString();
        if (actif && *actif != avant.actif())
            champs["actif"] = *actif;
        // Leaves before anything is queued. Switching off an active reason while passing its
        // present label gives only "actif": false, whereas passing its present values for both
        // ends here.
        if (champs.empty())
            return;
        const auto &motifs = _db.motifsAnnulationLocaux();
        // The row takes the old value wherever no new one was given, and keeps its rank, which
        // cannot be changed here.
        const MotifsAnnulationLocauxCompanion changement{.libelle = nouveauLibelle.value_or(avant.libelle()),
                                                         .actif = actif.value_or(avant.actif()),
                                                         .ordre = avant.ordre()};
        _contexte.operer(types_operation::motif_modifier, {{"uuid", uuid.toStdString()}, {"champs", champs}},
                InstantaneAnnulation::multi({InstantaneAnnulation::entree(motifs, uuid, std::optional(avant))}),
                [&] { _db.mettreAJour(motifs, changement, motifs.uuid().egal(uuid)); });
    });
}

void MotifsResto::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::resto_motifs_annulation_manage});
    _db.transaction([&] {
        const MotifAnnulationLocal avant = motifExige(_db, uuid);
        // Cancelled order lines keep the reason's text, not its uuid: only
        // credit notes hold on to it.
        const auto &avoirs = _db.avoirsRestoLocaux();
        // Tested in the same transaction as the deletion, so that no credit note can take the
        // reason in between.
        if (_db.premier(avoirs, {.condition = avoirs.motifUuid().egal(uuid)}))
            throw refusResto(RefusResto::motifUtilise);
        const auto &motifs = _db.motifsAnnulationLocaux();
        _contexte.operer(types_operation::motif_supprimer, {{"uuid", uuid.toStdString()}},
                InstantaneAnnulation::multi({InstantaneAnnulation::entree(motifs, uuid, std::optional(avant))}),
                [&] { _db.supprimer(motifs, motifs.uuid().egal(uuid)); });
    });
}

std::unique_ptr<RequeteSurveillee>
MotifsResto::observer(std::function<void(const std::vector<MotifAnnulationLocal> &)> ecouteur)
{
    const auto &motifs = _db.motifsAnnulationLocaux();
    // SQL sorts the unranked first.
    return _db.surveiller(motifs, {.ordre = {motifs.ordre().croissant(), motifs.libelle().croissant()}},
                          std::move(ecouteur));
}

std::vector<MotifAnnulationLocal> MotifsResto::actifs() const
{
    const auto &motifs = _db.motifsAnnulationLocaux();
    // Rank alone sorts here, without the label that settles ties in the watched list.
    return _db.selectionner(motifs, {.condition = motifs.actif().egal(true), .ordre = {motifs.ordre().croissant()}});
}
