/*
 * Shows the reward tiers as rows and carries out their creation, change and deletion. The
 * service's observer fills _paliers and asks _liste to rebuild, which runs _construire again with
 * the currency and the set of pending identifiers. Writes go through executer to the loyalty
 * service and never touch _paliers: the list changes when the observer delivers the tiers again.
 */
#include "ui/fidelite/paliers_fidelite.h"

#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "socle/widgets/action_page.h"
#include "ui/fidelite/affichage_palier.h"
#include "data/app_database.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/confirmer.h"
#include "ui/fidelite/dialogue_palier.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/fidelite/fidelite_de.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "ui/fidelite/icones_fidelite.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/lignes_referentiels.h"
#include "data/requete_surveillee.h"
#include "session/session_controller.h"
#include "ui/commun/avec_monnaie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The one reward type whose offered product is passed to the service.
constexpr QLatin1String typeProduit("produit_offert");

// The label, then the waiting badge right after it.
void marquerEnAttente(LigneCompte *ligne)
{
    auto *titre = new QWidget;
    titre->setObjectName(QStringLiteral("titreEnAttente"));
    auto *rangee = new QHBoxLayout(titre);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(6);
    // replaceWidget hands back the layout item it took out, which the caller must delete. The
    // title widget itself survives and moves into the new row, beside the badge.
    delete ligne->layout()->replaceWidget(ligne->titre(), titre);
    rangee->addWidget(ligne->titre());
    rangee->addWidget(pastilleAttente());
    rangee->addStretch(1);
}

// Reads the products whose status is ac; _form calls it at each opening, so the choice follows the
// local table.
std::vector<ProduitLocal> produitsActifs(AppDatabase &db)
{
    const auto &produits = db.produitsLocaux();
    return db.selectionner(produits, {.condition = produits.statut().egal(texteDe(ProduitLocalStatut::ac))});
}

} // namespace

PaliersFidelite::PaliersFidelite(SessionController &session, QSet<QString> droits, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _droits(std::move(droits))
{
    setObjectName(QStringLiteral("paliers"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    // Two nested builders: the outer one receives the currency, the inner one the pending
    // identifiers. _liste is assigned each time the outer one runs, so it points to the list built
    // last.
    disposition->addWidget(new AvecMonnaie(session, [this](const Monnaie &monnaie) {
        _liste = new AvecAttente(_session, [this, monnaie](const QSet<QString> &enAttente) {
            return _construire(monnaie, enAttente);
        });
        return _liste;
    }));
    disposition->addStretch(1);
    // Subscribed last because the callback uses _liste, which the builder above assigns. The tiers
    // are copied into _paliers first, since the rebuild reads them from there.
    _surveillance = fideliteDe(session).observerPaliers([this](const std::vector<PalierFideliteLocal> &paliers) {
        _paliers = paliers;
        _liste->reconstruire();
    });
}

// Members are destroyed in reverse order of declaration, so _surveillance goes before the _paliers
// its callback fills.
PaliersFidelite::~PaliersFidelite() = default;

QWidget *PaliersFidelite::_construire(const Monnaie &monnaie, const QSet<QString> &enAttente)
{
    if (_paliers.empty())
        return ecranVide(QStringLiteral(
            "Aucun palier. Un palier offre une récompense dès qu'un client atteint son seuil de points."));
    std::vector<QWidget *> lignes;
    for (const PalierFideliteLocal &palier : _paliers)
        lignes.push_back(_ligne(palier, monnaie, enAttente.contains(palier.uuid())));
    return lignes_referentiels::liste(lignes);
}

LigneCompte *PaliersFidelite::_ligne(const PalierFideliteLocal &palier, const Monnaie &monnaie, bool enAttente)
{
    // Green marks an active tier, grey one with another status.
    const QColor couleur(palier.statut() == texteDe(PalierFideliteLocalStatut::ac) ? couleurs::vert : couleurs::gris);
    auto *ligne = new LigneCompte(icones_fidelite::dessin(icones_fidelite::Forme::medaille, 24, couleur),
                                  palier.libelle(), affichage_palier::sousTitre(palier, monnaie));
    ligne->setObjectName(QStringLiteral("ligne"));
    if (enAttente)
        marquerEnAttente(ligne);
    // The handler holds its own copy of the tier, because _paliers is replaced whenever the
    // observer fires. Without the right, the row gets no handler and a plain arrow cursor.
    if (_droits.contains(droits::fidelite_paliers_edit))
        connect(ligne, &LigneCompte::clicked, this, [this, palier] { _form(palier); });
    else
        ligne->setCursor(Qt::ArrowCursor);
    if (_droits.contains(droits::fidelite_paliers_delete)) {
        auto *suppression = lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer,
                                                        QStringLiteral("Supprimer"));
        // Only the identifier is copied: _supprimer needs nothing else of the tier.
        connect(suppression, &QToolButton::clicked, this,
                [this, uuid = palier.uuid()] { lancerAction(this, [this, uuid] { return _supprimer(uuid); }); });
        ligne->ajouterFin(suppression);
    }
    return ligne;
}

// The currency is read once and serves both to fill the dialogue and to parse what comes back, so
// an amount is read in the currency it was shown in.
void PaliersFidelite::_form(const std::optional<PalierFideliteLocal> &palier)
{
    const Monnaie monnaie = monnaieSession(_session);
    auto *dialogue = new DialoguePalier(palier, monnaie, produitsActifs(*_session.db()), window());
    dialogue->ouvrirPour(this, [this, dialogue, palier, monnaie] { return _enregistrer(*dialogue, palier, monnaie); });
}

// Gathers the dialogue's fields, then creates or modifies the tier depending on whether palier
// holds one. A threshold that entierSaisi cannot read goes to the service as 0. The result is
// executer's: false when the service refused.
bool PaliersFidelite::_enregistrer(DialoguePalier &dialogue, const std::optional<PalierFideliteLocal> &palier,
                                   const Monnaie &monnaie)
{
    const QString type = dialogue.type();
    const PalierSaisie saisie{
        .libelle = dialogue.libelle(),
        .seuilPoints = affichage_palier::entierSaisi(dialogue.seuil()).value_or(0),
        .typeRecompense = type,
        .valeur = affichage_palier::valeurSaisie(type, dialogue.valeur(), monnaie),
        .produitOffertUuid = type == typeProduit ? dialogue.produit() : std::nullopt,
    };
    // Used for an existing tier only: creation passes saisie alone.
    const bool actif = dialogue.actif();
    return executer(
        this, _session,
        [&] {
            FideliteService &fidelite = fideliteDe(_session);
            try {
                if (palier)
                    fidelite.modifierPalier(palier->uuid(), actif, saisie);
                else
                    fidelite.creerPalier(saisie);
            } catch (const GestionException &refus) {
                // An invalid entry is also shown in the dialogue. The exception is thrown again in
                // every case, so that executer reports it and returns false instead of announcing
                // a success.
                if (refus.code() == QLatin1String("payload_invalide"))
                    dialogue.refuserSaisie(saisie, refus.message());
                throw;
            }
        },
        QStringLiteral("Palier enregistré"));
}

// The identifier is taken by value: the coroutine keeps its copy while the confirmation is open,
// even if the row that started it is gone.
QCoro::Task<> PaliersFidelite::_supprimer(QString uuid)
{
    // The widget may be destroyed during the wait. The QPointer then reads null, so it is checked
    // before this is used again.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer le palier ?"),
                                             QStringLiteral("Les récompenses déjà obtenues sont conservées."));
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { fideliteDe(_session).supprimerPalier(uuid); },
             QStringLiteral("Palier supprimé"));
}
