/*
 * Shows the company's promotions as a list and lets the user create, change, switch and delete
 * them as far as their rights go. The service's observer delivers the list, which is stored in
 * _promotions before a refresh has the row builder turn it into widgets. Actions on a row go to
 * the service and leave _promotions alone, so the rows follow the next delivery, not the click.
 * The labels of the promotion kinds and the access to the service also live here, for other
 * promotion code to share.
 */
#include "ui/promotions/promotions_page.h"

#include "domain/format_fr.h"
#include "gestion/droits.h"
#include "session/services_societe.h"
#include "socle/widgets/action_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/confirmer.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/promotions/promotion_form_page.h"
#include "promotions/promotions_service.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/commun/lignes_referentiels.h"
#include "data/requete_surveillee.h"
#include "session/session_controller.h"
#include "ui/commun/pastille_statut.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

// One end of a period. _periode deals with the case of two missing ends first, so at most one of
// the two calls gives the dots.
QString jourOuPoints(const std::optional<QString> &texte)
{
    return texte ? FormatFr::dateIso(texte) : QStringLiteral("...");
}

QString libelleType(const QString &type)
{
    for (const auto &[mot, libelle] : libellesTypesPromotion()) {
        if (mot == type)
            return libelle;
    }
    // A kind without a label shows its raw code, so a kind missing from the table still leaves
    // something to read.
    return type;
}

QString sousTitre(const PromotionLocale &promotion)
{
    // Two lines by their own break: the kind, then the period, followed by the number when the
    // promotion has one.
    QString texte = libelleType(promotion.typePromotion()) + QLatin1Char('\n') + PromotionsPage::_periode(promotion);
    if (promotion.numero())
        texte += QStringLiteral("  -  ") + *promotion.numero();
    return texte;
}

} // namespace

const std::vector<std::pair<QString, QString>> &libellesTypesPromotion()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    // The first text of a pair is compared as is with the promotion's stored kind; changing it
    // would make libelleType fall back to the raw code.
    static const std::vector<std::pair<QString, QString>> libelles = {
        {QStringLiteral("quantite_prix_fixe"), QStringLiteral("Quantité à prix fixe")},
        {QStringLiteral("lot_prix_fixe"), QStringLiteral("Lot à prix fixe")},
        {QStringLiteral("quantite_prix_special"), QStringLiteral("Prix spécial par quantité")},
        {QStringLiteral("produit_achete_offert"), QStringLiteral("Produit acheté, produit offert")},
        {QStringLiteral("achat_x_offert_y"), QStringLiteral("X achetés, Y offerts")},
        {QStringLiteral("montant_atteint_reduction"), QStringLiteral("Montant atteint : remise fixe")},
        {QStringLiteral("seuil_montant_reduction"), QStringLiteral("Seuil de montant : réduction")},
        {QStringLiteral("seuil_quantite_reduction"), QStringLiteral("Seuil de quantité : réduction")},
        {QStringLiteral("combinaison_articles"), QStringLiteral("Combinaison d'articles")},
    };
    return libelles;
}

PromotionsService &promotionsDe(SessionController &session)
{
    return servicesDe(session).promotions;
}

PromotionsPage::PromotionsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("promotions"), QStringLiteral("Promotions"),
                QStringLiteral("Aucune promotion. Les promotions actives s'appliquent automatiquement à la caisse."),
                parent)
    , _session(session)
    , _peutModifier(promotionsDe(session).mesDroits().contains(droits::promotions_edit))
    , _peutSupprimer(promotionsDe(session).mesDroits().contains(droits::promotions_delete))
{
    page()->placerSousTitre(new BandeauSynchro(session));
    // Without the right to create, the button is not built at all, rather than built and disabled.
    if (promotionsDe(session).mesDroits().contains(droits::promotions_create)) {
        BoutonFlottant *nouvelle =
            definirAjout(icones::Forme::ajout, QStringLiteral("Nouvelle"),
                         [this] { NavigationGlobale::empiler(new PromotionFormPage(_session)); },
                         QStringLiteral("nouvelle"));
        nouvelle->etendre(QStringLiteral("Nouvelle"));
    }
    // The builder reads _promotions when it is called, not when it is registered, so it can be set
    // up while the list is still empty.
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const PromotionLocale &promotion : _promotions)
            lignes.push_back(_ligne(promotion, enAttente.contains(promotion.uuid())));
        return lignes;
    });
    // Registered after the row builder, so that a list delivered at once finds it in place. The
    // new list is stored before the refresh, which would otherwise draw the old one.
    garder(promotionsDe(session).observer([this](const std::vector<PromotionLocale> &promotions) {
        _promotions = promotions;
        actualiser();
    }));
    montrerSansCharger();
}

