#include "ui/stocks/modele_fournisseurs.h"

#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "src/theme/orvantis_theme.h"
#include "ui/stocks/icones_achats.h"

#include <QFont>
#include <QPainter>

namespace {

// The walk's columns, then the row's.
enum Parcours { nom, code, contact, email, commune, statut };
enum Colonne { uuid };

constexpr int diametreAvatar = 40;

QPixmap avatar()
{
    QPixmap pixmap(diametreAvatar, diametreAvatar);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 114, 30));
    p.drawEllipse(pixmap.rect());
    const int taille = 24;
    const int marge = (diametreAvatar - taille) / 2;
    p.drawPixmap(marge, marge,
                 icones_achats::dessin(icones_achats::Forme::camion, taille, QColor(couleurs::marine)));
    return pixmap;
}

QString texte(const ValeurSql &valeur)
{
    const auto *t = std::get_if<QString>(&valeur);
    return t ? *t : QString();
}

ModeleListePaginee::Description description(const FournisseursLocauxTable &table)
{
    return {.table = table.nomSql(),
            .colonnesParcours = {table.nom().nomSql(), table.code().nomSql(), table.contact().nomSql(),
                                 table.email().nomSql(), table.commune().nomSql(), table.statut().nomSql()},
            .colonnesLigne = {table.uuid().nomSql()},
            .index = {}};
}

} // namespace

ModeleFournisseurs::ModeleFournisseurs(AppDatabase &base, QObject *parent)
    : ModeleListePaginee(base, description(base.fournisseursLocaux()), parent)
    , _avatar(avatar())
{
    _recommencer();
}

void ModeleFournisseurs::filtrer(const QString &recherche, bool desactives)
{
    const QString nettoyee = recherche.trimmed().toLower();
    if (nettoyee == _recherche && desactives == _desactives)
        return;
    _recherche = nettoyee;
    _desactives = desactives;
    _recommencer();
}

bool ModeleFournisseurs::_retenue(const std::vector<ValeurSql> &parcours) const
{
    if (!_desactives && texte(parcours[statut]) != FournisseursModifications::actif)
        return false;
    if (_recherche.isEmpty())
        return true;
    for (const int colonne : {nom, code, contact, email, commune}) {
        if (texte(parcours[size_t(colonne)]).toLower().contains(_recherche))
            return true;
    }
    return false;
}

QVariant ModeleFournisseurs::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Ligne &fournisseur = _ligne(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return texte(fournisseur.parcours[nom]);
    case Qt::DecorationRole:
        return _avatar;
    case Qt::FontRole: {
        QFont police;
        police.setStrikeOut(texte(fournisseur.parcours[statut]) == FournisseursModifications::desactive);
        return police;
    }
    case sousTitreRole: {
        QStringList parties;
        for (const int colonne : {code, contact, commune}) {
            if (const QString partie = texte(fournisseur.parcours[size_t(colonne)]); !partie.isEmpty())
                parties.append(partie);
        }
        return parties.join(QStringLiteral("  -  "));
    }
    case uuidRole:
        return texte(fournisseur.valeurs[uuid]);
    case enAttenteRole:
        return _enAttente(texte(fournisseur.valeurs[uuid]));
    default:
        return {};
    }
}
