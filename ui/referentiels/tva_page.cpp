/*
 * Lists the VAT rates from a live query sorted by rate, with a switch and a delete button on each
 * line. The add action and a click on a line share one dialog: a missing code means creation, a
 * present one means a change of rate. Changes go to the reference-list service through executer,
 * and _tvas is filled by the query alone.
 */
#include "ui/referentiels/tva_page.h"

#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/confirmer.h"
#include "ui/referentiels/dialogue_tva.h"
#include "ui/commun/executer.h"
#include "ui/referentiels/formats_referentiels.h"
#include "ui/commun/lignes_referentiels.h"
#include "socle/widgets/navigateur.h"
#include "ui/referentiels/referentiels_de.h"
#include "referentiels/referentiels_service.h"
#include "session/session_controller.h"

#include <QToolButton>

TvaPage::TvaPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("tva"), QStringLiteral("Taux de TVA"), QStringLiteral("Aucun taux de TVA."),
                parent)
    , _session(session)
{
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau taux"), [this] { _ouvrirDialogue(std::nullopt); });
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    if (AppDatabase *db = session.db())
        suivre(*db, db->tvasLocales(), {.ordre = {db->tvasLocales().taux().croissant()}}, _tvas);
    montrerSansCharger();
}

TvaPage::~TvaPage() = default;

std::vector<QWidget *> TvaPage::_lignes(const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    for (const TvaLocale &tva : _tvas) {
        const QString code = tva.code();
        auto *ligne = lignes_referentiels::ligne(
            {}, code + QStringLiteral("  -  ") + FormatFr::reel(tva.taux(), 2) + QStringLiteral(" %"), {}, tva.actif(),
            enAttente.contains(code));
        // The second argument is true for each line: unlike the base currency or the protected
        // payment means, no VAT rate has its switch held.
        auto *bascule = lignes_referentiels::interrupteur(tva.actif(), true);
        // Code and target state are copied, since tva refers into _tvas, whose contents can change
        // before the click.
        connect(bascule, &Interrupteur::clicked, this, [this, code, actif = !tva.actif()] {
            executer(this, _session, [&] { referentielsDe(_session).modifierTva(code, {{"actif", actif}}); });
        });
        auto *suppression =
            lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
        // Deletion waits for an answer from the user, so it is a coroutine started through
        // lancerAction rather than a direct call to executer.
        connect(suppression, &QToolButton::clicked, this,
                [this, code] { lancerAction(this, [this, code] { return _supprimer(code); }); });
        ligne->ajouterFin(bascule);
        ligne->ajouterFin(suppression);
        connect(ligne, &LigneCompte::clicked, this, [this, tva] { _ouvrirDialogue(tva); });
        lignes.push_back(ligne);
    }
    return lignes;
}

void TvaPage::_ouvrirDialogue(const std::optional<TvaLocale> &tva)
{
    const std::optional<QString> code = tva ? std::optional(tva->code()) : std::nullopt;
    // The field is filled with text that tauxSaisi can read back: 5.5 is shown as "5.50" and gives
    // 5.5 again if left untouched.
    auto *dialogue = new DialogueTva(code, tva ? tauxTvaAffiche(tva->taux()) : QString(), window());
    dialogue->ouvrirPour(this, [this, dialogue, code] {
        // Read before executer, so a bad rate shows its warning and returns false without reaching
        // the service.
        const auto taux = tauxOuAvertir(this, dialogue->taux());
        if (!taux)
            return false;
        // Captures by reference, so it must run before executer returns: taux is a local of the
        // enclosing lambda.
        return executer(this, _session, [&] {
            if (code)
                referentielsDe(_session).modifierTva(*code, {{"taux", *taux}});
            else
                referentielsDe(_session).creerTva(dialogue->code(), *taux);
        });
    });
}

// The code is a by-value parameter so that it lives in the coroutine's frame while the
// confirmation is open.
QCoro::Task<> TvaPage::_supprimer(QString code)
{
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer ce taux ?"),
                                             QStringLiteral("Impossible si des produits l'utilisent."));
    // A refusal ends it, and so does a page destroyed or no longer shown during the wait; only
    // after this check may this be used.
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { referentielsDe(_session).supprimerTva(code); }, QStringLiteral("Taux supprimé."));
}
