/*
 * Books and deletes the movements of a project. Both methods check the right first, then the input
 * and the rows concerned, and last hand the context a payload for the server, an undo snapshot and
 * the change to the local table. Refusals are thrown before that last step, so a refused call
 * leaves the table as it was.
 */
#include "projets/mouvements_projet.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "projets/ecriture_projets.h"
#include "projets/lectures_projets.h"
#include "projets/refus_projets.h"

namespace {

using Json = ContexteLocal::Json;
using ecriture_projets::texte;

} // namespace

// Keeps references, so the context, the reads and the context's database must outlive this object.
MouvementsProjet::MouvementsProjet(const ContexteLocal &contexte, const LecturesProjets &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

QString MouvementsProjet::ajouter(const QString &libelle, qint64 montantMineur, const QString &projetUuid,
                                  const QString &type)
{
    _contexte.exiger({droits::projets_finances_manage});
    if (!lireProjetMouvementLocalType(type))
        throw refusProjets(RefusProjets::typeInvalide);
    const QString libelleNet = libelle.trimmed();
    if (libelleNet.isEmpty())
        throw refusProjets(RefusProjets::libelleRequis);
    // Zero is refused too. The amount carries no sign, since the type says which way the money
    // goes.
    if (montantMineur < 1)
        throw refusProjets(RefusProjets::montantRequis);
    const ProjetLocal projet = _lectures.projetExistant(projetUuid);
    if (lireProjetLocalStatut(projet.statut()) == ProjetLocalStatut::annule)
        throw refusProjets(RefusProjets::projetAnnule);

    const Monnaie monnaie = _lectures.monnaie();
    const QString uuid = _contexte.nouvelUuid();
    // Read once for both the payload and the row, which could otherwise fall on two different days
    // around midnight.
    const QString date = ecriture_projets::aujourdhui(_contexte);
    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["projet_uuid"] = texte(projetUuid);
    payload["type"] = texte(type);
    payload["libelle"] = texte(libelleNet);
    // The payload takes the amount as converted by the currency, while the row keeps minor units.
    payload["montant"] = monnaie.versServeur(montantMineur);
    payload["date_mouvement"] = texte(date);
    const auto &mouvements = _db.projetMouvementsLocaux();
    ecriture_projets::operer(
        _contexte, types_operation::projet_mouvement, payload,
        ecriture_projets::instantane(mouvements, uuid), [&] {
            _db.inserer(mouvements, ProjetMouvementsLocauxCompanion::insert(uuid, projetUuid, type, libelleNet,
                                                                            montantMineur, date));
        });
    return uuid;
}

void MouvementsProjet::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::projets_finances_manage});
    const auto &mouvements = _db.projetMouvementsLocaux();
    // Serves to refuse an unknown uuid; the undo entry comes from instantane, which reads the row
    // again.
    const std::optional<ProjetMouvementLocal> avant = mouvements.trouver(uuid);
    if (!avant)
        throw refusProjets(RefusProjets::mouvementIntrouvable);
    ecriture_projets::operer(_contexte, types_operation::projet_mouvement_supprimer, {{"uuid", texte(uuid)}},
                             ecriture_projets::instantane(mouvements, uuid),
                             [&] { _db.supprimer(mouvements, mouvements.uuid().egal(uuid)); });
}
