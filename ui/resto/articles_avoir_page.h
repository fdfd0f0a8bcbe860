#pragma once

#include "data/tables/resto_avoirs.h"
#include "data/tables/resto_commandes.h"
#include "domain/monnaie.h"
#include "ui/listes/page_liste.h"

#include <QCoro/QCoroTask>

#include <vector>

class SessionController;

// The articles of a paid order still standing, live: one not credited yet
// asks for a reason and gets its credit note; a credited one only says so.
class ArticlesAvoirPage : public PageListe
{
public:
    ArticlesAvoirPage(SessionController &session, const CommandeRestoLocale &commande, QWidget *parent = nullptr);
    ~ArticlesAvoirPage() override;

private:
    std::vector<QWidget *> _construire();
    QCoro::Task<> _crediter(QString ligneUuid, qint64 totalMineur);

    SessionController &_session;
    std::vector<CommandeRestoLigneLocale> _lignes;
    std::vector<AvoirRestoLocal> _avoirs;
};
