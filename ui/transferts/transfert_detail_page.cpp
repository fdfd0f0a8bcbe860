/*
 * Shows one transfer fetched from the server and runs the actions its status allows. A loader
 * fetches the reply and has _construire turn it into widgets; the buttons start _agir, directly or
 * through _annuler, which asks for a reason first. A successful action calls the loader's reload
 * function, so the status and the buttons come from a new reply and are not altered in place. Both
 * coroutines check after each wait that the page is still displayed before they use it.
 */
#include "ui/transferts/transfert_detail_page.h"

#include "session/session_controller.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "sync/statuts_en_ligne.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/dialogue_texte.h"
#include "ui/commun/fonctions_en_ligne.h"
#include "ui/transferts/icones_transferts.h"
#include "ui/transferts/elements_transfert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// A key that is missing or does not hold a number counts as 0.
QString nombreDe(const Json &ligne, const char *cle)
{
    const auto valeur = ligne.find(cle);
    return quantite(valeur != ligne.end() && valeur->is_number() ? valeur->get<double>() : 0.0);
}

// Shows the quantity sent, followed by the quantity received once there is one: 10 sent and 8
// received give "10 → 8". An absent or null received quantity leaves "10" alone, while a received
// 0 is shown as "10 → 0".
QString quantiteLigne(const Json &ligne)
{
    const auto recue = ligne.find("recue");
    const QString envoyee = nombreDe(ligne, "quantite");
    if (recue == ligne.end() || recue->is_null())
        return envoyee;
    return envoyee + QStringLiteral(" → ") + nombreDe(ligne, "recue");
}

QWidget *rangeeLigne(const Json &ligne)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("ligne"));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 4, 0, 4);
    // The stretch gives the product name the spare width and keeps the quantity at the right edge.
    disposition->addWidget(texteSimple(QStringLiteral("produit"), Role::texte, champs_reponse::texte(ligne, "produit")), 1);
    QLabel *nombre = texteSimple(QStringLiteral("quantite"), Role::texte, quantiteLigne(ligne));
    // The theme's style sheet sets the weight of its roles: the label's own wins.
    nombre->setStyleSheet(QStringLiteral("QLabel { font-weight: 700; }"));
    disposition->addWidget(nombre);
    return rangee;
}

QPushButton *boutonAction(const char *nom, const QString &texte, const QIcon &icone, Role role)
{
    QPushButton *bouton = boutonRole(QString::fromUtf8(nom), texte, role);
    bouton->setIcon(icone);
    return bouton;
}

} // namespace

// Hands the loader two functions: one to fetch the transfer, one to build the page from the reply.
// The first holds its own copy of the uuid and does not depend on the page.
TransfertDetailPage::TransfertDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageTitree(traduction::tr(QStringLiteral("Transfert")), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("transfertDetail"));
    auto *chargeur = new ChargeurEnLigne(
        // The uuid came from the server's list: it enters the address only as a uuid.
        [&session, uuid = _uuid] { return TransfertsEnLigne(session).detail(uuid); },
        [this](const Json &reponse, const std::function<void()> &recharger) { return _construire(reponse, recharger); });
    placerChargeur(*this, chargeur);
}

