/*
 * Lists the maintenance, expenses and visits recorded for properties, under a row of kind filters
 * and a total. The observer stores the rows with the names, rights and currency they need, then
 * asks for a redraw; a filter chip changes the kind and redraws from the same rows. Each redraw
 * rebuilds the total together with the rows, so both follow the filter. Changing a status,
 * deleting and adding are coroutines or service calls started from menus and the add button, and
 * changed rows return through the observer.
 */
#include "ui/biens/suivi_biens_page.h"

#include "biens/biens_service.h"
#include "biens/statuts_biens.h"
#include "biens/statuts_intervention.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/formats_pages.h"
#include "ui/biens/intervention_form_page.h"
#include "ui/biens/puces_filtre.h"
#include "ui/biens/vocabulaire_suivi.h"
#include "ui/commun/dialogue_caisse.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {

// The final cost of a finished maintenance: 0 for a blank field, none when
// cancelled. An unreadable amount keeps the dialog open.
QCoro::Task<std::optional<qint64>> saisirCout(QWidget *page, Monnaie monnaie, qint64 montant)
{
    // The amount already recorded is offered as a starting text, but a zero amount leaves the
    // field blank. The second argument of montantLisible lets that blank pass.
    const DialogueCaisse::Question question{
        .nom = QStringLiteral("saisieCout"),
        .titre = QStringLiteral("Coût final de la maintenance"),
        .libelle = QStringLiteral("Montant (0 si aucun coût)"),
        .confirmation = QStringLiteral("Valider"),
        .texte = montant >= 1 ? decimalCourt(montant, monnaie.decimales()) : QString(),
        .refus = DialogueCaisse::montantLisible(monnaie, true),
    };
    const std::optional<QString> texte = co_await DialogueCaisse::demander(page, question);
    if (!texte)
        co_return std::nullopt;
    // A blank answer is a cost of 0, not a cancellation: the caller drops the status change on
    // none but goes ahead on 0.
    if (texte->trimmed().isEmpty())
        co_return 0;
    co_return monnaie.analyser(*texte);
}

} // namespace

SuiviBiensPage::SuiviBiensPage(SessionController &session, std::optional<QString> bienUuid, QWidget *parent)
    : PageListe(session, QStringLiteral("suiviBiens"), QStringLiteral("Suivi des biens"),
                QStringLiteral("Aucune intervention. Ajoutez une maintenance, une dépense ou une visite."), parent)
    , _session(session)
    , _bienUuid(std::move(bienUuid))
    , _monnaie(Monnaie::parDefaut())
    , _puces(new QButtonGroup(this))
{
    page()->placerSousTitre(new BandeauSynchro(session));
    // Needs _puces, created in the initialiser list, as the chips join that group. No kind is
    // chosen yet, so "Tout" starts checked.
    ajouterAuDessus(_filtres());
    BiensService &biens = biensDe(session);
    if (biens.aUnDroit({droits::immobilier_biens_manage}))
        definirAjout(icones::Forme::ajout, QStringLiteral("Ajouter"),
                     [this] { lancerAction(this, [this] { return _nouvelle(); }); });
    // The whole list is built in one call instead of row by row, because the total above it
    // depends on all the rows shown.
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    // Names, rights and currency are refreshed before the redraw, since the rows and their menus
    // are made from them.
    garder(biens.observerInterventions(_bienUuid, [this](const std::vector<InterventionBienLocale> &lignes) {
        _interventions = lignes;
        _biens = nomsBiensDe(*_session.db());
        _droits = biensDe(_session).mesDroits();
        _monnaie = monnaieSession(_session);
        actualiser();
    }));
    montrerSansCharger();
}

QWidget *SuiviBiensPage::_filtres()
{
    // The first chip has no key, which stands for no filter; the others come from the table of
    // kinds, so a kind added there gets its chip here.
    std::vector<PuceFiltre> puces{{QStringLiteral("Tout"), std::nullopt}};
    for (const GenreIntervention &genre : statutsIntervention())
        puces.emplace_back(vocabulaire_suivi::libelleGenre(genre.genre), genre.genre);
    QWidget *rangee =
        rangeePuces(_puces, puces, _genre, QStringLiteral("tout"), [this](const std::optional<QString> &genre) {
            // No new query is made: the redraw filters the rows already held.
            _genre = genre;
            actualiser();
        });
    rangee->setObjectName(QStringLiteral("filtres"));
    return rangee;
}

// Filters, adds up and builds in one pass, with the total line put in front at the end.
std::vector<QWidget *> SuiviBiensPage::_lignes(const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    qint64 total = 0;
    for (const InterventionBienLocale &intervention : _interventions) {
        if (_genre && intervention.genre() != *_genre)
            continue;
        // A cancelled line is still listed but does not count. Example: 5000, a cancelled 3000 and
        // 2000 give three rows and a total of 7000.
        if (intervention.statut() != statuts_biens::interventionAnnulee)
            total = CalculMonnaie::somme(total, intervention.montantMineur(), QStringLiteral("le total du suivi"));
        lignes.push_back(_ligne(intervention, enAttente.contains(intervention.uuid())));
    }
    // With nothing to show the result is truly empty, without a total line that would make the
    // list look filled.
    if (lignes.empty())
        return lignes;
    auto *entete = new QLabel(QStringLiteral("Total des coûts et dépenses : ") + _monnaie.formater(total));
    entete->setObjectName(QStringLiteral("total"));
    entete->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Inserted after the loop because the sum is not known earlier.
    lignes.insert(lignes.begin(), entete);
    return lignes;
}

