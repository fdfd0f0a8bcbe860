/*
 * Lists the server's stock transfers and leads to the detail page and the new transfer form.
 * _charger sets up a loader that fetches the list and calls _construire, which makes one clickable
 * row per transfer through _ligne. The list is refreshed in two ways: closing a detail page calls
 * the current loader's reload function, while saving a new transfer runs _charger again.
 */
#include "ui/transferts/transferts_page.h"

#include "session/session_controller.h"
#include "session/transferts_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/champs_reponse.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/fermeture_page.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/transferts/elements_transfert.h"
#include "ui/transferts/icones_transferts.h"
#include "ui/transferts/nouveau_transfert_page.h"
#include "ui/transferts/transfert_detail_page.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

// Sets the button up hidden before the first load, because _construire decides from the reply
// whether it is shown.
TransfertsPage::TransfertsPage(SessionController &session, QWidget *parent)
    : PageTitree(traduction::tr(QStringLiteral("Transferts de stock")), parent)
    , _session(session)
    , _bouton(new BoutonFlottant(icones::Forme::ajout, traduction::tr(QStringLiteral("Nouveau transfert")), this))
{
    setObjectName(QStringLiteral("transferts"));
    _bouton->setObjectName(QStringLiteral("nouveauTransfert"));
    _bouton->setIcon(icones_transferts::icone(icones_transferts::Forme::transfert, QColor(couleurs::surCouleur)));
    _bouton->etendre(traduction::tr(QStringLiteral("Nouveau transfert")));
    // Shown once the server said the user may manage transfers.
    _bouton->hide();
    connect(_bouton, &BoutonFlottant::clicked, this, &TransfertsPage::_nouveau);
    _charger();
}

void TransfertsPage::_charger()
{
    auto *chargeur = new ChargeurEnLigne(
        [&session = _session] { return TransfertsEnLigne(session).liste(); },
        [this](const Json &reponse, const std::function<void()> &recharger) { return _construire(reponse, recharger); });
    placerChargeur(*this, chargeur);
}

QWidget *TransfertsPage::_construire(const Json &reponse, const std::function<void()> &recharger)
{
    // Set before the early return below: a user who may manage transfers needs the button even
    // when the list is empty. Each reload applies the right anew.
    _bouton->setVisible(reponse.value("peut_gerer", Json(false)) == true);
    const auto liste = reponse.find("transferts");
    // A missing key or a value that is not an array gets the same empty screen as a list with no
    // transfers.
    if (liste == reponse.end() || !liste->is_array() || liste->empty())
        return ecranVide(traduction::tr(QStringLiteral("Aucun transfert.")));
    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    for (const Json &transfert : *liste)
        if (transfert.is_object())
            colonne->addWidget(_ligne(transfert, recharger));
    colonne->addStretch(1);
    return corps;
}

QWidget *TransfertsPage::_ligne(const Json &transfert, const std::function<void()> &recharger)
{
    auto *ligne = new LigneCompte(icones_transferts::dessin(icones_transferts::Forme::transfert, 24,
                                                            QColor(couleurs::marine)),
                                  champs_reponse::texte(transfert, "numero") + QStringLiteral(" · ") + trajet(transfert),
                                  dateCourte(champs_reponse::texte(transfert, "date")));
    ligne->setObjectName(QStringLiteral("transfert"));
    ligne->ajouterFin(pastilleStatut(transfert));
    // The uuid and the reload function are copied, as the references passed to this method need
    // not last until the click.
    connect(ligne, &LigneCompte::clicked, this, [this, uuid = champs_reponse::texte(transfert, "uuid"), recharger] {
        auto *detail = new TransfertDetailPage(_session, uuid);
        NavigationGlobale::empiler(detail);
        // Waits for the detail page to close, then reloads, since an action there may have changed
        // the status shown in this row.
        lancerAction(this, [this, page = QPointer<QWidget>(detail), recharger]() -> QCoro::Task<> {
            const QPointer<QWidget> moi(this);
            co_await fermeture(page);
            // The list itself may have gone during the wait, and reloading is then skipped.
            if (estAffichee(moi))
                recharger();
        });
    });
    return ligne;
}

// Opens an empty form. The list reloads on the saved signal, so leaving the form without saving
// costs no request.
void TransfertsPage::_nouveau()
{
    auto *page = new NouveauTransfertPage(_session);
    // A fresh frame: the list starts again from the progress indicator.
    connect(page, &NouveauTransfertPage::transfertEnregistre, this, &TransfertsPage::_charger);
    NavigationGlobale::empiler(page);
}
