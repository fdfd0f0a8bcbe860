#pragma once

#include "gestion/contexte_local.h"
#include "data/instantane_annulation.h"

#include <vector>

// The base of a domain service that is one class over the company database:
// its shared state and frame come from its own context.
class ServiceLocal
{
public:
    using Json = ContexteLocal::Json;
    using Horloge = ContexteLocal::Horloge;
    using GenerateurUuid = ContexteLocal::GenerateurUuid;

    ServiceLocal(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    QSet<QString> mesDroits();
    bool aUnDroit(const QStringList &codes);

    template<class T>
    static Json _snap(const T &table, const QString &uuid, const std::optional<typename T::Ligne> &ligne)
    {
        return InstantaneAnnulation::entree(table, uuid, ligne);
    }

protected:
    // Refuses with "droit_insuffisant" unless the user holds one of the codes.
    void _exiger(const QStringList &codes) const { _contexte.exiger(codes); }
    const ContexteLocal &_contexteLocal() const { return _contexte; }

    // The local change and its outbox row, all or nothing; the snapshot
    // entries were taken from the rows read before.
    void _operer(TypeOperation type, Json payload, std::vector<Json> instantanes,
                 const std::function<void()> &changement);
    // A request for the server alone, which writes no local row: its outbox
    // row with an empty undo snapshot, in a transaction of its own.
    void _demander(TypeOperation type, const Json &payload);
    // Queue only: the outbox row and nothing else, without undo snapshot, for
    // what the server applies and the pull brings back; gives its uuid.
    QString _enfiler(TypeOperation type, const Json &payload);
    QDateTime _horloge() const { return _contexte.maintenant(); }
    QString _uuid() const { return _contexte.nouvelUuid(); }

private:
    ContexteLocal _contexte;

protected:
    AppDatabase &_db;
};
