#pragma once

#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "stocks/stocks_service.h"

#include <functional>
#include <vector>

class SessionController;

// The inventory mandates the server holds, with the requests, decisions and
// closings of this workstation that still wait to be sent over the mandate
// they concern. Requesting, deciding and closing only queue an operation
// and start a synchronisation; the new state comes back with the pull.
class MandatsInventairePage : public PageChargee
{
public:
    explicit MandatsInventairePage(SessionController &session, QWidget *parent = nullptr);
    ~MandatsInventairePage() override;

    // The status chip's label and colour.
    static QString libelleStatut(const QString &statut);
    static QRgb couleurStatut(const QString &statut);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    struct Donnees
    {
        bool disponible = false;
        std::vector<StocksService::MandatVue> mandats;
        bool peutDemander = false;
        bool peutValider = false;
        Monnaie monnaie = Monnaie::parDefaut();
    };

    QWidget *_carte(const StocksService::MandatVue &mandat);
    void _agir(const std::function<void()> &action, const QString &succes);
    void _demander();
    void _synchroniser();

    SessionController &_session;
    Donnees _donnees;
    QWidget *_ajout;
};
