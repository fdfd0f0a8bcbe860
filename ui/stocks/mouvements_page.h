#pragma once

#include "data/tables/stocks.h"
#include "ui/listes/page_liste.h"
#include "ui/commun/noms_cache.h"

#include <memory>
#include <optional>
#include <vector>

class QToolButton;
class SessionController;

// The server's history of stock movements, newest first, the last 300, of
// every product or of the one the user filters on.
class MouvementsPage : public PageListe
{
public:
    explicit MouvementsPage(SessionController &session, QWidget *parent = nullptr);
    ~MouvementsPage() override;

    // "Vente", "Inventaire"…; any other type as stored.
    static QString libelleType(const QString &type);

private:
    void _filtrer(std::optional<QString> produitUuid);
    void _choisirFiltre();
    QWidget *_ligne(const MouvementServeurLocal &mouvement) const;

    SessionController &_session;
    std::optional<QString> _filtre;
    std::vector<MouvementServeurLocal> _mouvements;
    std::unique_ptr<RequeteSurveillee> _suivi;
    std::optional<NomsCache> _noms;
    QToolButton *_tous;
};
