#pragma once

#include "data/tables/clients.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLineEdit;
class QVBoxLayout;

// The basket's client picker, a sheet over the lower part of the window:
// the clients given, found by name or phone, and "Aucun client" above them.
// A row accepts it; Escape dismisses it.
class ListeClients : public QDialog
{
public:
    static constexpr int maximumAffiche = 50;

    ListeClients(std::vector<ClientLocal> clients, QWidget *parent);

    // The chosen client's uuid, empty for no client; read once accepted.
    const QString &choix() const { return _choix; }

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _reconstruire();
    void _choisir(const QString &uuid);

    std::vector<ClientLocal> _clients;
    QLineEdit *_recherche;
    QVBoxLayout *_zone;
    QWidget *_contenu = nullptr;
    QString _choix;
};
