#pragma once

#include "data/tables/produits.h"
#include "ui/listes/page_liste.h"

#include <QHash>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class SessionController;

// The product categories of every status by label, live from the local
// table, each with its code and family: added and changed by a user who may
// edit them, deleted by one who may delete them.
class CategoriesPage : public PageListe
{
public:
    explicit CategoriesPage(SessionController &session, QWidget *parent = nullptr);
    ~CategoriesPage() override;

private:
    QWidget *_ligne(const CategorieLocale &categorie, bool enAttente);
    // categorie: the one to change, none for a new one.
    void _form(const std::optional<CategorieLocale> &categorie);
    QCoro::Task<> _supprimer(QString uuid);

    SessionController &_session;
    bool _peutModifier = false;
    bool _peutSupprimer = false;
    std::vector<CategorieLocale> _categories;
    // Family uuid → name, read again with every change of the list.
    QHash<QString, QString> _nomsFamilles;
};
