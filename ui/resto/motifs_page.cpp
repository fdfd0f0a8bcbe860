/*
 * Lists the cancellation reasons and lets the user add, rename, switch on or off, and delete them.
 * The constructor gives the base page a function that makes one line per element of _motifs, and a
 * watch on the stored reasons that calls actualiser. User actions do not touch _motifs: they go to
 * the service through executer, and the list follows from what the watch reports.
 */
#include "ui/resto/motifs_page.h"

#include "resto/resto_suite_service.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/rangees_tenues.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/resto/dialogue_motif.h"
#include "ui/resto/resto_de.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

MotifsPage::MotifsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("motifsAnnulation"), QStringLiteral("Motifs d'annulation"),
                QStringLiteral("Aucun motif."), parent)
    , _session(session)
{
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau motif"), [this] { _form(); });
    // The function reads _motifs each time it runs, so lines are built from the rows held at that
    // moment.
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const MotifAnnulationLocal &motif : _motifs)
            lignes.push_back(_ligne(motif, enAttente.contains(motif.uuid())));
        return lignes;
    });
    garder(suiteDe(session).observerMotifs(rangeesTenues(_motifs, [this] { actualiser(); })));
    montrerSansCharger();
}

MotifsPage::~MotifsPage() = default;

void MotifsPage::_form(const std::optional<MotifAnnulationLocal> &motif)
{
    auto *dialogue = new DialogueMotif(motif, window());
    // Only the uuid is kept, by copy: the form is validated later, when the motif passed by
    // reference may no longer exist. No uuid means a creation.
    const std::optional<QString> uuid = motif ? std::optional(motif->uuid()) : std::nullopt;
    dialogue->ouvrirPour(this, [this, dialogue, uuid] {
        return executer(this, _session, [&] {
            // An existing reason sends its label alone, since its code is fixed.
            if (uuid)
                suiteDe(_session).modifierMotif(*uuid, dialogue->libelle());
            else
                suiteDe(_session).creerMotif(dialogue->code(), dialogue->libelle());
        });
    });
}

QWidget *MotifsPage::_ligne(const MotifAnnulationLocal &motif, bool enAttente)
{
    auto *ligne = new LigneCompte(QPixmap(), motif.libelle(), motif.code());
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->setProperty("uuid", motif.uuid());
    ligne->icone()->hide();
    if (enAttente)
        ligne->ajouterFin(pastilleAttente());
    const QString uuid = motif.uuid();
    // The switch shows the stored flag: a refusal leaves it as it was.
    auto *bascule = lignes_referentiels::interrupteur(motif.actif(), true);
    // The target value is worked out when the line is built: a line showing an active reason sends
    // false. The nullopt stands where _form passes a label.
    connect(bascule, &Interrupteur::clicked, this, [this, uuid, actif = !motif.actif()] {
        executer(this, _session, [&] { suiteDe(_session).modifierMotif(uuid, std::nullopt, actif); });
    });
    ligne->ajouterFin(bascule);
    auto *suppression =
        lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
    // The deletion waits for an answer, so it is a coroutine started through lancerAction, unlike
    // the switch's direct call.
    connect(suppression, &QToolButton::clicked, this,
            [this, uuid] { lancerAction(this, [this, uuid] { return _supprimer(uuid); }); });
    ligne->ajouterFin(suppression);
    // motif is copied whole, because _motifs may have changed by the time the line is clicked.
    connect(ligne, &LigneCompte::clicked, this, [this, motif] { _form(motif); });
    return ligne;
}

// uuid is taken by value so that it lives in the coroutine's frame across the wait; a reference
// could dangle.
QCoro::Task<> MotifsPage::_supprimer(QString uuid)
{
    // The page can be destroyed while the question is open. The guarded pointer is set before the
    // wait and checked after it, before this or _session is used again.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer le motif ?"),
                                             QStringLiteral("Un motif déjà utilisé ne peut pas être supprimé : "
                                                            "désactivez-le."));
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { suiteDe(_session).supprimerMotif(uuid); });
}
