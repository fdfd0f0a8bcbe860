#pragma once

#include "data/tables/biens.h"
#include "domain/monnaie.h"
#include "ui/commun/page_fiche.h"

#include <QSet>

#include <memory>
#include <optional>

class QToolButton;
class RequeteSurveillee;
class SessionController;

// One property, following its row: what it is, where, its surface, prices
// and description, and what the user's rights let him do with it. A row
// that is gone shows "Bien introuvable.".
class BienDetailPage : public PageFiche
{
public:
    BienDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~BienDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const BienLocal &bien);
    QCoro::Task<> _supprimer();

    SessionController &_session;
    QString _uuid;
    // The base currency the body was last built with.
    Monnaie _monnaie;
    std::optional<BienLocal> _bien;
    // None until read: the body shows what needs no right.
    QSet<QString> _droits;
    QToolButton *_modifier;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
