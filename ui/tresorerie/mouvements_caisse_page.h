#pragma once

#include "data/tables/tresorerie_mouvements.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <vector>

class SessionController;

// The journal of one safe, counter or account: its newest movements, each
// with its direction, amount, type, time, motive, author and the balance
// after it. Reads only.
class MouvementsCaissePage : public PageChargee
{
    Q_OBJECT

public:
    // nature: "coffre", "guichet" or "compte".
    MouvementsCaissePage(SessionController &session, QString nature, QString uuid, const QString &titre,
                         QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_mouvement(const MouvementTresorerieLocal &mouvement) const;

    SessionController &_session;
    QString _nature;
    QString _uuid;
    std::vector<MouvementTresorerieLocal> _mouvements;
    Monnaie _monnaie = Monnaie::parDefaut();
};
