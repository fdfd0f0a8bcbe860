#pragma once

#include "data/connexion.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The period of a report, both ends included.
struct Bornes
{
    QDateTime debut;
    QDateTime fin;
};

// One computation of a local report, on the worker thread over its own
// read-only connection: the views it reads, the period bounds and the value
// conventions every data map follows. It keeps nothing between computations.
class CalculRapport
{
public:
    using Json = nlohmann::ordered_json;

    // decimales: the base currency's, which turns minor units into major ones.
    // limitePurge: where the company history the workstation keeps begins.
    CalculRapport(Connexion &connexion, int decimales, QDateTime genereLe, QDateTime limitePurge);

    const QDateTime &genereLe() const { return _genereLe; }
    int decimales() const { return _decimales; }

    // Creates rl_ventes, rl_lignes and rl_paiements on this connection.
    void preparer();
    // A text that is absent, empty or not a date leaves its default: the
    // first day of genereLe's month for du, genereLe's day for au.
    Bornes bornes(const std::optional<QString> &du, const std::optional<QString> &au) const;

    // A SELECT with positional arguments.
    std::vector<LigneResultat> _lignes(const QString &sql, const ArgumentsSql &arguments = {});

    // An integer unchanged, a real rounded half away from zero, a text read
    // as a real; NULL, an unreadable text or a missing column give 0.
    static qint64 _int(const ValeurSql *valeur);
    static qint64 _int(const LigneResultat &ligne, const QString &colonne) { return _int(ligne.valeur(colonne)); }
    static double _num(const ValeurSql *valeur);
    static double _num(const LigneResultat &ligne, const QString &colonne) { return _num(ligne.valeur(colonne)); }
    // A text column; NULL gives the empty text, a number its digits.
    static QString _texte(const LigneResultat &ligne, const QString &colonne);

    // Minor units as major ones with two decimals, halves away from zero.
    double f(qint64 mineur) const;
    // The same for a minor amount that is not whole (an average).
    double fReel(double mineur) const;
    static double _r2(double valeur);
    static QString jour(QDate date);
    static QString jour(const QDateTime &moment) { return jour(moment.date()); }
    static QDateTime _debutJour(QDate date);
    static QDateTime _finJour(QDate date);
    // The bound as the views' quand holds it.
    static qint64 secondes(const QDateTime &moment) { return moment.toSecsSinceEpoch(); }

private:
    Connexion &_connexion;
    int _decimales;
    QDateTime _genereLe;
    QDateTime _limitePurge;
};
