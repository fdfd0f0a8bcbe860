#pragma once

#include "data/tables/resto_avoirs.h"
#include "ui/listes/page_liste.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class SessionController;

// The cancellation reasons, unranked first, then by rank and label, live:
// added and renamed through their dialog, switched on or off and deleted
// from their line. The service checks the right; the page offers all.
class MotifsPage : public PageListe
{
public:
    explicit MotifsPage(SessionController &session, QWidget *parent = nullptr);
    ~MotifsPage() override;

    // The edit dialog, on motif or on a new reason; it stays open, with
    // what was typed, while the service refuses the entry.
    void _form(const std::optional<MotifAnnulationLocal> &motif = std::nullopt);

private:
    QWidget *_ligne(const MotifAnnulationLocal &motif, bool enAttente);
    QCoro::Task<> _supprimer(QString uuid);

    SessionController &_session;
    std::vector<MotifAnnulationLocal> _motifs;
};
