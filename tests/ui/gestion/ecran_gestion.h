#pragma once

#include "tests/ui/synchro/ecran_synchro.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class GestionService;
class OutboxOp;
class QLabel;

// A management page in a signed-in session: the user's rights as the test
// grants them, the outbox as the page's operations left it, and a push
// against the local server that accepts every operation.
class EcranGestion : public EcranSynchro
{
public:
    // planifie: the session gets a scheduler whose asked-for runs start at
    // once; without it, only confirmerEnvoi runs the synchronisation.
    explicit EcranGestion(const QStringList &droits = {}, bool planifie = false);

    void accorder(const QStringList &droits);
    // The company counts in XOF, the currency's row as the pull writes it.
    void baseEnXof(const std::optional<QString> &nomSociete = std::nullopt);
    GestionService &gestion();
    // Every outbox row in queue order.
    std::vector<OutboxOp> operations();
    nlohmann::ordered_json payload(const OutboxOp &operation) const;
    // One run of the synchronisation whose push the server confirms whole.
    void confirmerEnvoi();
    // The red or green bar shown last, or none.
    QLabel *snack() const;
    // The route on top, as the page type expected, or null.
    template<class T>
    T *page() const
    {
        return qobject_cast<T *>(sommet());
    }
};
