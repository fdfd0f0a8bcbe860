#pragma once

#include "data/app_database.h"
#include "resto/motif_choisi.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContexteLocal;
class LecturesResto;
class RequeteSurveillee;

// An order as a whole: put on hold and taken back, handed to another
// waiter, moved to another table, cancelled.
class CommandesResto
{
public:
    CommandesResto(const ContexteLocal &contexte, const LecturesResto &lectures);

    // With no line in progress the order goes, its table freed.
    void mettreEnAttente(const QString &commandeUuid);
    void reprendre(const QString &commandeUuid);
    void transfererServeur(const QString &commandeUuid, const QString &utilisateurUuid);
    // To a free table with no order nor coming reservation; the kitchen's
    // progress goes with the order.
    void changerTable(const QString &commandeUuid, const QString &tableUuid);
    // Lines not sent go, sent ones stay cancelled with the reason (asked only
    // when such lines are in progress); the table is freed, the total 0.
    void annuler(const QString &commandeUuid, const MotifChoisi &motif);

    std::unique_ptr<RequeteSurveillee> observer(const QString &commandeUuid,
                                                std::function<void(const std::optional<CommandeRestoLocale> &)> ecouteur);
    std::unique_ptr<RequeteSurveillee> observerActives(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur);

private:
    const ContexteLocal &_contexte;
    const LecturesResto &_lectures;
    AppDatabase &_db;
};
