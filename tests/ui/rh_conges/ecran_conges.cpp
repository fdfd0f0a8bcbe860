/*
 * Fills the local tables that leave and attendance tests start from, and reads the status chip of
 * a row. Rows are inserted directly, so they queue no operation a test would count.
 */
#include "tests/ui/rh_conges/ecran_conges.h"

#include "data/app_database.h"

#include <QLabel>

EcranConges::EcranConges(const QStringList &droits)
{
    droitsSeuls(droits);
}

void EcranConges::droitsSeuls(const QStringList &droits)
{
    // Clearing comes first: accorder() would otherwise add to the rights already held.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
}

void EcranConges::employe(const QString &uuid, const QString &nom, const std::optional<QString> &prenom,
                          const QString &statut)
{
    db().inserer(db().employesLocaux(), EmployesLocauxCompanion::insert(uuid, nom, {.prenom = prenom, .statut = statut}));
}

void EcranConges::conge(const QString &uuid, const QString &employeUuid, const QString &debut, const QString &fin,
                        qint64 jours, const QString &statut, const QString &type,
                        const std::optional<QString> &decidePar)
{
    // The day count is stored as given, not worked out from the dates.
    db().inserer(db().congesLocaux(),
                 CongesLocauxCompanion::insert(
                     uuid, employeUuid, debut, fin,
                     {.typeConge = type, .nombreJours = jours, .statut = statut, .decidePar = decidePar}));
}

QLabel *EcranConges::pastille(QWidget *ligne)
{
    return ligne->findChild<QLabel *>(QStringLiteral("pastille"));
}

QString EcranConges::textePastille(QWidget *ligne)
{
    QLabel *trouvee = pastille(ligne);
    // A missing chip reads as an empty text, so callers can compare without a null check.
    return trouvee ? trouvee->text() : QString();
}
