/*
 * Shows the lines of one order that are still in progress and lets each get a credit note. Two
 * live sources feed the page, the order's lines and the credit notes, and _construire joins them
 * by line uuid to tell which lines are already credited. A click starts _crediter, which asks for
 * a reason and then calls the service; no mark is set by hand, a line counts as credited once its
 * note is in _avoirs.
 */
#include "ui/resto/articles_avoir_page.h"

#include "data/app_database.h"
#include "data/resto/resto_commandes_etats.h"
#include "resto/resto_suite_service.h"
#include "session/session_controller.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/rangees_tenues.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/resto/choisir_motif.h"
#include "ui/resto/montant_fin_ligne.h"
#include "ui/resto/resto_de.h"
#include "ui/commun/avec_monnaie.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSet>

namespace {

QString titreCommande(const CommandeRestoLocale &commande)
{
    // A missing number and an empty one are treated alike, and both give "Commande".
    const QString numero = commande.numero().value_or(QString());
    return numero.isEmpty() ? QStringLiteral("Commande") : numero;
}

QHash<QString, QString> libellesProduits(AppDatabase &db, const std::vector<CommandeRestoLigneLocale> &lignes)
{
    // Gathers the uuids first so that one query fetches the labels for the whole order. A uuid
    // repeats when two lines sell the same product, but the hash keeps one label for each; a
    // product not found has no entry, and the caller supplies a default.
    std::vector<QString> uuids;
    for (const CommandeRestoLigneLocale &ligne : lignes)
        uuids.push_back(ligne.produitUuid());
    const auto &produits = db.produitsLocaux();
    QHash<QString, QString> libelles;
    for (const ProduitLocal &produit : db.selectionner(produits, {.condition = produits.uuid().dans(uuids)}))
        libelles.insert(produit.uuid(), produit.libelle());
    return libelles;
}

} // namespace

ArticlesAvoirPage::ArticlesAvoirPage(SessionController &session, const CommandeRestoLocale &commande, QWidget *parent)
    : PageListe(session, QStringLiteral("articlesAvoir"), titreCommande(commande), QStringLiteral("Aucun article."), parent)
    , _session(session)
{
    listerLignes([this](const QSet<QString> &) { return _construire(); });
    // The database is dereferenced at once, so the page must be built while one is open.
    AppDatabase &db = *session.db();
    const auto &lignes = db.commandeRestoLignesLocales();
    // Sorting on rowid, SQLite's own row key, keeps the lines in the same order from one delivery
    // to the next.
    suivre(db, lignes, {.condition = lignes.commandeUuid().egal(commande.uuid()), .ordre = {{QStringLiteral("rowid")}}},
           _lignes);
    // The observation is not given the order, so _avoirs may hold notes for other orders; matching
    // by line uuid keeps those from marking a line here.
    garder(suiteDe(session).observerAvoirs(rangeesTenues(_avoirs, [this] { actualiser(); })));
    montrerSansCharger();
}

ArticlesAvoirPage::~ArticlesAvoirPage() = default;

std::vector<QWidget *> ArticlesAvoirPage::_construire()
{
    const Monnaie monnaie = monnaieSession(_session);
    const QHash<QString, QString> libelles = libellesProduits(*_session.db(), _lignes);
    // A set, so that each line is checked with one lookup instead of a pass over the notes.
    QSet<QString> creditees;
    for (const AvoirRestoLocal &avoir : _avoirs)
        creditees.insert(avoir.ligneUuid());
    std::vector<QWidget *> rangees;
    for (const CommandeRestoLigneLocale &ligne : _lignes) {
        if (ligne.statut() != RestoCommandesEtats::encours)
            continue;
        const bool creditee = creditees.contains(ligne.uuid());
        auto *rangee = new LigneCompte(QPixmap(),
                                       QString::number(ligne.quantite()) + QStringLiteral(" x ")
                                           + libelles.value(ligne.produitUuid(), QStringLiteral("Produit")),
                                       creditee ? QStringLiteral("Avoir déjà généré") : QString());
        rangee->setObjectName(QStringLiteral("ligne"));
        rangee->setProperty("uuid", ligne.uuid());
        rangee->icone()->hide();
        rangee->ajouterFin(montantFinLigne(monnaie.formater(ligne.totalMineur())));
        rangee->setEnabled(!creditee);
        // Credited lines are disabled and also get no handler, so a click on them cannot start a
        // second note.
        if (!creditee)
            connect(rangee, &LigneCompte::clicked, this, [this, uuid = ligne.uuid(), total = ligne.totalMineur()] {
                lancerAction(this, [this, uuid, total] { return _crediter(uuid, total); });
            });
        rangees.push_back(rangee);
    }
    return rangees;
}

QCoro::Task<> ArticlesAvoirPage::_crediter(QString ligneUuid, qint64 totalMineur)
{
    const QPointer<QWidget> moi(this);
    const QString titre = QStringLiteral("Avoir : ") + monnaieSession(_session).formater(totalMineur);
    // The total serves only for this title; the service gets the line's uuid and no amount.
    const std::optional<MotifChoisi> choix = co_await choisirMotif(this, _session, titre);
    // No active reason, no credit note.
    if (!choix || !choix->motifUuid || !estAffichee(moi))
        co_return;
    // The detail is optional and is sent as empty text when there is none, whereas the reason's
    // uuid is required and was checked above.
    executer(this, _session,
             [&] { suiteDe(_session).genererAvoir(choix->detail.value_or(QString()), ligneUuid, *choix->motifUuid); },
             QStringLiteral("Avoir généré"));
}
