/*
 * Gives the settings tests direct access to the database under the service: rows, rights and
 * catalogue are written without passing through its checks.
 */
#include "tests/parametres/essai_parametres.h"

#include "data/app_database.h"

// Both functions read the members at each call, so a test that moves app.maintenant is seen by the
// service, and the first uuid is op-1.
EssaiParametres::EssaiParametres()
    : service(app.base(), [this] { return app.maintenant; },
              [this] { return QStringLiteral("op-%1").arg(++uuids); })
{
}

void EssaiParametres::catalogue(const QString &texte)
{
    base().ecrireEtat(QStringLiteral("parametres_catalogue"), texte);
}

void EssaiParametres::stocker(const QString &cle, const QString &valeur)
{
    base().insererOuMettreAJour(base().parametresLocaux(), ParametresLocauxCompanion::insert(cle, valeur));
}

void EssaiParametres::accorder(const QStringList &droits)
{
    for (const QString &code : droits)
        base().insererOuMettreAJour(base().droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

std::vector<std::pair<QString, QString>> EssaiParametres::lignes()
{
    std::vector<std::pair<QString, QString>> resultat;
    for (const ParametreLocal &ligne :
         base().selectionner(base().parametresLocaux(), {.ordre = {base().parametresLocaux().cle().croissant()}}))
        resultat.emplace_back(ligne.cle(), ligne.valeur());
    return resultat;
}
