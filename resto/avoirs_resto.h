#pragma once

#include "data/app_database.h"

#include <functional>
#include <memory>
#include <vector>

class ContexteLocal;
class RequeteSurveillee;

// Credit notes on the lines of paid orders, for holders of
// "resto.ventes.generer_avoir", and the paid orders they are made on.
class AvoirsResto
{
public:
    explicit AvoirsResto(const ContexteLocal &contexte);

    // The whole line's stored total, once per line, with an active reason;
    // detail is kept only for "autre", which needs one. Gives the credit
    // note's uuid.
    QString generer(const QString &detail, const QString &ligneUuid, const QString &motifUuid);
    // Every credit note, newest first.
    std::unique_ptr<RequeteSurveillee> observer(std::function<void(const std::vector<AvoirRestoLocal> &)> ecouteur);
    // The 60 paid orders created last, newest first.
    std::unique_ptr<RequeteSurveillee>
    observerCommandesPayees(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur);

private:
    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
