#pragma once

#include "data/tables/parametres.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AvecAttente;
class RequeteSurveillee;
class SessionController;

// Every store of the company, active or not, by name, live from the local
// table: added, renamed, switched on or off here.
class MagasinsPage : public QWidget
{
public:
    explicit MagasinsPage(SessionController &session, QWidget *parent = nullptr);
    ~MagasinsPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    QWidget *_ligne(const MagasinLocal &magasin, bool enAttente);
    // The store's dialog; none opens it for a new store.
    void _saisir(const std::optional<MagasinLocal> &magasin);

    SessionController &_session;
    std::vector<MagasinLocal> _magasins;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
