#pragma once

#include "data/tables/achats_livraisons.h"
#include "data/tables/fournisseurs.h"
#include "ui/tresorerie/page_soldes_ouverts.h"

// The suppliers whose validated delivery notes are not fully paid, by what
// is owed them, each note with its pay action; live from the local tables.
class DettesPage : public PageSoldesOuverts
{
public:
    explicit DettesPage(SessionController &session, QWidget *parent = nullptr);

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);

    std::vector<BonLivraisonLocal> _bons;
    std::vector<FournisseurLocal> _fournisseurs;
};