PromotionsPage::~PromotionsPage() = default;

QString PromotionsPage::_periode(const PromotionLocale &promotion)
{
    // The permanent flag wins: dates still stored on such a promotion are not shown.
    if (promotion.estPermanente())
        return QStringLiteral("Permanente");
    if (!promotion.dateDebut() && !promotion.dateFin())
        return QStringLiteral("Sans limite de date");
    return QStringLiteral("Du ") + jourOuPoints(promotion.dateDebut()) + QStringLiteral(" au ")
        + jourOuPoints(promotion.dateFin());
}

QWidget *PromotionsPage::_ligne(const PromotionLocale &promotion, bool enAttente)
{
    // Copied because the click handlers outlive this call, while the promotion belongs to a list
    // that the next delivery replaces.
    const QString uuid = promotion.uuid();
    // Every status other than actif counts as off here, expired included; the switch below tells
    // expired apart.
    const bool actif = promotion.statut() == texteDe(PromotionLocaleStatut::actif);
    auto *ligne = new LigneCompte(icones::dessin(icones::Forme::etiquette, 24,
                                                 QColor(actif ? couleurs::vert : couleurs::gris)),
                                  promotion.titre(), sousTitre(promotion));
    ligne->setObjectName(QStringLiteral("ligne"));
    // Room for the two lines of the subtitle and one more; a longer text does not make the row
    // grow further.
    ligne->sousTitre()->setMaximumHeight(ligne->sousTitre()->fontMetrics().lineSpacing() * 3);
    if (enAttente)
        ligne->ajouterFin(pastilleAttente());
    if (_peutModifier) {
        auto *bascule = lignes_referentiels::interrupteur(actif, promotion.statut() != texteDe(PromotionLocaleStatut::expire));
        // The click asks for the opposite of the status the row was built with, not of what the
        // switch now displays. The switch is held by a QPointer because the change may redraw the
        // list and destroy it before executer returns.
        connect(bascule, &Interrupteur::clicked, this, [this, uuid, actif, bascule = QPointer(bascule)] {
            const bool fait = executer(this, _session, [&] { promotionsDe(_session).changerStatut(uuid, !actif); });
            // Refused, the list is not redrawn: the switch goes back by itself.
            if (!fait && bascule)
                bascule->setChecked(actif);
        });
        ligne->ajouterFin(bascule);
        // Opening the form goes with the same right as the switch; without it a click on the row
        // does nothing here and a plain badge tells the status.
        connect(ligne, &LigneCompte::clicked, this,
                [this, uuid] { NavigationGlobale::empiler(new PromotionFormPage(_session, uuid)); });
    } else {
        ligne->ajouterFin(new PastilleStatut(actif ? QStringLiteral("ac") : QStringLiteral("desc")));
    }
    if (_peutSupprimer) {
        auto *suppression = lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer,
                                                        QStringLiteral("Supprimer"));
        // The title is copied along with the uuid, since the question quotes it after this row's
        // promotion may have been replaced.
        connect(suppression, &QToolButton::clicked, this, [this, uuid, titre = promotion.titre()] {
            lancerAction(this, [this, uuid, titre] { return _supprimer(uuid, titre); });
        });
        ligne->ajouterFin(suppression);
    }
    return ligne;
}

// Both texts are taken by value: a coroutine keeps its own copies across a suspension, where a
// reference could be left pointing at a destroyed caller's text.
QCoro::Task<> PromotionsPage::_supprimer(QString uuid, QString titre)
{
    // Taken before the wait, because the page may be destroyed while the question is open; the
    // pointer then turns null.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer la promotion ?"),
                                             QStringLiteral("« ") + titre
                                                 + QStringLiteral(" » ne s'appliquera plus. Les ventes passées ne "
                                                                  "changent pas."),
                                             QStringLiteral("Supprimer"));
    // Nothing of the page may be used after the wait until this test has passed. A refusal and a
    // page no longer shown both end here, with nothing deleted.
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { promotionsDe(_session).supprimer(uuid); }, QStringLiteral("Promotion supprimée"));
}
