#include "ui/clients/modele_clients.h"

#include "data/app_database.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/icones.h"

#include <QPainter>

namespace {

// The walk's columns, then the row's.
enum Parcours { nom, telephone };
enum Colonne { uuid, email };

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
    p.drawPixmap(marge, marge, icones::dessin(icones::Forme::personne, taille, QColor(couleurs::marine)));
    return pixmap;
}

QString texte(const ValeurSql &valeur)
{
    const auto *t = std::get_if<QString>(&valeur);
    return t ? *t : QString();
}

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
    , _avatar(avatar())
{
    _recommencer();
}

void ModeleClients::filtrer(const QString &recherche)
{
    const QString nettoyee = recherche.trimmed().toLower();
    if (nettoyee == _recherche)
        return;
    _recherche = nettoyee;
    _recommencer();
}

bool ModeleClients::_retenue(const std::vector<ValeurSql> &parcours) const
{
    return _recherche.isEmpty() || texte(parcours[nom]).toLower().contains(_recherche)
        || texte(parcours[telephone]).contains(_recherche);
}

QVariant ModeleClients::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Ligne &client = _ligne(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return texte(client.parcours[nom]);
    case Qt::DecorationRole:
        return _avatar;
    case sousTitreRole: {
        QStringList parties;
        for (const QString &partie : {texte(client.parcours[telephone]), texte(client.valeurs[email])}) {
            if (!partie.isEmpty())
                parties.append(partie);
        }
        return parties.join(QStringLiteral("  -  "));
    }
    case uuidRole:
        return texte(client.valeurs[uuid]);
    case enAttenteRole:
        return _enAttente(texte(client.valeurs[uuid]));
    default:
        return {};
    }
}
