#pragma once

#include <QPointer>
#include <QString>

#include <optional>

class LigneCompte;
class QWidget;
class SessionController;

// The customer a form has picked so far. The page holds it, so that it
// outlives the rebuilds of the page's body.
struct ClientChoisi
{
    std::optional<QString> uuid;
    QString nom;
    // The row showing it now.
    QPointer<LigneCompte> ligne;
};

// The row that shows choix, or invite until a customer is picked, and opens
// the customers' sheet on a click: the one picked is kept in choix and shown.
LigneCompte *ligneChoixClient(QWidget *page, SessionController &session, ClientChoisi &choix, const QString &nom,
                              const QString &invite);
