/*
 * Shows one reply in two sections: the reserve's products, then the withdrawal authorisations. The
 * loader fetches the reply and hands it to construire, which makes a row per product with
 * ligneReserve and leaves the second section to ListeAutorisations. That list gets the same reply
 * and the loader's reload function, so both sections come from one answer and are refreshed
 * together.
 */
#include "ui/notifications/reserve_gestion_page.h"

#include "session/reserve_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/ligne_compte.h"
#include "ui/notifications/liste_autorisations.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;
using namespace champs_reponse;

QLabel *titreSection(const QString &nom, const QString &texte)
{
    return texteSimple(nom, Role::titre, texte);
}

QWidget *ligneReserve(const Json &ligne)
{
    // The line under the product is the part not yet promised, and the bold figure at the end is
    // the whole reserve: with quantite_reservee at 10 and non_autorisee at 4, the row shows 4
    // below the name and 10 at its end.
    auto *rangee
        = new LigneCompte(icones::dessin(icones::Forme::cadenas, 22, QColor(couleurs::marine)), texte(ligne, "produit"),
                          traduction::tr(QStringLiteral("Non promis")) + QStringLiteral(" : ")
                              + quantite(nombre(ligne, "non_autorisee")));
    rangee->setObjectName(QStringLiteral("ligneReserve"));
    QLabel *total
        = texteSimple(QStringLiteral("quantiteReservee"), Role::texte, quantite(nombre(ligne, "quantite_reservee")));
    total->setStyleSheet(QStringLiteral("font-weight: 700;"));
    // The label lets mouse events through to the row beneath it, so it does not take presses meant
    // for the row.
    total->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->ajouterFin(total);
    return rangee;
}

QWidget *construire(SessionController &session, const Json &reponse, const ListeAutorisations::Recharger &recharger)
{
    auto *corps = new QWidget;
    auto *pile = new QVBoxLayout(corps);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(6);
    pile->addWidget(titreSection(QStringLiteral("dansLeCoffre"), traduction::tr(QStringLiteral("Dans le coffre"))));
    const Json &reserves = liste(reponse, "reserves");
    if (reserves.empty())
        pile->addWidget(texteSimple(QStringLiteral("reserveVide"), Role::secondaire,
                                    traduction::tr(QStringLiteral("Aucun produit en réserve."))));
    // Entries that are not objects are skipped, since ligneReserve reads its fields by name.
    for (const Json &ligne : reserves) {
        if (ligne.is_object())
            pile->addWidget(ligneReserve(ligne));
    }
    pile->addWidget(separateur());
    pile->addWidget(
        titreSection(QStringLiteral("titreAutorisations"), traduction::tr(QStringLiteral("Autorisations"))));
    pile->addWidget(new ListeAutorisations(session, reponse, recharger, {.gestion = true, .integree = true}));
    // The stretch takes the spare height, which keeps both sections at the top of a tall page.
    pile->addStretch();
    return corps;
}

} // namespace

ReserveGestionPage::ReserveGestionPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reserveGestionPage"));
    auto *page = new PageTitree(traduction::tr(QStringLiteral("Réserve de produits")));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    auto *chargeur = new ChargeurEnLigne(
        [&session] { return ReserveEnLigne(session).reserve(); },
        [&session](const Json &reponse, const ListeAutorisations::Recharger &recharger) {
            return construire(session, reponse, recharger);
        });
    page->ajouterAction(boutonActualiser(chargeur));
    page->contenu()->addWidget(chargeur);
}
