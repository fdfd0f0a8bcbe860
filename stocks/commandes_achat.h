#pragma once

#include "data/app_database.h"
#include "gestion/contexte_local.h"

#include <optional>
#include <utility>
#include <vector>

class LecturesStock;

// Purchase orders, in whole units. A draft is saved as often as needed; its
// status is read again inside the transaction that writes its lines.
class CommandesAchat
{
public:
    // Product uuids and quantities in display order.
    using Lignes = std::vector<std::pair<QString, qint64>>;

    CommandesAchat(const ContexteLocal &contexte, const LecturesStock &lectures);

    // A first save, or a later save of the same draft (the stored supplier
    // then stays); a uuid no order has makes a new one. Gives the order's uuid.
    QString enregistrer(const QString &commentaire, const QString &fournisseurUuid, const Lignes &lignes,
                        const std::optional<QString> &commandeUuid);
    // The totals summed from the lines the transaction reads, the date made
    // the moment of validation.
    void valider(const QString &uuid);
    // Whatever its status, while no delivery note names it.
    void supprimer(const QString &uuid);
    // The validated orders, newest first: those a delivery note may take up.
    std::vector<CommandeLocale> livrables() const;

    static bool estBrouillon(const CommandeLocale &commande);

private:
    // A known supplier, active for a new order, and lines of known products
    // in whole units of at least 1.
    void _verifier(const QString &fournisseurUuid, bool nouvelle, const Lignes &lignes) const;
    // The lines at their place: a kept product keeps its stored prices, a new
    // one takes its catalogue's; the lines not given any more go.
    void _ecrireLignes(const QString &uuid, const Lignes &lignes, const std::vector<QString> &cles,
                       const std::vector<CommandeDetailLocal> &lignesAvant);

    const ContexteLocal &_contexte;
    const LecturesStock &_lectures;
    AppDatabase &_db;
};
