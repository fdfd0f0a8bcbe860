/*
 * Assembles a page around one AvecAttente, which calls _construire with the waiting set to get the
 * body. That body is either a frame around a lasting view, the lines made by the page's factory,
 * or the empty text. The list must be chosen before construireCorps runs, because the layout
 * depends on whether there is a view. Model signals trigger a rebuild only when the list turns
 * empty or stops being so.
 */
#include "ui/listes/page_liste.h"

#include "data/requete_surveillee.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/avec_attente.h"
#include "ui/listes/delegue_ligne.h"
#include "ui/listes/modele_liste_paginee.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/commun/lignes_referentiels.h"

#include <QListView>
#include <QVBoxLayout>

PageListe::PageListe(SessionController &session, const QString &nom, const QString &titre, const QString &texteVide,
                     QWidget *parent)
    : PageChargee(titre, parent)
    , _session(session)
    , _texteVide(texteVide)
{
    setObjectName(nom);
}

PageListe::~PageListe() = default;

BoutonFlottant *PageListe::definirAjout(icones::Forme forme, const QString &infobulle, std::function<void()> ouvrir,
                                        const QString &nom)
{
    auto *ajout = new BoutonFlottant(forme, infobulle, this);
    ajout->setObjectName(nom);
    connect(ajout, &QToolButton::clicked, this, [ouvrir = std::move(ouvrir)] { ouvrir(); });
    return ajout;
}

void PageListe::ajouterAuDessus(QWidget *element)
{
    // The body, the waiting view until the list is shown, stays last.
    QVBoxLayout *contenu = page()->contenu();
    contenu->insertWidget(contenu->count() - 1, element);
}

void PageListe::listerVue(ModeleListePaginee *modele, std::function<void(const QModelIndex &)> ouvrir)
{
    _modele = modele;
    // Held by the page and hidden until _construire places it in a frame.
    _vue = new QListView(this);
    _vue->hide();
    DelegueLigne::equiper(_vue, modele);
    connect(_vue, &QListView::clicked, this, [ouvrir = std::move(ouvrir)](const QModelIndex &index) { ouvrir(index); });
    // Without a model the view is still made, but _estVide then stays true and the empty text is
    // shown.
    if (modele) {
        // Rows come and go one by one: only the empty text needs a rebuild.
        connect(modele, &QAbstractItemModel::rowsInserted, this, [this] { _suivreVide(); });
        connect(modele, &QAbstractItemModel::rowsRemoved, this, [this] { _suivreVide(); });
        connect(modele, &QAbstractItemModel::modelReset, this, [this] { _suivreVide(); });
    }
}

void PageListe::listerLignes(Lignes lignes)
{
    _fabrique = std::move(lignes);
}

void PageListe::actualiser()
{
    // Before the body exists there is nothing to rebuild: its first build will call the factory
    // with the rows of that moment.
    if (_liste)
        _liste->reconstruire();
}

void PageListe::garder(std::unique_ptr<RequeteSurveillee> surveillance)
{
    _surveillances.push_back(std::move(surveillance));
}

QCoro::Task<> PageListe::charger()
{
    // The page has no data to wait for: the rows come from the model or the factory.
    co_return;
}

QWidget *PageListe::construireCorps()
{
    _liste = new AvecAttente(_session, [this](const QSet<QString> &enAttente) { return _construire(enAttente); });
    if (_vue) {
        // The view fills the height left, and scrolls on its own.
        page()->contenu()->setAlignment(Qt::Alignment());
        _liste->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
    return _liste;
}

QWidget *PageListe::_construire(const QSet<QString> &enAttente)
{
    if (_vue) {
        if (_modele)
            _modele->definirEnAttente(enAttente);
        _vide = _estVide();
        if (_vide) {
            // Takes the view out of the frame of the former build: a Qt widget deletes its
            // children with itself, and the view must outlast the frame.
            _vue->setParent(this);
            _vue->hide();
            return ecranVide(_texteVide);
        }
        auto *cadre = new QWidget;
        auto *disposition = new QVBoxLayout(cadre);
        disposition->setContentsMargins(0, 0, 0, 0);
        // Adding the view to the layout moves it from its former parent to the new frame, which
        // leaves it hidden: hence the show().
        disposition->addWidget(_vue);
        _vue->show();
        return cadre;
    }
    const std::vector<QWidget *> lignes = _fabrique ? _fabrique(enAttente) : std::vector<QWidget *>();
    _vide = lignes.empty();
    if (_vide)
        return ecranVide(_texteVide);
    return lignes_referentiels::liste(lignes);
}

bool PageListe::_estVide() const
{
    return !_modele || _modele->rowCount() == 0;
}

void PageListe::_suivreVide()
{
    // Going from 0 rows to 1 rebuilds, from 1 to 2 does not; _construire then brings _vide up to
    // date.
    if (_liste && _vide != _estVide())
        _liste->reconstruire();
}
