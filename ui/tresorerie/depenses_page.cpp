/*
 * Shows the expenses of one month with their total, a month selector and a search field. The whole
 * expense table is followed into _depenses, and _lignes picks from it by _mois and the search
 * text; a change to either therefore only calls actualiser, with no new query. _lignes also writes
 * the total, so the figure and the rows are renewed together. Deletion starts from a long press or
 * the context menu on a row and goes through a confirmation.
 */
#include "ui/tresorerie/depenses_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/depenses_du_mois.h"
#include "tresorerie/depenses_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/tresorerie/depense_form_page.h"
#include "ui/tresorerie/reglements_de.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// How long a press lasts before it counts as a long one.
constexpr int dureeAppuiLong = 600;

} // namespace

// _mois is kept on the first day of the month. The header widgets are created before the row
// builder is registered, because _lignes writes to _total and reads _recherche.
DepensesPage::DepensesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("depenses"), QStringLiteral("Dépenses"),
                QStringLiteral("Aucune dépense ce mois-ci."), parent)
    , _session(session)
    , _mois(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1))
    , _recherche(new QLineEdit)
{
    page()->placerSousTitre(new BandeauSynchro(session));
    ajouterAuDessus(_barreMois());
    auto *totalMois = new QWidget;
    auto *rangee = new QHBoxLayout(totalMois);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(texteSimple(QStringLiteral("libelleTotal"), Role::texte, QStringLiteral("Total du mois")), 1);
    _total = texteSimple(QStringLiteral("totalMois"), Role::texte);
    _total->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(QColor(couleurs::rouge).name()));
    rangee->addWidget(_total);
    ajouterAuDessus(totalMois);
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Catégorie ou montant"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { actualiser(); });
    ajouterAuDessus(_recherche);

    BoutonFlottant *ajout = definirAjout(icones::Forme::ajout, QStringLiteral("Nouvelle dépense"),
                                         [&session] { NavigationGlobale::empiler(new DepenseFormPage(session)); });
    ajout->etendre(QStringLiteral("Dépense"));
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    if (AppDatabase *db = session.db()) {
        const auto &depenses = db->depensesLocales();
        suivre(*db, depenses, {.ordre = {depenses.dateDepense().decroissant()}}, _depenses);
        // Needs no order: the categories only serve to look up labels by uuid.
        suivre(*db, db->typesDepenseLocaux(), {}, _types);
    }
    montrerSansCharger();
}

// Needs a valid date: month() runs from 1 to 12 and is shifted by one to index the list, so March
// 2025 reads entry 2 and gives "Mars 2025".
QString DepensesPage::nomMois(const QDate &mois)
{
    static const QStringList noms = {
        QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),     QStringLiteral("Avril"),
        QStringLiteral("Mai"),     QStringLiteral("Juin"),    QStringLiteral("Juillet"),  QStringLiteral("Août"),
        QStringLiteral("Septembre"), QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    return noms[mois.month() - 1] + QLatin1Char(' ') + QString::number(mois.year());
}

QWidget *DepensesPage::_barreMois()
{
    auto *barre = new QWidget;
    auto *disposition = new QHBoxLayout(barre);
    disposition->setContentsMargins(0, 0, 0, 0);
    // Makes both arrows; the step, -1 or 1, is copied into the click handler and is the only
    // difference in what they do.
    const auto fleche = [this](const QString &nom, const QString &texte, const QString &infobulle, int decalage) {
        auto *bouton = new QToolButton;
        bouton->setObjectName(nom);
        bouton->setText(texte);
        bouton->setToolTip(infobulle);
        bouton->setAutoRaise(true);
        bouton->setCursor(Qt::PointingHandCursor);
        connect(bouton, &QToolButton::clicked, this, [this, decalage] { _changerMois(decalage); });
        return bouton;
    };
    _nomMois = texteSimple(QStringLiteral("mois"), Role::titre, nomMois(_mois));
    _nomMois->setAlignment(Qt::AlignCenter);
    disposition->addWidget(fleche(QStringLiteral("moisPrecedent"), QStringLiteral("‹"), QStringLiteral("Mois précédent"), -1));
    disposition->addWidget(_nomMois, 1);
    disposition->addWidget(fleche(QStringLiteral("moisSuivant"), QStringLiteral("›"), QStringLiteral("Mois suivant"), 1));
    return barre;
}