// Builds the whole body anew for each reply. The reload function arrives by reference, so the
// button handlers, which run long after this call, keep copies of it.
QWidget *TransfertDetailPage::_construire(const Json &reponse, const std::function<void()> &recharger)
{
    // A reply without a transfer is read as an empty object, which has no lines and no status that
    // opens an action.
    const Json transfert = reponse.value("transfert", Json::object());
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);

    auto *entete = new QHBoxLayout;
    entete->addWidget(texteSimple(QStringLiteral("numero"), Role::titre, champs_reponse::texte(transfert, "numero")), 1);
    entete->addWidget(pastilleStatut(transfert));
    colonne->addLayout(entete);
    QLabel *trajetVue = texteSimple(QStringLiteral("trajet"), Role::texte, trajet(transfert));
    trajetVue->setStyleSheet(QStringLiteral("QLabel { font-weight: 600; }"));
    colonne->addWidget(trajetVue);
    if (const QString motif = champs_reponse::texte(transfert, "motif"); !motif.isEmpty())
        colonne->addWidget(texteSimple(QStringLiteral("motif"), Role::secondaire, motif));
    colonne->addWidget(separateur());
    for (const Json &ligne : transfert.value("lignes", Json::array()))
        if (ligne.is_object())
            colonne->addWidget(rangeeLigne(ligne));

    // Only a JSON true opens the actions: a missing key defaults to false, and a number or a
    // string does not compare equal to true.
    if (reponse.value("peut_gerer", Json(false)) == true) {
        const QString statut = champs_reponse::texte(transfert, "statut");
        const bool brouillon = statut == statuts_en_ligne::transfertBrouillon;
        const bool envoye = statut == statuts_en_ligne::transfertEnvoye;
        // A draft can be sent and a sent transfer received; both can be cancelled. With any other
        // status the page is read-only.
        if (brouillon || envoye) {
            QPushButton *principal =
                brouillon ? boutonAction("envoyer", traduction::tr(QStringLiteral("Effectuer le transfert")),
                                         icones_transferts::icone(icones_transferts::Forme::envoyer, QColor(couleurs::surCouleur)),
                                         Role::primaire)
                          : boutonAction("recevoir", traduction::tr(QStringLiteral("Confirmer la réception")),
                                         icones_transferts::icone(icones_transferts::Forme::reception, QColor(couleurs::surCouleur)),
                                         Role::primaire);
            const TransfertsEnLigne::Action action =
                brouillon ? TransfertsEnLigne::Action::envoyer : TransfertsEnLigne::Action::recevoir;
            connect(principal, &QPushButton::clicked, this, [this, action, recharger] {
                lancerAction(this, [this, action, recharger] { return _agir(action, std::nullopt, recharger); });
            });
            QPushButton *annuler = boutonAction("annuler", traduction::tr(QStringLiteral("Annuler")),
                                                icones::icone(icones::Forme::annulee, QColor(couleurs::marine)),
                                                Role::contour);
            connect(annuler, &QPushButton::clicked, this, [this, recharger] {
                lancerAction(this, [this, recharger] { return _annuler(recharger); });
            });
            colonne->addWidget(principal);
            colonne->addWidget(annuler);
        }
    }
    colonne->addStretch(1);
    return corps;
}

// Asks for the reason, then leaves the rest to _agir. Giving up the dialog sends nothing. The
// reload function is taken by value, as the coroutine may outlive the caller's copy.
QCoro::Task<> TransfertDetailPage::_annuler(std::function<void()> recharger)
{
    const QPointer<QWidget> moi(this);
    const QString titre = traduction::tr(QStringLiteral("Motif de l'annulation"));
    const std::optional<QString> motif = co_await demanderTexte(this, titre, true);
    if (!motif || !estAffichee(moi))
        co_return;
    // The body is an object with a single key, such as {"motif": "Erreur"}.
    const std::optional<Json> corps = Json{{"motif", motif->toStdString()}};
    co_await _agir(TransfertsEnLigne::Action::annuler, corps, std::move(recharger));
}

// Common path of the three actions: send, report, reload. Sending and receiving pass no body;
// cancelling passes its reason.
QCoro::Task<> TransfertDetailPage::_agir(TransfertsEnLigne::Action action, std::optional<Json> corps,
                                         std::function<void()> recharger)
{
    const QPointer<QWidget> moi(this);
    std::optional<Json> reponse;
    // The inner coroutine may capture locals by reference because this one stays suspended, with
    // its locals alive, until it ends. A failure is returned, not thrown, so the page is checked
    // first on either outcome.
    const std::exception_ptr echec = co_await echecDeTache([&]() -> QCoro::Task<> {
        const EnvoiEnLigne envoi = TransfertsEnLigne(_session).action(_uuid, action);
        reponse = co_await envoi.envoyer(corps);
    });
    if (!estAffichee(moi))
        co_return;
    if (echec) {
        infoEnLigne(this, messageEnLigne(echec), true);
        co_return;
    }
    // The reply is set whenever no failure was returned, so it can be read here but not before the
    // test above.
    infoEnLigne(this, messageAction(*reponse, traduction::tr(QStringLiteral("Transfert mis à jour."))));
    recharger();
}
