/*
 * Sets up and inspects the database on which the reference-list service is tested. Rights and rows
 * are written straight into the tables, without going through the service, so a test can create
 * states whatever the service's own checks. The tests then call the service and read back the
 * queued operations or the full contents. The refusal check compares those contents before and
 * after each call.
 */
#include "tests/referentiels/banc_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"

// The counter goes up before use, so the operations are named op-1, op-2 and so on. The database
// is a reference into the application member, which therefore has to be built first.
BancReferentiels::BancReferentiels()
    : db(app.base())
    , service(db, [this] { return app.maintenant; }, [this] { return QStringLiteral("op-%1").arg(++uuids); })
{
    accorder({droits::tva_create, droits::tva_edit, droits::tva_delete,
              droits::ventes_moyen_paiement, droits::societe_edit});
}

void BancReferentiels::accorder(const QStringList &droits)
{
    // Adds to the rights already held. Granting one twice updates its row instead of failing on a
    // duplicate.
    for (const QString &droit : droits)
        db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(droit));
}

void BancReferentiels::retirerDroits()
{
    db.supprimerTout(db.droitsLocaux());
}

void BancReferentiels::tva(const char *code, double taux, bool actif)
{
    db.inserer(db.tvasLocales(), TvasLocalesCompanion::insert(QString::fromUtf8(code), taux, {.actif = actif}));
}

void BancReferentiels::moyen(const char *code, const char *nom, qint64 ordre, bool actif)
{
    db.inserer(db.moyensPaiementLocaux(), MoyensPaiementLocauxCompanion::insert(
                                              QString::fromUtf8(code), QString::fromUtf8(nom),
                                              {.actif = actif, .ordre = ordre}));
}

std::vector<OutboxOp> BancReferentiels::operations()
{
    // Sorted by id, so that positions in the result are stable from one run to the next.
    return db.selectionner(db.outboxOps(), {.ordre = {db.outboxOps().id().croissant()}});
}

BancReferentiels::Json BancReferentiels::seulPayload()
{
    const auto ops = operations();
    // Records the failure and returns a null value instead of reading front() on an empty list.
    // The caller's comparison then fails too, without a crash.
    if (ops.size() != 1) {
        ADD_FAILURE() << ops.size() << " operations";
        return {};
    }
    return Json::parse(ops.front().payload().toStdString());
}

BancReferentiels::Json BancReferentiels::seuleAnnulation()
{
    const auto ops = operations();
    if (ops.size() != 1 || !ops.front().annulation()) {
        ADD_FAILURE() << ops.size() << " operations, or no snapshot";
        return {};
    }
    return Json::parse(ops.front().annulation()->toStdString());
}

BancReferentiels::Json BancReferentiels::contenu()
{
    Json tout = Json::object();
    // Generic because each table has its own row type; all that is asked of a row is toJson().
    const auto lignes = [](const auto &rangees) {
        Json liste = Json::array();
        for (const auto &rangee : rangees)
            liste.push_back(rangee.toJson());
        return liste;
    };
    tout["tvas"] = lignes(db.selectionner(db.tvasLocales()));
    tout["moyens"] = lignes(db.selectionner(db.moyensPaiementLocaux()));
    tout["devises"] = lignes(db.selectionner(db.devisesLocales()));
    tout["outbox"] = lignes(db.selectionner(db.outboxOps()));
    return tout;
}

void BancReferentiels::verifierRefus(const std::vector<Refus> &cas)
{
    for (const Refus &refus : cas) {
        SCOPED_TRACE(refus.nom);
        // Taken again for each case. The cases share one database, so this also pins a faulty
        // change on the call that made it.
        const Json avant = contenu();
        try {
            refus.appel(service);
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &erreur) {
            EXPECT_EQ(erreur.code(), QString::fromUtf8(refus.code));
            EXPECT_EQ(erreur.message(), QString::fromUtf8(refus.message));
        }
        EXPECT_EQ(contenu(), avant);
    }
}
