#pragma once

#include "data/tables/stocks.h"
#include "ui/listes/page_liste.h"
#include "ui/commun/noms_cache.h"

#include <optional>
#include <vector>

class SessionController;

// The markdowns, newest first, live from the local table; the floating
// button marks one product down.
class DemarquesPage : public PageListe
{
public:
    explicit DemarquesPage(SessionController &session, QWidget *parent = nullptr);
    ~DemarquesPage() override;

private:
    QWidget *_ligne(const DemarqueLocale &demarque, bool enAttente);
    void _nouvelle();
    // The markdown dialog for the product chosen.
    void _saisir(const QString &produitUuid);

    SessionController &_session;
    std::vector<DemarqueLocale> _demarques;
    // Loaded again at every change of a product; none without an open company.
    std::optional<NomsCache> _noms;
};
