#pragma once

#include "data/tables/produits.h"
#include "ui/listes/page_liste.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class SessionController;

// The product families of every status by name, live from the local table:
// created, renamed and deleted through the management service, which alone
// decides what the user may do; the common list opens from the title bar.
class FamillesPage : public PageListe
{
public:
    explicit FamillesPage(SessionController &session, QWidget *parent = nullptr);
    ~FamillesPage() override;

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);
    // famille: the one to rename, none for a new one.
    void _saisir(const std::optional<FamilleLocale> &famille);
    QCoro::Task<> _supprimer(FamilleLocale famille);

    SessionController &_session;
    std::vector<FamilleLocale> _familles;
};
