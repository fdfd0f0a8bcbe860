#pragma once

#include "data/tables/produits.h"

#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class AvecAttente;
class RequeteSurveillee;
class SessionController;

// The product families of every status by name, live from the local table:
// created, renamed and deleted through the management service, which alone
// decides what the user may do; the common list opens from the title bar.
class FamillesPage : public QWidget
{
public:
    explicit FamillesPage(SessionController &session, QWidget *parent = nullptr);
    ~FamillesPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    // famille: the one to rename, none for a new one.
    void _saisir(const std::optional<FamilleLocale> &famille);
    QCoro::Task<> _supprimer(FamilleLocale famille);

    SessionController &_session;
    std::vector<FamilleLocale> _familles;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
