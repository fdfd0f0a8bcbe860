#pragma once

#include "data/abonnement.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "stocks/stocks_service.h"

#include <vector>

class SessionController;

// The stock value at the weighted costs, then the products at or under their
// alert threshold, lowest displayed stock first; read again at every change
// of the products or of this workstation's sales.
class StockCritiquePage : public PageChargee
{
public:
    explicit StockCritiquePage(SessionController &session, QWidget *parent = nullptr);
    ~StockCritiquePage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _chargerAlertes();

    SessionController &_session;
    qint64 _valeur = 0;
    std::vector<StocksService::Alerte> _alertes;
    Monnaie _monnaie = Monnaie::parDefaut();
    Abonnement _abonnement;
};
