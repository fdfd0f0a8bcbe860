#pragma once

#include "commerciaux/impaye.h"
#include "domain/monnaie.h"
#include "data/tables/documents.h"

#include <QWidget>

#include <memory>
#include <vector>

class PartageFichiers;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// The tab of what customers still owe, most late first, with the last
// reminder of each and a reminder to send from each row.
class RelancesView : public QWidget
{
public:
    explicit RelancesView(SessionController &session,
                          std::shared_ptr<PartageFichiers> fichiers = nullptr, QWidget *parent = nullptr);
    ~RelancesView() override;

    // Reads the unpaid items again.
    void _recharger();

protected:
    // Read each time the tab comes into view (another tab, a page closed
    // over it): what is owed may have changed meanwhile.
    void showEvent(QShowEvent *evenement) override;

private:
    void _afficher();
    QWidget *_ligne(const Impaye &item);
    const RappelClientLocal *_dernierRappel(const Impaye &item) const;

    SessionController &_session;
    std::shared_ptr<PartageFichiers> _fichiers;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::vector<Impaye> _impayes;
    std::vector<RappelClientLocal> _rappels;
    bool _charge = false;
    QVBoxLayout *_zone;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
