#pragma once

#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "tresorerie/lectures_tresorerie.h"

#include <QDateTime>

#include <optional>
#include <vector>

class SessionController;

// The company's treasury as the last synchronisation left it: the totals of
// the safes, counters and accounts, the requests waiting for a decision, and
// each balance, whose journal a click opens. Reads only; the operations
// pages open from its title bar.
class CoffresBanquesPage : public PageChargee
{
    Q_OBJECT

public:
    explicit CoffresBanquesPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    struct Donnees
    {
        ResumeTresorerie resume;
        std::vector<OperationAValider> demandes;
    };

    QWidget *_demande(const OperationAValider &demande) const;
    QWidget *_coffre(const CoffreLocal &coffre);
    QWidget *_guichet(const GuichetLocal &guichet);
    QWidget *_compte(const CompteTresorerieLocal &compte);
    void _ouvrirJournal(const QString &nature, const QString &uuid, const QString &titre);

    SessionController &_session;
    // None while the treasury has not reached the workstation.
    std::optional<Donnees> _donnees;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<QDateTime> _misAJourLe;
};
