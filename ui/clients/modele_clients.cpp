/*
 * Describes the local customer table to the paged list base, decides which rows a search keeps and
 * turns each row into what the view shows. A row comes in two parts: the name and phone, which the
 * filter sees, and the uuid and email, used only for display and opening. A new search calls
 * _recommencer, as the constructor does for the first read.
 */
#include "ui/clients/modele_clients.h"

#include "data/app_database.h"
#include "socle/widgets/icones.h"

namespace {

// The walk's columns, then the row's.
enum Parcours { nom, telephone };
enum Colonne { uuid, email };

// The column lists follow the order of Parcours and Colonne, whose values index them in _retenue
// and data: telephone is 1 in the first list, email is 1 in the second.
ModeleListePaginee::Description description(const ClientsLocauxTable &table)
{
    return {.table = table.nomSql(),
            .colonnesParcours = {table.nom().nomSql(), table.telephone().nomSql()},
            .colonnesLigne = {table.uuid().nomSql(), table.email().nomSql()},
            .index = {}};
}

} // namespace

ModeleClients::ModeleClients(AppDatabase &base, QObject *parent)
    : ModeleListePaginee(base, description(base.clientsLocaux()), parent)
    , _avatar(_avatarDe(
          [](int taille, QColor couleur) { return icones::dessin(icones::Forme::personne, taille, couleur); }))
{
    _recommencer();
}

void ModeleClients::filtrer(const QString &recherche)
{
    const QString nettoyee = recherche.trimmed().toLower();
    // Trimming and lower case come first, so going from "Du" to "du " restarts nothing.
    if (nettoyee == _recherche)
        return;
    _recherche = nettoyee;
    _recommencer();
}

bool ModeleClients::_retenue(const std::vector<ValeurSql> &parcours) const
{
    return _recherche.isEmpty() || _texte(parcours[nom]).toLower().contains(_recherche)
        || _texte(parcours[telephone]).contains(_recherche);
}

QVariant ModeleClients::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Ligne &client = _ligne(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return _texte(client.parcours[nom]);
    case Qt::DecorationRole:
        return _avatar;
    case sousTitreRole: {
        // Empty parts are left out before joining, so a customer with only an email shows it
        // without a separator.
        QStringList parties;
        for (const QString &partie : {_texte(client.parcours[telephone]), _texte(client.valeurs[email])}) {
            if (!partie.isEmpty())
                parties.append(partie);
        }
        return parties.join(QStringLiteral("  -  "));
    }
    case uuidRole:
        return _texte(client.valeurs[uuid]);
    case enAttenteRole:
        return _enAttente(_texte(client.valeurs[uuid]));
    default:
        return {};
    }
}
