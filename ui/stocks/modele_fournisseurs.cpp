/*
 * Feeds a paged list of suppliers and decides which ones it keeps. The description names the
 * columns read while walking the table and those read for a row; _retenue filters on the former,
 * and data draws on both. Changing the search or the deactivated switch through filtrer restarts
 * the walk.
 */
#include "ui/stocks/modele_fournisseurs.h"

#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "ui/commun/icones_achats.h"

#include <QFont>

namespace {

// The walk's columns, then the row's.
enum Parcours { nom, code, contact, email, commune, statut };
// Indexes valeurs, whereas Parcours indexes parcours: uuid and nom are both 0 but in different
// vectors.
enum Colonne { uuid };

// The columns must be listed in the order of the enums, which are used as positions: statut is 5,
// so it comes sixth.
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
    , _avatar(_avatarDe([](int taille, QColor couleur) {
        return icones_achats::dessin(icones_achats::Forme::camion, taille, couleur);
    }))
{
    // Started here and not from the base constructor, where a virtual call could not yet reach
    // this class's _retenue or its filter fields.
    _recommencer();
}

void ModeleFournisseurs::filtrer(const QString &recherche, bool desactives)
{
    const QString nettoyee = recherche.trimmed().toLower();
    // Compared after trimming and lowering, so going from "bois" to "Bois " does not restart the
    // walk.
    if (nettoyee == _recherche && desactives == _desactives)
        return;
    _recherche = nettoyee;
    _desactives = desactives;
    _recommencer();
}

bool ModeleFournisseurs::_retenue(const std::vector<ValeurSql> &parcours) const
{
    // Without the switch, only the exact active status passes; with it, every status does.
    if (!_desactives && _texte(parcours[statut]) != FournisseursModifications::actif)
        return false;
    if (_recherche.isEmpty())
        return true;
    // One matching column is enough. The column is lowered as the search was, otherwise capitals
    // in the stored text would never match.
    for (const int colonne : {nom, code, contact, email, commune}) {
        if (_texte(parcours[size_t(colonne)]).toLower().contains(_recherche))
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
        return _texte(fournisseur.parcours[nom]);
    case Qt::DecorationRole:
        return _avatar;
    case Qt::FontRole: {
        QFont police;
        police.setStrikeOut(_texte(fournisseur.parcours[statut]) == FournisseursModifications::desactive);
        return police;
    }
    case sousTitreRole: {
        QStringList parties;
        // Empty parts are skipped so no separator is left dangling: code "F1", no contact and town
        // "Lyon" give "F1  -  Lyon".
        for (const int colonne : {code, contact, commune}) {
            if (const QString partie = _texte(fournisseur.parcours[size_t(colonne)]); !partie.isEmpty())
                parties.append(partie);
        }
        return parties.join(QStringLiteral("  -  "));
    }
    case uuidRole:
        return _texte(fournisseur.valeurs[uuid]);
    case enAttenteRole:
        return _enAttente(_texte(fournisseur.valeurs[uuid]));
    default:
        return {};
    }
}
