#pragma once

#include "data/abonnement.h"
#include "ui/commun/noms_cache.h"

#include <QWidget>

#include <functional>
#include <memory>

class SessionController;

// Gives its content the names of products and suppliers by uuid. The names
// are read after the control is first shown, a spinner meanwhile, and again,
// with the content built anew, at every change of either table.
class AvecNoms : public QWidget
{
public:
    using Construire = std::function<QWidget *(const NomsCache &noms)>;

    AvecNoms(SessionController &session, Construire construire, QWidget *parent = nullptr);
    ~AvecNoms() override;

private:
    void _charger();
    void _montrer(QWidget *contenu);

    SessionController &_session;
    Construire _construire;
    std::shared_ptr<const NomsCache> _noms;
    QWidget *_contenu = nullptr;
    Abonnement _abonnement;
};
