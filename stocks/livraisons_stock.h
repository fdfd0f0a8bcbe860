#pragma once

#include "data/app_database.h"
#include "gestion/contexte_local.h"
#include "stocks/enregistrement_bl.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ChiffresStock;
class LecturesStock;

// Delivery notes. Validation enters the delivered lines into stock at their
// weighted cost and makes each a batch; cancellation takes them out again
// unless a product was sold since.
class LivraisonsStock
{
public:
    using Json = ContexteLocal::Json;

    LivraisonsStock(const ContexteLocal &contexte, const LecturesStock &lectures, const ChiffresStock &chiffres);

    // Gives the note's uuid.
    QString enregistrer(EnregistrementBl::Saisie saisie);
    void valider(const QString &uuid);
    void annuler(const QString &uuid);
    // A draft or a cancelled note, with its lines.
    void supprimer(const QString &uuid);

private:
    // The labels of the note's products sold since its validation.
    QStringList _vendusDepuis(const std::vector<AchatLocal> &lignes, const std::optional<QDateTime> &validation) const;
    // The undo entries of a change of the note: the note, those of its lines,
    // the products of the lines whose stock moves, then its order.
    std::vector<Json> _snapsBl(const QString &uuid, const std::vector<AchatLocal> &lignes,
                               const std::optional<CommandeLocale> &commande,
                               const std::function<bool(const AchatLocal &)> &stockBouge) const;

    const ContexteLocal &_contexte;
    const LecturesStock &_lectures;
    const ChiffresStock &_chiffres;
    AppDatabase &_db;
};
