#pragma once

#include "data/tables/tresorerie_creances.h"
#include "ui/listes/page_liste.h"

// The customer payments (clients) or the supplier payments, cancelled ones
// included, the latest day first, each valid one with its cancel action.
class HistoriquePaiementsPage : public PageListe
{
public:
    HistoriquePaiementsPage(SessionController &session, bool clients, QWidget *parent = nullptr);

private:
    struct Paiement
    {
        QString uuid;
        std::optional<QString> code;
        qint64 montantMineur;
        QString datePaiement;
        QString mode;
        std::optional<QString> reference;
        bool annule;
    };
    std::vector<Paiement> _paiements() const;
    QWidget *_ligne(const Paiement &paiement, bool enAttente);
    QCoro::Task<> _annuler(QString uuid);

    SessionController &_session;
    bool _clients;
    std::vector<PaiementClientLocal> _deClients;
    std::vector<PaiementFournisseurLocal> _auxFournisseurs;
};
