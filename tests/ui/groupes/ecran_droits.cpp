/*
 * Prepares a screen whose user holds an exact list of rights, and fills the local tables of groups
 * and users directly. Rows written this way go through no service, so they count as data already
 * on the machine.
 */
#include "tests/ui/groupes/ecran_droits.h"

#include "data/app_database.h"

EcranDroits::EcranDroits(const QStringList &droits)
{
    // Cleared before granting, as accorder only adds codes and would leave earlier ones in place.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
}

void EcranDroits::groupe(const QString &uuid, const QString &nom, const QString &permissions, bool systeme,
                         std::optional<QString> description)
{
    db().inserer(db().groupesLocaux(),
                 GroupesLocauxCompanion::insert(
                     uuid, nom, {.description = description, .permissions = permissions, .systeme = systeme}));
}

void EcranDroits::compte(const QString &uuid, const QString &nom, const QString &identifiant,
                         std::optional<QString> groupe, const QString &statut)
{
    db().inserer(db().utilisateursLocaux(),
                 UtilisateursLocauxCompanion::insert(uuid, nom, identifiant, {.groupUuid = groupe, .statut = statut}));
}
