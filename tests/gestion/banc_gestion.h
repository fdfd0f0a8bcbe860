#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "gestion/contexte_local.h"

#include <gtest/gtest.h>

inline const char *const droitRefuse = "Vous n'avez pas le droit d'effectuer cette action.";

// A company database and the context of its use cases, whose new uuids are
// the prefix followed by 1, 2…
class BancGestion : public testing::Test
{
protected:
    using Json = nlohmann::ordered_json;

    explicit BancGestion(const char *prefixeUuid = "u-") : _prefixe(QString::fromUtf8(prefixeUuid)) {}

    // Empties these tables, the rights and the outbox, then grants the codes.
    template<class... Tables>
    void repartir(const QStringList &droits, const Tables &...tables)
    {
        (base.supprimerTout(tables), ...);
        base.supprimerTout(base.droitsLocaux());
        base.supprimerTout(base.outboxOps());
        for (const QString &code : droits)
            base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }

    AppTemporaire app;
    AppDatabase &base = app.base();

private:
    QString _prefixe;
    int _uuids = 0;

protected:
    ContexteLocal contexte{base, [this] { return app.maintenant; },
                           [this] { return _prefixe + QString::number(++_uuids); }};
};
