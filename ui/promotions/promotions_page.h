#pragma once

#include "data/tables/promotions.h"
#include "ui/listes/page_liste.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <utility>
#include <vector>

class PromotionsService;
class SessionController;

// The promotion kinds with their labels, in the order the pages list them.
const std::vector<std::pair<QString, QString>> &libellesTypesPromotion();

// The open company's promotions; the service exists whenever a company is
// open, the only time these pages are shown.
PromotionsService &promotionsDe(SessionController &session);

// Every promotion of the company, live from the local table, with its kind,
// period and status; switched on and off and deleted as the user's rights,
// read when the page is built, allow.
class PromotionsPage : public PageListe
{
public:
    explicit PromotionsPage(SessionController &session, QWidget *parent = nullptr);
    ~PromotionsPage() override;

    // "Permanente", "Sans limite de date", or "Du 01/03/2025 au ...".
    static QString _periode(const PromotionLocale &promotion);

private:
    QWidget *_ligne(const PromotionLocale &promotion, bool enAttente);
    QCoro::Task<> _supprimer(QString uuid, QString titre);

    SessionController &_session;
    const bool _peutModifier;
    const bool _peutSupprimer;
    std::vector<PromotionLocale> _promotions;
};
