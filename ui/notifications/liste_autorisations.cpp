/*
 * Turns a reply into a column of authorisation cards and sends the requests their buttons start. A
 * card's status and the mode decide which buttons it gets; a click runs _retirer or _ajouter,
 * which prepares the request, asks the user for the values and passes both to _envoyer. On success
 * _envoyer calls the caller's reload function, since the cards are never updated in place. Each
 * coroutine checks after every wait that the list is still displayed before using it.
 */
#include "ui/notifications/liste_autorisations.h"

#include "session/reserve_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/texte_simple.h"
#include "sync/statuts_en_ligne.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/commun/dialogue_quantite.h"
#include "ui/commun/dialogue_texte.h"
#include "ui/commun/fonctions_en_ligne.h"
#include "ui/notifications/icones_notifications.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;
using namespace champs_reponse;

// Absent and null are treated alike.
bool nonNul(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && !valeur->is_null();
}

// The button is created without a parent; it gets one when the card's layout takes it in.
QPushButton *bouton(const QString &nom, const QIcon &icone, const QString &libelle, Role role)
{
    auto *bouton = new QPushButton(icone, libelle);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    donnerRole(bouton, role);
    return bouton;
}

} // namespace

ListeAutorisations::ListeAutorisations(SessionController &session, const Json &reponse, Recharger recharger, Mode mode,
                                       QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _recharger(std::move(recharger))
    , _mode(mode)
{
    setObjectName(QStringLiteral("listeAutorisations"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    const Json &autorisations = liste(reponse, "autorisations");
    if (autorisations.empty()) {
        disposition->addWidget(ecranVide(traduction::tr(QStringLiteral("Aucune autorisation."))));
        return;
    }
    // The flag belongs to the whole reply, so it applies to every card alike.
    const bool horsLigne = vrai(reponse, "_hors_ligne");
    disposition->setSpacing(10);
    for (const Json &autorisation : autorisations) {
        // An element that is not an object is skipped, as it has no members to show.
        if (autorisation.is_object())
            disposition->addWidget(_carte(autorisation, horsLigne));
    }
    // Alone on its page, the list keeps its cards at the top.
    if (!_mode.integree)
        disposition->addStretch();
}

// Builds one card from the reply's fields. An active authorisation can be withdrawn from; in
// management mode an active or used-up one can also be raised. Any other status gives a card
// without buttons. The card has no parent until the constructor adds it to the layout.
QWidget *ListeAutorisations::_carte(const Json &autorisation, bool horsLigne)
{
    const QString uuid = texte(autorisation, "uuid");
    const QString statut = texte(autorisation, "statut");
    const bool active = statut == statuts_en_ligne::autorisationActive;
    const bool epuisee = statut == statuts_en_ligne::autorisationEpuisee;

    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("autorisation"));
    donnerRole(carte, Role::carte);
    auto *colonne = new QVBoxLayout(carte);
    colonne->setSpacing(6);

    auto *entete = new QHBoxLayout;
    QLabel *produit = texteSimple(QStringLiteral("produit"), Role::texte, texte(autorisation, "produit"));
    produit->setStyleSheet(QStringLiteral("font-weight: 700;"));
    entete->addWidget(produit, 1);
    auto *pastille = new Pastille(texte(autorisation, "statut_libelle"), couleurStatut(statut), allureEnLigne);
    pastille->setObjectName(QStringLiteral("pastille"));
    entete->addWidget(pastille, 0, Qt::AlignTop);
    colonne->addLayout(entete);

    if (_mode.gestion)
        colonne->addWidget(texteSimple(QStringLiteral("beneficiaire"), Role::texte,
                                       traduction::tr(QStringLiteral("Bénéficiaire")) + QStringLiteral(" : ")
                                           + texte(autorisation, "beneficiaire")));
    const QString point = QStringLiteral(" · ");
    colonne->addWidget(texteSimple(
        QStringLiteral("quantites"), Role::texte,
        traduction::tr(QStringLiteral("Autorisé")) + QLatin1Char(' ')
            + quantite(nombre(autorisation, "quantite_autorisee")) + point + traduction::tr(QStringLiteral("utilisé"))
            + QLatin1Char(' ') + quantite(nombre(autorisation, "quantite_utilisee")) + point
            + traduction::tr(QStringLiteral("reste")) + QLatin1Char(' ') + quantite(nombre(autorisation, "restant"))));
    // One date is enough for the line to appear.
    if (nonNul(autorisation, "date_debut") || nonNul(autorisation, "date_fin"))
        colonne->addWidget(texteSimple(QStringLiteral("periode"), Role::secondaire,
                                       dateCourte(texte(autorisation, "date_debut")) + QStringLiteral(" → ")
                                           + dateCourte(texte(autorisation, "date_fin"))));
    const QString motif = texte(autorisation, "motif");
    if (!motif.isEmpty())
        colonne->addWidget(texteSimple(QStringLiteral("motif"), Role::secondaire, motif));
    // Shown only outside management mode, since a manager has the raise button on the same card
    // instead.
    if (!_mode.gestion && epuisee)
        colonne->addWidget(
            texteSimple(QStringLiteral("epuisee"), Role::erreur,
                        traduction::tr(QStringLiteral(
                            "Quantité autorisée épuisée : demandez une nouvelle autorisation au responsable."))));

    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(8);
    // Collected first, so that the offline rule and the note below apply to whichever buttons this
    // card has.
    std::vector<QPushButton *> actions;
    if (active) {
        QPushButton *retirer = bouton(QStringLiteral("retirer-") + uuid,
                                      icones_notifications::icone(icones_notifications::Forme::sortie, QColor(couleurs::surCouleur)),
                                      traduction::tr(QStringLiteral("Retirer")), Role::primaire);
        // The JSON is captured by copy: autorisation refers into the constructor's reply, which
        // the list does not keep and which may be gone by the time of the click.
        connect(retirer, &QPushButton::clicked, this,
                [this, autorisation] { lancerAction(this, [this, autorisation] { return _retirer(autorisation); }); });
        actions.push_back(retirer);
    }
    if (_mode.gestion && (active || epuisee)) {
        QPushButton *ajouter
            = bouton(QStringLiteral("ajouter-") + uuid, icones::icone(icones::Forme::ajout, QColor(couleurs::marine)),
                     traduction::tr(QStringLiteral("Ajouter de la quantité")), Role::contour);
        connect(ajouter, &QPushButton::clicked, this,
                [this, autorisation] { lancerAction(this, [this, autorisation] { return _ajouter(autorisation); }); });
        actions.push_back(ajouter);
    }
    for (QPushButton *action : actions) {
        action->setEnabled(!horsLigne);
        boutons->addWidget(action);
    }
    boutons->addStretch();
    colonne->addLayout(boutons);
    // A card without buttons needs no explanation, so it gets no note.
    if (horsLigne && !actions.empty()) {
        QLabel *note
            = texteSimple(QStringLiteral("connexion-requise-") + uuid, Role::petit,
                          traduction::tr(QStringLiteral("Connexion requise pour retirer ou ajouter de la quantité : le "
                                                        "serveur vérifie le reste autorisé (aucun double retrait "
                                                        "possible).")));
        note->setStyleSheet(QStringLiteral("color: %1;").arg(texteCss(couleurs::texteAvertissement)));
        colonne->addWidget(note);
    }
    return carte;
}

// Asks for a quantity, then an optional reason, and sends the withdrawal. The parameter is taken
// by value so that the coroutine owns its data while the dialogs are open, even if the card and
// its button are deleted.
QCoro::Task<> ListeAutorisations::_retirer(Json autorisation)
{
    // Turns null if the list is destroyed during a wait; this itself would then dangle.
    const QPointer<QWidget> moi(this);
    // Its uuid comes from the server.
    std::optional<EnvoiEnLigne> envoi;
    // The request is prepared before the first dialog, so a failure here ends the action before
    // the user has entered anything.
    if (!reussir(this, [&] { envoi = ReserveEnLigne(_session).retrait(texte(autorisation, "uuid")); }))
        co_return;
    const std::optional<double> retrait = co_await demanderQuantite(
        this, traduction::tr(QStringLiteral("Quantité à retirer")), nombre(autorisation, "restant"));
    // No value means the dialog gave no quantity. The second test matters because the list may
    // have been replaced or left while the dialog was open.
    if (!retrait || !estAffichee(moi))
        co_return;
    const std::optional<QString> motif
        = co_await demanderTexte(this, traduction::tr(QStringLiteral("Motif du retrait (facultatif)")), false);
    // A missing value and an empty text differ here: the first gives up the withdrawal, the second
    // goes on without a reason.
    if (!motif || !estAffichee(moi))
        co_return;
    // The nested braces make a JSON object, not an array: 2.5 gives {"quantite": 2.5}. The reason
    // is added only when there is one, so the member is left out rather than sent empty.
    Json corps = {{"quantite", *retrait}};
    if (!motif->isEmpty())
        corps["motif"] = motif->toStdString();
    const QString succes = traduction::tr(QStringLiteral("Retrait enregistré."));
    co_await _envoyer(*envoi, std::move(corps), succes);
}

// Follows the same path as _retirer with a single dialog. No quantity is passed to that dialog,
// whereas a withdrawal passes what remains.
QCoro::Task<> ListeAutorisations::_ajouter(Json autorisation)
{
    const QPointer<QWidget> moi(this);
    std::optional<EnvoiEnLigne> envoi;
    if (!reussir(this, [&] { envoi = ReserveEnLigne(_session).rallonge(texte(autorisation, "uuid")); }))
        co_return;
    const std::optional<double> ajout
        = co_await demanderQuantite(this, traduction::tr(QStringLiteral("Quantité à ajouter")), std::nullopt);
    if (!ajout || !estAffichee(moi))
        co_return;
    // The quantity is the amount to add, not the new total: entering 5 on an authorisation of 20
    // sends 5, with completer set to true.
    Json corps = {{"quantite", *ajout}, {"completer", true}};
    const QString succes = traduction::tr(QStringLiteral("Quantité autorisée augmentée."));
    co_await _envoyer(*envoi, std::move(corps), succes);
}

// Last step of both actions. The arguments are taken by value and live in the coroutine's frame,
// so the request and its body stay valid until the reply arrives.
QCoro::Task<> ListeAutorisations::_envoyer(EnvoiEnLigne envoi, Json corps, QString succes)
{
    const QPointer<QWidget> moi(this);
    // The reload rebuilds the list: nothing of it is touched after.
    const Recharger recharger = _recharger;
    // Held in a local because the inner task refers to it across its own wait.
    const std::optional<Json> corpsEnvoye = std::move(corps);
    const std::exception_ptr echec
        = co_await echecDeTache([&]() -> QCoro::Task<> { co_await envoi.envoyer(corpsEnvoye); });
    // Once the list is no longer displayed, the outcome is neither announced nor followed by a
    // reload, even if the request succeeded.
    if (!estAffichee(moi))
        co_return;
    // A failure leaves the cards as they are, with no reload, so the user can try again from the
    // same button.
    if (echec) {
        infoEnLigne(this, messageEnLigne(echec), true);
        co_return;
    }
    // The message comes first because it needs this widget, which the reload may destroy.
    infoEnLigne(this, succes);
    recharger();
}
