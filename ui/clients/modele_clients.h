#pragma once

#include "ui/listes/modele_liste_paginee.h"

#include <QPixmap>

class AppDatabase;

// Every customer, active or not, in name order, those whose name contains
// the search whatever the case or whose phone contains it; read as the view
// scrolls.
class ModeleClients : public ModeleListePaginee
{
public:
    explicit ModeleClients(AppDatabase &base, QObject *parent = nullptr);

    void filtrer(const QString &recherche);

    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool _retenue(const std::vector<ValeurSql> &parcours) const override;

private:
    QString _recherche;
    QPixmap _avatar;
};
