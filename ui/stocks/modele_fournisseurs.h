#pragma once

#include "ui/listes/modele_liste_paginee.h"

#include <QPixmap>

class AppDatabase;

// The suppliers in name order, the deactivated ones only on request, found
// by name, code, contact, e-mail or town whatever the case; read as the view
// scrolls. The search is plain text: "%" and "_" are characters like others.
class ModeleFournisseurs : public ModeleListePaginee
{
public:
    explicit ModeleFournisseurs(AppDatabase &base, QObject *parent = nullptr);

    void filtrer(const QString &recherche, bool desactives);

    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool _retenue(const std::vector<ValeurSql> &parcours) const override;

private:
    QString _recherche;
    bool _desactives = false;
    QPixmap _avatar;
};
