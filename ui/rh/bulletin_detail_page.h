#pragma once

#include "rh/paie_service.h"
#include "socle/widgets/page_chargee.h"

#include <QHash>
#include <QSet>

#include <optional>

class MenuDocument;
class SessionController;

// One payslip as the table holds it now: the employee, the lines in their
// display order, the totals, and the status actions the user's rights allow;
// the title bar shares or prints it. Read again at each change of its row.
class BulletinDetailPage : public PageChargee
{
public:
    BulletinDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~BulletinDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _recevoir(const std::optional<BulletinLocal> &bulletin);
    QWidget *_entete() const;
    QWidget *_lignes() const;
    QWidget *_totaux() const;
    QWidget *_actions();
    QCoro::Task<> _supprimer();

    SessionController &_session;
    QString _uuid;
    std::optional<BulletinLocal> _bulletin;
    QHash<QString, QString> _noms;
    std::vector<BulletinLigneLocale> _lignesBulletin;
    QSet<QString> _droits;
    MenuDocument *_document;
    PaieService::Surveillance _surveillance;
};
