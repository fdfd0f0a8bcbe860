#pragma once

#include "data/tables/achats_commandes.h"
#include "domain/monnaie.h"
#include "ui/listes/page_liste.h"
#include "ui/commun/noms_cache.h"

#include <optional>
#include <vector>

class QTabBar;
class SessionController;

// The purchase orders, newest first, live from the local table, in two tabs:
// the drafts, and every order validated since; an order opens in its form.
class CommandesPage : public PageListe
{
public:
    explicit CommandesPage(SessionController &session, QWidget *parent = nullptr);
    ~CommandesPage() override;

private:
    void _montrerOnglet();
    QWidget *_ligne(const CommandeLocale &commande, const QString &fournisseur, const Monnaie &monnaie,
                    bool enAttente);

    SessionController &_session;
    QTabBar *_onglets;
    std::vector<CommandeLocale> _commandes;
    // Loaded again at every change of a supplier; none without an open company.
    std::optional<NomsCache> _noms;
};
