/*
 * Stacks optional widgets, one rebuilt list and a stretch in a vertical layout. A change of
 * pending records, currency or rows leads to _construire, which asks the stored function for fresh
 * lines.
 */
#include "ui/biens/liste_biens.h"

#include "data/requete_surveillee.h"
#include "src/widgets/ecran_vide.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/commun/avec_monnaie.h"

#include <QVBoxLayout>

ListeBiens::ListeBiens(SessionController &session, const QString &nom, QString texteVide, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _texteVide(std::move(texteVide))
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(nom);
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->addStretch(1);
}

// Defined here because the header only forward-declares RequeteSurveillee, whose full type
// unique_ptr needs to delete it.
ListeBiens::~ListeBiens() = default;

void ListeBiens::ajouterAuDessus(QWidget *element)
{
    // The list, then the stretch, stay last.
    _disposition->insertWidget(_disposition->count() - (_liste ? 2 : 1), element);
}

// _lignes is stored first, as building the list may call it at once. A second call would add
// another list above the stretch, not replace the first.
void ListeBiens::lister(Lignes lignes)
{
    _lignes = std::move(lignes);
    _liste = new AvecAttente(_session, [this](const QSet<QString> &enAttente) {
        return new AvecMonnaie(_session, [this, enAttente](const Monnaie &monnaie) {
            return _construire(monnaie, enAttente);
        });
    });
    _disposition->insertWidget(_disposition->count() - 1, _liste);
}

void ListeBiens::actualiser()
{
    // Rows may arrive before lister has run, when there is nothing to rebuild yet.
    if (_liste)
        _liste->reconstruire();
}

void ListeBiens::garder(std::unique_ptr<RequeteSurveillee> surveillance)
{
    _surveillances.push_back(std::move(surveillance));
}

QWidget *ListeBiens::_construire(const Monnaie &monnaie, const QSet<QString> &enAttente)
{
    const std::vector<QWidget *> lignes = _lignes(monnaie, enAttente);
    if (lignes.empty())
        return ecranVide(_texteVide);
    return lignes_referentiels::liste(lignes);
}
