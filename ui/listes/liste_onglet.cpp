#include "ui/listes/liste_onglet.h"

#include "data/requete_surveillee.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/remplacement.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/commun/lignes_referentiels.h"

#include <QVBoxLayout>

ListeOnglet::ListeOnglet(SessionController &session, const QString &nom, QString texteVide, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _texteVide(std::move(texteVide))
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(nom);
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->addStretch(1);
}

ListeOnglet::~ListeOnglet() = default;

void ListeOnglet::ajouterAuDessus(QWidget *element)
{
    // The list, then the stretch, stay last.
    _disposition->insertWidget(_disposition->count() - (_contenu ? 2 : 1), element);
}

void ListeOnglet::lister(Lignes lignes)
{
    _placer(_attente = new AvecAttente(_session, [this, lignes = std::move(lignes)](const QSet<QString> &enAttente) {
        return _construire(lignes(enAttente));
    }));
}

void ListeOnglet::lister(LignesEnMonnaie lignes)
{
    _placer(_attente = new AvecAttente(_session, [this, lignes = std::move(lignes)](const QSet<QString> &enAttente) {
        return new AvecMonnaie(_session, [this, lignes, enAttente](const Monnaie &monnaie) {
            return _construire(lignes(monnaie, enAttente));
        });
    }));
}

void ListeOnglet::listerSansAttente(std::function<std::vector<QWidget *>()> lignes)
{
    _sansAttente = std::move(lignes);
    _placer(_construire(_sansAttente()));
}

void ListeOnglet::actualiser()
{
    if (_attente)
        _attente->reconstruire();
    else if (_sansAttente)
        remplacer(_disposition, _contenu, _construire(_sansAttente()));
}

void ListeOnglet::garder(std::unique_ptr<RequeteSurveillee> surveillance)
{
    _surveillances.push_back(std::move(surveillance));
}

void ListeOnglet::_placer(QWidget *contenu)
{
    _contenu = contenu;
    _disposition->insertWidget(_disposition->count() - 1, _contenu);
}

QWidget *ListeOnglet::_construire(const std::vector<QWidget *> &lignes) const
{
    if (lignes.empty())
        return ecranVide(_texteVide);
    return lignes_referentiels::liste(lignes);
}
