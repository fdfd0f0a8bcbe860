#pragma once

#include "data/tables/resto_tables.h"
#include "ui/commun/dialogue_saisie.h"

#include <optional>

class ChampTexte;
class Interrupteur;

// A new table, or an existing one, with its number, name, seats, zone and
// whether it is the service table. The checks are the restaurant service's.
class DialogueTable : public DialogueSaisie
{
public:
    DialogueTable(const std::optional<TableRestoLocale> &table, QWidget *parent);

    QString numero() const;
    QString nom() const;
    // The whole number typed, 0 when the text is not one.
    qint64 capacite() const;
    QString zone() const;
    bool tableService() const;

private:
    ChampTexte *_numero;
    ChampTexte *_nom;
    ChampTexte *_capacite;
    ChampTexte *_zone;
    Interrupteur *_service;
};
