/*
 * Gathers what the pages about a property's contracts need to read, and builds two small widgets
 * they lay out. The names come as hashes by uuid so that a page can label many rows without one
 * query for each.
 */
#include "ui/biens/contexte_bien.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "ui/biens/biens_de.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>

// The whole table is read on each call and the result is a snapshot: later changes do not reach
// it. Looking up an unknown uuid with value() gives an empty name.
NomsParUuid nomsClientsDe(AppDatabase &db)
{
    NomsParUuid noms;
    for (const ClientLocal &client : db.selectionner(db.clientsLocaux()))
        noms.insert(client.uuid(), client.nom());
    return noms;
}

NomsParUuid nomsBiensDe(AppDatabase &db)
{
    NomsParUuid noms;
    for (const BienLocal &bien : db.selectionner(db.biensLocaux()))
        noms.insert(bien.uuid(), bien.nom());
    return noms;
}

// Needs an open database, as session.db() is dereferenced unchecked. A property that is not found
// is no failure here: bien stays empty and the caller has to test it.
ContexteBien contexteBien(SessionController &session, const QString &bienUuid)
{
    BiensService &biens = biensDe(session);
    NomsParUuid clients = nomsClientsDe(*session.db());
    std::optional<BienLocal> bien = biens.bien(bienUuid);
    return {.clients = std::move(clients), .bien = std::move(bien), .droits = biens.mesDroits()};
}

QWidget *ligneValeur(const QString &nom, const QString &libelle, const QString &valeur, bool gras)
{
    auto *ligne = new QWidget;
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 2, 0, 2);
    auto *gauche = new QLabel(libelle);
    auto *droite = new QLabel(valeur);
    droite->setObjectName(nom);
    droite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    droite->setStyleSheet(gras ? QStringLiteral("font-weight: bold;") : QStringLiteral("font-weight: 500;"));
    if (gras)
        gauche->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The label takes all the spare width, which pushes the value against the right edge.
    disposition->addWidget(gauche, 1);
    disposition->addWidget(droite);
    return ligne;
}

// The layout makes pastille a child of the returned widget, which then owns it. Aligning each item
// to the right keeps the chip at its own width instead of stretching it across the column.
QWidget *finDeLigne(const QString &montant, QWidget *pastille)
{
    auto *fin = new QWidget;
    auto *colonne = new QVBoxLayout(fin);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    auto *valeur = new QLabel(montant);
    valeur->setObjectName(QStringLiteral("montant"));
    valeur->setStyleSheet(QStringLiteral("font-weight: bold;"));
    valeur->setAlignment(Qt::AlignRight);
    colonne->addWidget(valeur, 0, Qt::AlignRight);
    colonne->addWidget(pastille, 0, Qt::AlignRight);
    return fin;
}
