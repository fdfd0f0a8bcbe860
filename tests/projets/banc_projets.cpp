/*
 * Prepares a local database for the project and task tests, and checks what a service call leaves
 * in it. The constructor seeds the currencies, one company and the rights; the row helpers then
 * write straight into the tables, which queues no operation, so that whatever sits in the outbox
 * comes from the service under test. Snapshots built here are compared as text with the undo data
 * of the queued operation.
 */
#include "tests/projets/banc_projets.h"

#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "tests/support/devises_essai.h"

BancProjets::BancProjets()
{
    // Both currencies are there from the start, so baseEn can switch the company by changing its
    // currency code alone.
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Bâtir Ensemble"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    accorder({droits::projets_manage, droits::projets_supprimer, droits::projets_finances_manage,
              droits::taches_manage, droits::taches_supprimer, droits::taches_view});
}

void BancProjets::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancProjets::retirer(const QString &code)
{
    base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(code));
}

void BancProjets::baseEn(const QString &code)
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = code},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancProjets::connecte(const QString &uuid, const QString &nom)
{
    base.ecrireEtat(QStringLiteral("utilisateur_uuid"), uuid);
    base.ecrireEtat(QStringLiteral("utilisateur_nom"), nom);
}

void BancProjets::projet(const QString &uuid, const QString &statut, qint64 budget)
{
    // The name derives from the uuid: "p-1" is stored as "Projet p-1".
    base.inserer(base.projetsLocaux(), ProjetsLocauxCompanion::insert(uuid, QStringLiteral("Projet ") + uuid,
                                                                      {.statut = statut, .budgetPrevuMineur = budget}));
}

void BancProjets::mouvement(const QString &uuid, const QString &projetUuid, const QString &type, qint64 montant)
{
    base.inserer(base.projetMouvementsLocaux(),
                 ProjetMouvementsLocauxCompanion::insert(uuid, projetUuid, type, QStringLiteral("Mouvement"), montant,
                                                         QStringLiteral("2026-03-01")));
}

void BancProjets::tache(const QString &uuid, const std::optional<QString> &projetUuid, const QString &statut,
                        qint64 progression, const std::optional<QString> &responsable,
                        const std::optional<QString> &echeance, const QString &titre)
{
    base.inserer(base.tachesLocales(), TachesLocalesCompanion::insert(uuid, titre,
                                                                      {.projetUuid = projetUuid,
                                                                       .responsableUuid = responsable,
                                                                       .statut = statut,
                                                                       .dateEcheance = echeance,
                                                                       .progression = progression}));
}

OutboxOp BancProjets::seuleOperation()
{
    const auto ops = operations();
    // Throws rather than recording a failure, because front() on an empty vector is undefined and
    // the caller needs a value to go on with.
    if (ops.size() != 1)
        throw std::runtime_error("operations en file : " + std::to_string(ops.size()));
    return ops.front();
}

std::string BancProjets::instantane(const char *table, const QString &uuid, Json ligne)
{
    // The ordered Json keeps the keys as inserted: table, uuid, ligne. The tests compare text, so
    // this order matters. A null row stands for a creation, where nothing existed before.
    const Json entree = {{"table", table}, {"uuid", uuid.toStdString()}, {"ligne", std::move(ligne)}};
    Json multi = Json::object();
    multi["multi"] = Json::array({entree});
    return multi.dump();
}

void BancProjets::verifierRefus(const std::function<void()> &action, const char *code)
{
    // Taken before the action runs, as the reference for the comparison that ends the check.
    const std::string avant = _contenu();
    try {
        action();
        // Not fatal, so the contents are still compared after an action that was wrongly accepted.
        ADD_FAILURE() << "accepté";
    } catch (const GestionException &refus) {
        EXPECT_EQ(refus.code(), QString::fromUtf8(code));
    }
    EXPECT_EQ(_contenu(), avant);
}

// Dumps four tables and the queued payloads into one text. A change to an existing row shows up as
// well as an added or removed one.
std::string BancProjets::_contenu()
{
    Json tout = Json::array();
    for (const auto &l : base.selectionner(base.projetsLocaux()))
        tout.push_back(l.toJson());
    for (const auto &l : base.selectionner(base.projetMouvementsLocaux()))
        tout.push_back(l.toJson());
    for (const auto &l : base.selectionner(base.tachesLocales()))
        tout.push_back(l.toJson());
    for (const auto &l : base.selectionner(base.tacheCommentairesLocaux()))
        tout.push_back(l.toJson());
    for (const auto &l : operations())
        tout.push_back(l.payload().toStdString());
    return tout.dump();
}
