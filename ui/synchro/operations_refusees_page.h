#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class AppDatabase;
class OutboxOp;
class PageTitree;
class PartageTexte;
class QLabel;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;
class SyncService;

// The operations the server refused and that are neither sent again nor
// abandoned, newest first, one card each; it follows the outbox live, so a
// card goes as soon as its row leaves "rejete".
class OperationsRefuseesPage : public QWidget
{
public:
    explicit OperationsRefuseesPage(SessionController &controleur, QWidget *parent = nullptr);
    OperationsRefuseesPage(SessionController &controleur, PartageTexte &partage, QWidget *parent = nullptr);
    ~OperationsRefuseesPage() override;

private:
    void _suivreService();
    void _montrer(const std::vector<OutboxOp> &refusees);
    void _retirerCorps();

    SessionController &_controleur;
    PartageTexte &_partage;
    QPointer<SyncService> _service;
    AppDatabase *_db = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
    QVBoxLayout *_disposition;
    QLabel *_indisponible;
    PageTitree *_page = nullptr;
    QPointer<QWidget> _corps;
};
