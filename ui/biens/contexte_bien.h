#pragma once

#include "data/tables/biens.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

class AppDatabase;
class QWidget;
class SessionController;

using NomsParUuid = QHash<QString, QString>;

// Every customer's name by uuid, whatever the customer's status.
NomsParUuid nomsClientsDe(AppDatabase &db);
// Every property's name by uuid.
NomsParUuid nomsBiensDe(AppDatabase &db);

// What the sale and lease pages build their body from, read in this order.
struct ContexteBien
{
    NomsParUuid clients;
    // None when the property is gone.
    std::optional<BienLocal> bien;
    QSet<QString> droits;
};
ContexteBien contexteBien(SessionController &session, const QString &bienUuid);

// A label at the left and its value at the right, the value medium weight;
// gras makes both bold. nom names the value for the tests.
QWidget *ligneValeur(const QString &nom, const QString &libelle, const QString &valeur, bool gras = false);

// The right end of a sale or lease row: the amount in bold over the status chip.
QWidget *finDeLigne(const QString &montant, QWidget *pastille);
