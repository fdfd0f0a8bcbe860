#pragma once

#include "data/app_database.h"

#include <QStringView>

#include <optional>

// The statuses of a purchase order and of an inventory as typed values, in
// the form the table generator gives its declared values; the stored words
// are those the server sends.
enum class CommandeLocaleStatut
{
    encours,
    valide,
    encoursbl,
    livree,
};

enum class InventaireLocalStatut
{
    encours,
    valide,
};

QString texteDe(CommandeLocaleStatut valeur);
QString texteDe(InventaireLocalStatut valeur);
// None for a word this build does not know.
std::optional<CommandeLocaleStatut> lireCommandeLocaleStatut(QStringView texte);
std::optional<InventaireLocalStatut> lireInventaireLocalStatut(QStringView texte);
