#pragma once

#include "data/tables/caisse.h"

#include <QDialog>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class Monnaie;

// The sheet of parked baskets: one row each, in the order given, that takes
// it back, and a bin that deletes it. It closes before its choice is acted on.
class FeuilleAttentes : public QDialog
{
public:
    struct Choix
    {
        QString uuid;
        bool supprimer = false;
    };

    // None when the sheet is closed without a choice.
    static QCoro::Task<std::optional<Choix>> demander(QWidget *page, std::vector<PanierAttenteLocal> attentes,
                                                      Monnaie monnaie);

private:
    FeuilleAttentes(const std::vector<PanierAttenteLocal> &attentes, const Monnaie &monnaie, QWidget *parent);
    void _choisir(const QString &uuid, bool supprimer);

    std::optional<Choix> _choix;
};