// addMonths carries over the year, and starting from day 1 it never has to shorten the day: 1
// January 2025 with -1 gives 1 December 2024. The title is set here because _lignes does not touch
// it.
void DepensesPage::_changerMois(int decalage)
{
    _mois = _mois.addMonths(decalage);
    _nomMois->setText(nomMois(_mois));
    actualiser();
}

std::vector<QWidget *> DepensesPage::_lignes(const QSet<QString> &enAttente)
{
    // Built once per call and passed to each row, which avoids searching _types again for every
    // expense.
    QHash<QString, QString> libelles;
    for (const TypeDepenseLocal &t : _types)
        libelles.insert(t.uuid(), t.libelle());
    // Total and rows come from this one result, so they rest on the same month and search text.
    const DepensesDuMois retenues = depensesDuMois(_depenses, libelles, _mois, _recherche->text());
    _total->setText(monnaieSession(_session).formater(retenues.totalMineur));
    std::vector<QWidget *> lignes;
    for (const DepenseLocale &depense : retenues.lignes)
        lignes.push_back(_ligne(depense, libelles, enAttente.contains(depense.uuid())));
    return lignes;
}

QWidget *DepensesPage::_ligne(const DepenseLocale &depense, const QHash<QString, QString> &libelles, bool enAttente)
{
    // An expense without a number yet is labelled "Nouvelle"; the payment mode is added only when
    // there is one.
    QString sousTitre = depense.numero().value_or(QStringLiteral("Nouvelle")) + QStringLiteral("  -  ")
                        + FormatFr::dateIso(depense.dateDepense());
    if (depense.modePaiement())
        sousTitre += QStringLiteral("  -  ") + DepensesService::libelleMode(*depense.modePaiement());
    // A category that is no longer among _types leaves no label to find, so its expenses stay
    // listed under a fixed text.
    const auto libelle = libelles.constFind(depense.typeDepenseUuid());
    LigneCompte *ligne = lignes_referentiels::ligne(
        QPixmap(), libelle == libelles.cend() ? QStringLiteral("Catégorie supprimée") : *libelle, sousTitre, true, false);
    ligne->setObjectName(QStringLiteral("depense"));
    ligne->setProperty("uuid", depense.uuid());
    // The waiting badge takes the place of the amount, so a pending row shows no figure. The
    // helper above gets false for its own waiting argument because the badge is added here.
    if (enAttente) {
        ligne->ajouterFin(pastilleAttente());
    } else {
        auto *montant = texteSimple(QStringLiteral("montant"), Role::texte,
                                    monnaieSession(_session).formater(depense.montantMineur()));
        montant->setStyleSheet(QStringLiteral("font-weight: bold;"));
        ligne->ajouterFin(montant);
    }
    const QString uuid = depense.uuid();
    // uuid is copied at both levels: the row can be rebuilt while the confirmation is open, and
    // the deletion must still aim at the same expense.
    const auto supprimer = [this, uuid] { lancerAction(this, [this, uuid] { return _supprimer(uuid); }); };
    // Owned by the row, so a press cannot fire once the row is gone. Pressing starts the timer and
    // releasing stops it: 200 ms does nothing, while a held press asks for deletion at 600 ms
    // without waiting for the release.
    auto *appui = new QTimer(ligne);
    appui->setSingleShot(true);
    appui->setInterval(dureeAppuiLong);
    connect(appui, &QTimer::timeout, this, supprimer);
    connect(ligne, &LigneCompte::pressed, appui, qOverload<>(&QTimer::start));
    connect(ligne, &LigneCompte::released, appui, &QTimer::stop);
    // Gives the right click the same action as the long press; no menu is shown.
    ligne->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ligne, &LigneCompte::customContextMenuRequested, this, supprimer);
    return ligne;
}

QCoro::Task<> DepensesPage::_supprimer(QString uuid)
{
    // The lambda refers to uuid in the coroutine's own frame, where the by-value parameter stays
    // alive during the wait.
    SessionController &session = _session;
    co_await confirmerPuisExecuter(
        this, session, QStringLiteral("Supprimer cette dépense ?"), QStringLiteral("Elle sera retirée du compte d'exploitation."),
        [&session, &uuid] { depensesDe(session).supprimerDepense(uuid); }, QStringLiteral("Dépense supprimée."));
}
