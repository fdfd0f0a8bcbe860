#pragma once

#include "data/tables/biens.h"
#include "domain/monnaie.h"
#include "ui/biens/page_liste_biens.h"

#include <optional>
#include <vector>

class QButtonGroup;
class QLineEdit;
class SessionController;

// The company's properties by name, live from the local table, found by
// name, code or town and filtered by status; a row opens the property.
class BiensPage : public PageListeBiens
{
public:
    // onglet: the tab shown first; the catalogue is the only one yet.
    explicit BiensPage(SessionController &session, int onglet = 0, QWidget *parent = nullptr);
    ~BiensPage() override;

private:
    QWidget *_filtres();
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);
    QWidget *_ligne(const BienLocal &bien, bool enAttente);

    SessionController &_session;
    Monnaie _monnaie;
    std::vector<BienLocal> _biens;
    QLineEdit *_recherche;
    QButtonGroup *_puces;
    // None for every status.
    std::optional<QString> _statut;
};
