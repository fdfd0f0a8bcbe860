#pragma once

#include "data/tables/achats_livraisons.h"
#include "domain/monnaie.h"
#include "ui/listes/page_liste.h"
#include "ui/commun/noms_cache.h"

#include <optional>
#include <vector>

class QTabBar;
class SessionController;

// The delivery notes, latest delivery first, live from the local table, in
// three tabs by status; a note opens in its form.
class LivraisonsPage : public PageListe
{
public:
    explicit LivraisonsPage(SessionController &session, QWidget *parent = nullptr);
    ~LivraisonsPage() override;

private:
    void _montrerOnglet();
    QWidget *_ligne(const BonLivraisonLocal &bon, const Monnaie &monnaie, bool enAttente);

    SessionController &_session;
    QTabBar *_onglets;
    std::vector<BonLivraisonLocal> _bons;
    // Loaded again at every change of a supplier; none without an open company.
    std::optional<NomsCache> _noms;
};
