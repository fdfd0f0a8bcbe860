#pragma once

#include "data/tables/depenses.h"
#include "ui/listes/page_liste.h"

#include <optional>

// The expense categories by label, live from the local table: a tap renames
// one, its button deletes it (its expenses stay), the floating button adds one.
class CategoriesDepensePage : public PageListe
{
public:
    explicit CategoriesDepensePage(SessionController &session, QWidget *parent = nullptr);

    // The create dialog without a category, the rename dialog with one.
    void _saisir(const std::optional<TypeDepenseLocal> &type = std::nullopt);

private:
    QWidget *_ligne(const TypeDepenseLocal &type, bool enAttente);
    QCoro::Task<> _supprimer(QString uuid);

    SessionController &_session;
    std::vector<TypeDepenseLocal> _types;
};
