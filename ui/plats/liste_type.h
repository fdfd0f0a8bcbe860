#pragma once

#include "domain/monnaie.h"
#include "resto/composition.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class AvecAttente;
class RequeteSurveillee;
class SessionController;

// The active dishes, or the menus, by label, live from the local tables: each
// row tells how far its composition goes and opens it.
class ListeType : public QWidget
{
public:
    // type: "Plat" or "Menu".
    ListeType(SessionController &session, QString type, QWidget *parent = nullptr);
    ~ListeType() override;

private:
    QWidget *_construire(const Monnaie &monnaie, const QSet<QString> &enAttente);
    QWidget *_ligne(const ProduitCompose &compose, const Monnaie &monnaie, bool enAttente);

    SessionController &_session;
    const QString _type;
    std::vector<ProduitCompose> _produits;
    AvecAttente *_liste = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
