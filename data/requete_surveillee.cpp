/*
 * Reruns a stored query whenever the database reports a change to one of the listed tables.
 */
#include "data/requete_surveillee.h"

#include "data/base_de_donnees.h"

RequeteSurveillee::RequeteSurveillee(BaseDeDonnees &base, QString sql, ArgumentsSql arguments,
                                     QSet<QString> tablesLues, Ecouteur ecouteur)
    : _base(base)
    , _sql(std::move(sql))
    , _arguments(std::move(arguments))
    , _tablesLues(std::move(tablesLues))
    , _ecouteur(std::move(ecouteur))
{
    // The callback captures this, so the object must stay at its address while the subscription
    // lives.
    _abonnement = _base.ecouterChangements([this](const QSet<QString> &tablesModifiees) {
        if (_tablesLues.intersects(tablesModifiees))
            executer();
    });
    executer();
}

void RequeteSurveillee::executer()
{
    _ecouteur(_base.requeteSql(_sql, _arguments));
}
