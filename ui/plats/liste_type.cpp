#include "ui/plats/liste_type.h"

#include "domain/format_fr.h"
#include "data/requete_surveillee.h"
#include "resto/plats_service.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/ecran_vide.h"
#include "src/widgets/icones.h"
#include "src/widgets/navigation_globale.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/plats/composition_page.h"
#include "ui/plats/icones_plats.h"
#include "ui/plats/plats_de.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/commun/avec_monnaie.h"

#include <QLabel>
#include <QVBoxLayout>

ListeType::ListeType(SessionController &session, QString type, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _type(std::move(type))
{
    setObjectName(_type == QStringLiteral("Menu") ? QStringLiteral("menus") : QStringLiteral("plats"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new AvecMonnaie(session, [this](const Monnaie &monnaie) {
        _liste = new AvecAttente(_session, [this, monnaie](const QSet<QString> &enAttente) {
            return _construire(monnaie, enAttente);
        });
        return _liste;
    }));
    disposition->addStretch(1);
    _surveillance = platsDe(session).observer(_type, [this](const std::vector<ProduitCompose> &produits) {
        _produits = produits;
        _liste->reconstruire();
    });
}

ListeType::~ListeType() = default;

QWidget *ListeType::_construire(const Monnaie &monnaie, const QSet<QString> &enAttente)
{
    if (_produits.empty())
        return ecranVide(QStringLiteral("Aucun %1. Créez un produit de type « %2 », puis composez-le.")
                             .arg(_type.toLower(), _type));
    std::vector<QWidget *> lignes;
    for (const ProduitCompose &compose : _produits)
        lignes.push_back(_ligne(compose, monnaie, enAttente.contains(compose.produit.uuid())));
    return lignes_referentiels::liste(lignes);
}

QWidget *ListeType::_ligne(const ProduitCompose &compose, const Monnaie &monnaie, bool enAttente)
{
    const ProduitLocal &produit = compose.produit;
    const QString vente = QStringLiteral("vente ") + monnaie.formater(produit.prixVenteMineur());
    const QString sousTitre = compose.composants > 0
                                  ? FormatFr::nombre(compose.composants, QStringLiteral("composant"))
                                        + QStringLiteral("  -  coût ") + monnaie.formater(produit.prixAchatMineur())
                                        + QStringLiteral("  -  ") + vente
                                  : QStringLiteral("À composer  -  ") + vente;
    const auto forme = _type == QStringLiteral("Menu") ? icones_plats::Forme::menu : icones_plats::Forme::plat;
    auto *ligne = new LigneCompte(
        icones_plats::dessin(forme, 28, QColor(compose.composants > 0 ? couleurs::vert : couleurs::gris)),
        produit.libelle(), sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->setProperty("uuid", produit.uuid());
    if (enAttente)
        ligne->ajouterFin(pastilleAttente());
    auto *fleche = new QLabel;
    fleche->setPixmap(icones::dessin(icones::Forme::fleche, 20, QColor(couleurs::gris)));
    fleche->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->ajouterFin(fleche);
    const QString uuid = produit.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new CompositionPage(_session, uuid)); });
    return ligne;
}
