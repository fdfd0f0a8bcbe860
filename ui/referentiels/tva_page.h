#pragma once

#include "data/tables/referentiels.h"

#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class AvecAttente;
class RequeteSurveillee;
class SessionController;

// The company's VAT rates, lowest first, live from the local table: added,
// changed, switched on or off and deleted through the reference-list service.
class TvaPage : public QWidget
{
public:
    explicit TvaPage(SessionController &session, QWidget *parent = nullptr);
    ~TvaPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    void _ouvrirDialogue(const std::optional<TvaLocale> &tva);
    QCoro::Task<> _supprimer(QString code);

    SessionController &_session;
    std::vector<TvaLocale> _tvas;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
