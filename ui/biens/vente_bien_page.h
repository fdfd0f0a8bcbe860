#pragma once

#include "data/tables/biens_ventes.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "ui/biens/contexte_bien.h"

#include <memory>
#include <optional>

class RequeteSurveillee;
class SessionController;

// One property sale, following its row: what was sold to whom, what is paid
// and left, and the payment or the cancellation the user's rights allow.
class VenteBienPage : public PageChargee
{
public:
    VenteBienPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~VenteBienPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const VenteBienLocale &vente);
    QCoro::Task<> _encaisser(VenteBienLocale vente);
    QCoro::Task<> _annuler(QString uuid);

    SessionController &_session;
    QString _uuid;
    // The base currency the body was last built with.
    Monnaie _monnaie;
    std::optional<VenteBienLocale> _vente;
    // Empty until read: no names, no buttons.
    ContexteBien _contexte;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
