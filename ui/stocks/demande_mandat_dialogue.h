#pragma once

#include "stocks/stocks_service.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SessionController;

// Takes an inventory mandate request: the period (a week from now at
// first), an optional counter among the active users and a reason. It is
// accepted once the request is queued; a refusal keeps it open and shows
// why in red.
class DemandeMandatDialogue : public QDialog
{
public:
    DemandeMandatDialogue(SessionController &session, QWidget *parent);

private:
    QPushButton *_boutonJour(const QString &nom, const QString &prefixe, QDateTime &moment);
    void _choisir(QPushButton *bouton, const QString &prefixe, QDateTime &moment);
    void _demander();

    SessionController &_session;
    QDateTime _debut;
    QDateTime _fin;
    std::vector<StocksService::Compteur> _compteurs;
    QComboBox *_compteur = nullptr;
    QLineEdit *_motif;
    QLabel *_erreur;
};
