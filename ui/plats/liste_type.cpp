/*
 * Lists the products of one type as rows that open their composition. The constructor gives the
 * base list a row builder and subscribes to the dishes service; the observed products are held in
 * _produits, and _lignes() makes rows from them with the currency and the pending uuids it
 * receives.
 */
#include "ui/plats/liste_type.h"

#include "domain/format_fr.h"
#include "resto/plats_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/plats/composition_page.h"
#include "ui/plats/icones_plats.h"
#include "ui/plats/plats_de.h"

#include <QLabel>

// The base class reads type before it is moved into _type, as bases are initialised before
// members; the body must therefore use _type. For "Plat" the empty text begins "Aucun plat." and
// then names the type « Plat ».
ListeType::ListeType(SessionController &session, QString type, QWidget *parent)
    : ListeOnglet(session, type == QStringLiteral("Menu") ? QStringLiteral("menus") : QStringLiteral("plats"),
                  QStringLiteral("Aucun %1. Créez un produit de type « %2 », puis composez-le.").arg(type.toLower(), type),
                  parent)
    , _type(std::move(type))
{
    lister([this](const Monnaie &monnaie, const QSet<QString> &enAttente) { return _lignes(monnaie, enAttente); });
    garder(platsDe(session).observer(_type, tenir(_produits)));
}

ListeType::~ListeType() = default;

std::vector<QWidget *> ListeType::_lignes(const Monnaie &monnaie, const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    for (const ProduitCompose &compose : _produits)
        lignes.push_back(_ligne(compose, monnaie, enAttente.contains(compose.produit.uuid())));
    return lignes;
}

QWidget *ListeType::_ligne(const ProduitCompose &compose, const Monnaie &monnaie, bool enAttente)
{
    const ProduitLocal &produit = compose.produit;
    const QString vente = QStringLiteral("vente ") + monnaie.formater(produit.prixVenteMineur());
    // The component count decides both the subtitle and, below, the icon's colour: at 0 the row
    // asks for a composition and leaves out the cost, which would mean nothing yet.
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
    // Lets a click on the arrow reach the row beneath it.
    fleche->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->ajouterFin(fleche);
    // Copied for the lambda, since compose belongs to _produits, whose content can change before
    // the click.
    const QString uuid = produit.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new CompositionPage(session(), uuid)); });
    return ligne;
}
