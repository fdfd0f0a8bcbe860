/*
 * Holds a list inside a tab, with optional elements above it, in one vertical layout. The layout
 * style comes first, through defiler or integrer, or neither to keep a stretch under the lines;
 * then one of the lister methods places the content. actualiser rebuilds that content by the way
 * it was made, and _construire turns the rows, or their absence, into the widget shown.
 */
#include "ui/listes/liste_onglet.h"

#include "data/requete_surveillee.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/remplacement.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/commun/lignes_referentiels.h"

#include <QLabel>
#include <QScrollArea>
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

// Inserts above the list whether or not it is already placed. With two elements, the list and the
// stretch, the count is 4, _avantEtirement gives 3, and the new element goes to 2, just before the
// list.
void ListeOnglet::ajouterAuDessus(QWidget *element)
{
    // The list, then the stretch, stay last.
    _disposition->insertWidget(_avantEtirement() - (_contenu ? 1 : 0), element);
}

void ListeOnglet::defiler()
{
    _tenir(Tenue::defilante);
}

void ListeOnglet::integrer(const QString &nomVide)
{
    _nomVide = nomVide;
    _tenir(Tenue::integree);
}

// Leaves the default style by removing the stretch, which is the last item because everything else
// is inserted before it. takeAt hands over the item, so it must be deleted here. A second call
// would take out something other than the stretch, hence the assertion.
void ListeOnglet::_tenir(Tenue tenue)
{
    Q_ASSERT_X(!_contenu && _tenue == Tenue::sousLesLignes, "ListeOnglet", "the layout is chosen once, before the lines");
    _tenue = tenue;
    delete _disposition->takeAt(_disposition->count() - 1);
}

// Position just after the last real element: with a stretch and three items it is 2, without a
// stretch it is 3.
int ListeOnglet::_avantEtirement() const
{
    return _disposition->count() - (_tenue == Tenue::sousLesLignes ? 1 : 0);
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
        // The row builder and the waiting set are copied into the inner function, which can run
        // after the outer call and its reference parameter have ended.
        return new AvecMonnaie(_session, [this, lignes, enAttente](const Monnaie &monnaie) {
            return _construire(lignes(monnaie, enAttente));
        });
    }));
}

void ListeOnglet::listerSansAttente(std::function<std::vector<QWidget *>()> lignes)
{
    // Kept so that actualiser can ask for fresh rows later.
    _sansAttente = std::move(lignes);
    _placer(_construire(_sansAttente()));
}

// Does nothing until one of the lister methods has been called.
void ListeOnglet::actualiser()
{
    if (_attente)
        _attente->reconstruire();
    else if (_sansAttente)
        remplacer(_disposition, _contenu, _construire(_sansAttente()));
}

// Ties the life of a query to the tab's, so its callbacks can go on feeding the list.
void ListeOnglet::garder(std::unique_ptr<RequeteSurveillee> surveillance)
{
    _surveillances.push_back(std::move(surveillance));
}

void ListeOnglet::_placer(QWidget *contenu)
{
    _contenu = contenu;
    _disposition->insertWidget(_avantEtirement(), _contenu);
}

QWidget *ListeOnglet::_construire(const std::vector<QWidget *> &lignes) const
{
    // An integrated list shows its empty text as a plain grey label, under the object name given
    // to integrer; the other styles use the full empty screen.
    if (lignes.empty() && _tenue == Tenue::integree) {
        auto *vide = new QLabel(_texteVide);
        vide->setObjectName(_nomVide);
        vide->setStyleSheet(QStringLiteral("color: %1; margin: 12px;").arg(QColor(couleurs::gris).name()));
        return vide;
    }
    if (lignes.empty())
        return ecranVide(_texteVide);
    QWidget *liste = lignes_referentiels::liste(lignes);
    // Only the scrolling style wraps the rows in a scroll area; the others return them as they
    // are.
    if (_tenue != Tenue::defilante)
        return liste;
    auto *defilement = new QScrollArea;
    defilement->setWidget(liste);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    return defilement;
}
