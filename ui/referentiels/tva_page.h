#pragma once

#include "data/tables/referentiels.h"
#include "ui/listes/page_liste.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class SessionController;

// The company's VAT rates, lowest first, live from the local table: added,
// changed, switched on or off and deleted through the reference-list service.
class TvaPage : public PageListe
{
public:
    explicit TvaPage(SessionController &session, QWidget *parent = nullptr);
    ~TvaPage() override;

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);
    void _ouvrirDialogue(const std::optional<TvaLocale> &tva);
    QCoro::Task<> _supprimer(QString code);

    SessionController &_session;
    std::vector<TvaLocale> _tvas;
};
