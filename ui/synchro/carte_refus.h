#pragma once

#include <QPointer>
#include <QWidget>

class OutboxOp;
class PartageTexte;
class SyncService;

// One refused operation: what it was, what the refusal means, and the three
// ways out (send it again, pass its details on, abandon it).
class CarteRefus : public QWidget
{
public:
    CarteRefus(const OutboxOp &operation, SyncService &service, PartageTexte &partage, QWidget *parent = nullptr);

    // What "Details" passes on.
    static QString texteDetails(const OutboxOp &operation);
    static inline const QString sujetDetails = QStringLiteral("Orvantis - opération refusée");

private:
    void _renvoyer();
    void _abandonner();

    qint64 _id;
    QPointer<SyncService> _service;
};
