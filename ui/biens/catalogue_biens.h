#pragma once

#include "data/tables/biens.h"
#include "ui/listes/liste_onglet.h"

#include <optional>
#include <vector>

class QButtonGroup;
class QLineEdit;

// The catalogue tab: the company's properties by name, live from the local
// table, found by name, code or town and filtered by status; a row opens the
// property.
class CatalogueBiens : public ListeOnglet
{
public:
    explicit CatalogueBiens(SessionController &session, QWidget *parent = nullptr);
    ~CatalogueBiens() override;

private:
    QWidget *_filtres();
    std::vector<QWidget *> _lignes(const Monnaie &monnaie, const QSet<QString> &enAttente);
    QWidget *_ligne(const BienLocal &bien, const Monnaie &monnaie, bool enAttente);

    std::vector<BienLocal> _biens;
    QLineEdit *_recherche;
    QButtonGroup *_puces;
    // None for every status.
    std::optional<QString> _statut;
};
