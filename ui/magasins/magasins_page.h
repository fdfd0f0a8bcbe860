#pragma once

#include "data/tables/parametres.h"
#include "ui/listes/page_liste.h"

#include <optional>
#include <vector>

class SessionController;

// Every store of the company, active or not, by name, live from the local
// table: added, renamed, switched on or off here.
class MagasinsPage : public PageListe
{
public:
    explicit MagasinsPage(SessionController &session, QWidget *parent = nullptr);
    ~MagasinsPage() override;

private:
    QWidget *_ligne(const MagasinLocal &magasin, bool enAttente);
    // The store's dialog; none opens it for a new store.
    void _saisir(const std::optional<MagasinLocal> &magasin);

    SessionController &_session;
    std::vector<MagasinLocal> _magasins;
};
