#pragma once

#include "data/tables/resto_preparations.h"
#include "domain/monnaie.h"
#include "ui/commun/page_fiche.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;
class SessionController;

// One batch as it is stored, followed live: its status, portions, cost,
// sales and component lines, and the actions its status and the user's
// rights allow. Deleted, it closes.
class PreparationDetailPage : public PageFiche
{
public:
    PreparationDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~PreparationDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const PreparationLocale &preparation);
    QWidget *_actions(const PreparationLocale &preparation);
    // The lines and the labels of their products, read again with the batch.
    void _lireLignes();
    void _supprimer();
    void _cloturer();
    QCoro::Task<> _annuler();

    SessionController &_session;
    QString _uuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    QSet<QString> _droits;
    std::optional<PreparationLocale> _preparation;
    std::vector<PreparationDetailLocal> _lignes;
    QHash<QString, QString> _libelles;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