QWidget *SuiviBiensPage::_ligne(const InterventionBienLocale &intervention, bool enAttente)
{
    // The parts are gathered in a list so that the separator falls only between those present;
    // amount and contact are optional.
    QStringList parties{_biens.value(intervention.bienUuid(), QStringLiteral("Bien")),
                        dateFrOuTexte(intervention.dateOperation()),
                        vocabulaire_suivi::libelleStatut(intervention.statut())};
    if (intervention.montantMineur() >= 1)
        parties << _monnaie.formater(intervention.montantMineur());
    // The contact may be absent or an empty text, and either way it adds no part.
    if (intervention.contactNom() && !intervention.contactNom()->isEmpty())
        parties << *intervention.contactNom();
    LigneCompte *ligne = lignes_referentiels::ligne(
        vocabulaire_suivi::iconeGenre(intervention.genre(), 28, vocabulaire_suivi::couleurStatut(intervention.statut())),
        intervention.titre(), parties.join(QStringLiteral("  -  ")), true, enAttente);
    ligne->setProperty("uuid", intervention.uuid());
    if (QWidget *actions = _actions(intervention))
        ligne->ajouterFin(actions);
    return ligne;
}

// Offers the statuses this line may move to and the deletion, or returns null when neither
// applies. The two depend on separate rights, so a user may see one without the other.
QWidget *SuiviBiensPage::_actions(const InterventionBienLocale &intervention)
{
    QStringList choix;
    // The lookup may give null, and such a line gets no status to choose, though it can still be
    // deleted.
    const GenreIntervention *genre = genreIntervention(intervention.genre());
    if (genre && !genre->clotures.contains(intervention.statut()) && _droits.contains(droits::immobilier_biens_manage)) {
        // Skips the first status of the kind, so a line can't be sent back to it, and the current
        // one as well. With statuses A, B and C, a line in A is offered B and C, a line in B just
        // C. A closed line never gets here.
        for (const QString &statut : genre->statuts.mid(1)) {
            if (statut != intervention.statut())
                choix << statut;
        }
    }
    const bool supprimer = _droits.contains(droits::immobilier_biens_supprimer);
    if (choix.isEmpty() && !supprimer)
        return nullptr;
    auto *bouton = new QToolButton;
    bouton->setObjectName(QStringLiteral("actions"));
    bouton->setText(QStringLiteral("⋮"));
    bouton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(bouton);
    for (const QString &statut : choix) {
        QAction *action = menu->addAction(QStringLiteral("Marquer : ") + vocabulaire_suivi::libelleStatut(statut));
        action->setObjectName(QStringLiteral("statut-") + statut);
        // The handler copies the whole line, as a redraw may replace the stored rows before the
        // user picks an entry.
        connect(action, &QAction::triggered, this, [this, intervention, statut] {
            lancerAction(this, [this, intervention, statut] { return _changerStatut(intervention, statut); });
        });
    }
    if (supprimer) {
        QAction *action = menu->addAction(QStringLiteral("Supprimer"));
        action->setObjectName(QStringLiteral("supprimer"));
        const QString uuid = intervention.uuid();
        connect(action, &QAction::triggered, this,
                [this, uuid] { lancerAction(this, [this, uuid] { return _supprimer(uuid); }); });
    }
    bouton->setMenu(menu);
    return bouton;
}

// Both parameters are values, kept in the coroutine's frame while the cost dialog is open.
QCoro::Task<> SuiviBiensPage::_changerStatut(InterventionBienLocale intervention, QString statut)
{
    const QPointer<QWidget> moi(this);
    std::optional<qint64> cout;
    // Finishing a maintenance is the one change that asks for an amount; the others pass no cost
    // to the service.
    if (statut == statuts_biens::interventionTerminee && intervention.genre() == QLatin1String("maintenance")) {
        cout = co_await saisirCout(this, _monnaie, intervention.montantMineur());
        // Cancelling the cost dialog abandons the status change too, so the line stays as it was.
        if (!cout)
            co_return;
    }
    // The page may have been closed during the wait, so this is tested through the guarded pointer
    // before the page is used again.
    if (!estAffichee(moi))
        co_return;
    executer(this, _session, [&] { biensDe(_session).changerStatutIntervention(intervention.uuid(), statut, cout); },
             vocabulaire_suivi::libelleStatut(statut));
}

// The uuid belongs to the coroutine's frame, so the action can refer to it once the user has
// confirmed.
QCoro::Task<> SuiviBiensPage::_supprimer(QString uuid)
{
    co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Supprimer cette ligne ?"),
        QStringLiteral("Elle disparaît du suivi."),
        [this, &uuid] { biensDe(_session).supprimerIntervention(uuid); },
        QStringLiteral("Supprimée."));
}

QCoro::Task<> SuiviBiensPage::_nouvelle()
{
    AppDatabase &db = *_session.db();
    // An intervention needs a property to attach to, so with none recorded the user gets a hint
    // instead of a form that can't be completed.
    if (db.selectionner(db.biensLocaux()).empty()) {
        afficherSnack(this, QStringLiteral("Créez d'abord un bien dans le catalogue."), Role::secondaire);
        co_return;
    }
    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    // The form starts on the kind being filtered, or on maintenance under "Tout", and on this
    // page's property if it was opened for one.
    NavigationGlobale::empiler(
        new InterventionFormPage(_session, _bienUuid, _genre.value_or(QStringLiteral("maintenance")), monnaie));
}
