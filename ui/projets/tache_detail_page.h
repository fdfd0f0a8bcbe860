#pragma once

#include "data/tables/projets_taches.h"
#include "ui/commun/page_fiche.h"

#include <memory>
#include <optional>

class RequeteSurveillee;
class SessionController;

// One task, following its row: what it is, its progress and status to move,
// its comments and a new one to write. A row that is gone shows "Tâche
// introuvable.".
class TacheDetailPage : public PageFiche
{
public:
    TacheDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~TacheDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const TacheLocale &tache);
    void _avancer(std::optional<QString> statut, std::optional<qint64> progression);
    QCoro::Task<> _supprimer();

    SessionController &_session;
    QString _uuid;
    std::optional<TacheLocale> _tache;
    // Kept over the rebuilds the task's changes bring.
    QString _commentaire;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
