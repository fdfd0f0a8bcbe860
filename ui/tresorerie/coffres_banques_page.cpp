/*
 * Shows what the company holds in its safes, counters and accounts, with the operations awaiting
 * approval. charger reads everything into _donnees, _monnaie and _misAJourLe, and construireCorps
 * then builds the widgets from those members without reading the database again. An empty _donnees
 * is the signal that the treasury is not available, and the body is then a plain notice. Rows for
 * safes, counters and accounts all lead to _ouvrirJournal, which pushes the journal of the clicked
 * one; rows for pending operations have no click action.
 */
#include "ui/tresorerie/coffres_banques_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigation_globale.h"
#include "tresorerie/natures_tresorerie.h"
#include "tresorerie/tresorerie_generale_service.h"
#include "ui/synchro/bandeau_synchro.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/tresorerie/mouvements_caisse_page.h"
#include "ui/tresorerie/operations_coffres_page.h"
#include "ui/tresorerie/operations_comptes_page.h"
#include "ui/commun/pieces_tresorerie.h"

#include <QLabel>
#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pieces_tresorerie;
namespace nt = natures_tresorerie;

namespace {

// A title-bar button that opens an operation page above this one.
void ajouterOuverture(PageTitree *page, icones::Forme forme, const QString &nom, const QString &texte,
                      std::function<QWidget *()> ouvrir)
{
    // The page is made by calling ouvrir at each click, so nothing is built until it is wanted and
    // each opening starts from a new page. The button is also the connection's context, which ends
    // the connection with it.
    QToolButton *bouton = PageTitree::boutonIcone(forme, nom, texte);
    QObject::connect(bouton, &QToolButton::clicked, bouton, [ouvrir] { NavigationGlobale::empiler(ouvrir()); });
    page->ajouterAction(bouton);
}

} // namespace

CoffresBanquesPage::CoffresBanquesPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Coffres, guichets et banques"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("coffresBanques"));
    page()->placerSousTitre(new BandeauSynchro(session));
    // The lambda captures the session and not this page, so the session has to outlive the button.
    ajouterOuverture(page(), icones::Forme::echangeDevise, QStringLiteral("operations-coffres"), QStringLiteral("Opérations de coffres"),
                     [&session] { return new OperationsCoffresPage(session); });
    ajouterOuverture(page(), icones::Forme::paiements, QStringLiteral("operations-comptes"), QStringLiteral("Caisse centrale et banques"),
                     [&session] { return new OperationsComptesPage(session); });
}

QCoro::Task<> CoffresBanquesPage::charger()
{
    TresorerieGenerale lecture = service(_session);
    // Cleared before the test, so that a reload which finds the treasury unavailable does not
    // leave the previous figures on display.
    _donnees.reset();
    _misAJourLe.reset();
    if (lecture.tresorerieDisponible()) {
        // Both reads finish before _donnees is set; the member therefore holds a complete set or
        // nothing.
        Donnees donnees{lecture.resume(), lecture.operationsEnAttente()};
        _donnees = std::move(donnees);
    }
    // Needs an open database, since the pointer is dereferenced here. The currency is read even
    // when the treasury is unavailable.
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    if (_donnees)
        _misAJourLe = lecture.misAJourLe();
    co_return;
}

QWidget *CoffresBanquesPage::construireCorps()
{
    // This test guards every later use of _donnees in the method, which dereferences it freely.
    if (!_donnees)
        return indisponible();
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("tresorerie"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(bandeauAJour(_misAJourLe));

    const ResumeTresorerie &resume = _donnees->resume;
    auto *tuiles = new QWidget;
    tuiles->setObjectName(QStringLiteral("tuiles"));
    auto *grille = new QGridLayout(tuiles);
    grille->setContentsMargins(0, 12, 0, 0);
    // The order here decides the place in the grid, filled row by row: index 2 goes to row 1,
    // column 0, and index 3, the overall total, to row 1, column 1.
    const std::vector<std::pair<QString, qint64>> totaux = {
        {QStringLiteral("Coffres"), resume.totalCoffres},
        {QStringLiteral("Guichets"), resume.totalGuichets},
        {QStringLiteral("Caisse centrale et banques"), resume.totalComptes},
        {QStringLiteral("Total"), resume.total()},
    };
    // Two by two: the column is narrower than four tiles.
    for (size_t i = 0; i < totaux.size(); ++i)
        grille->addWidget(tuile(QStringLiteral("tuile%1").arg(i), totaux[i].first, totaux[i].second, _monnaie),
                          int(i / 2), int(i % 2));
    disposition->addWidget(tuiles);

    // With no pending operation the whole section is left out, title included, whereas the two
    // sections below keep their title and say that they are empty.
    if (!_donnees->demandes.empty()) {
        disposition->addWidget(titreSection(QStringLiteral("titreAValider"),
                                            QStringLiteral("À valider (%1)").arg(_donnees->demandes.size())));
        for (const OperationAValider &demande : _donnees->demandes)
            disposition->addWidget(_demande(demande));
    }

    disposition->addWidget(titreSection(QStringLiteral("titreCoffres"), QStringLiteral("Coffres-forts")));
    if (resume.coffres.empty())
        disposition->addWidget(texteSimple(QStringLiteral("vide"), Role::secondaire, QStringLiteral("Aucun coffre.")));
    // Each safe is followed at once by its own counters, and the indent set in _guichet makes that
    // attachment visible.
    for (const CoffreEtGuichets &coffre : resume.coffres) {
        disposition->addWidget(_coffre(coffre.coffre));
        for (const GuichetLocal &guichet : coffre.guichets)
            disposition->addWidget(_guichet(guichet));
    }

    disposition->addWidget(titreSection(QStringLiteral("titreComptes"), QStringLiteral("Caisse centrale et comptes bancaires")));
    if (resume.comptes.empty())
        disposition->addWidget(texteSimple(QStringLiteral("vide"), Role::secondaire, QStringLiteral("Aucun compte.")));
    for (const CompteTresorerieLocal &compte : resume.comptes)
        disposition->addWidget(_compte(compte));
    disposition->addSpacing(48);
    return corps;
}

// Built without a click callback, unlike the other rows: the operation is shown here but cannot be
// decided from this page.
QWidget *CoffresBanquesPage::_demande(const OperationAValider &demande) const
{
    const OperationTresorerieAttenteLocale &operation = demande.operation;
    // The creation time is converted to local time before its hour is formatted, so it matches the
    // workstation's clock.
    QString sousTitre = operation.demandeurNom().value_or(QString()) + QStringLiteral(" · ")
                        + heure(operation.creeLe().toLocalTime());
    // The reason gets a second line only when there is one; a null reason and an empty one are
    // treated alike.
    if (const QString motif = operation.motif().value_or(QString()); !motif.isEmpty())
        sousTitre += QLatin1Char('\n') + motif;
    return ligne(QStringLiteral("demande"),
                 {.icone = icones::Forme::sablier,
                  .couleurIcone = QColor(couleurs::attente),
                  .titre = operation.operation().value_or(QStringLiteral("Opération")) + QStringLiteral(" · ")
                           + demande.caisse,
                  .sousTitre = sousTitre,
                  .fin = _monnaie.formater(operation.montantMineur())});
}

QWidget *CoffresBanquesPage::_coffre(const CoffreLocal &coffre)
{
    // Only what deserves attention is listed: an active status is left unsaid. An active safe with
    // code C1 that requires validation gives "C1 · validation requise"; with no code and no
    // requirement the subtitle is empty.
    QStringList parties;
    if (coffre.code() && !coffre.code()->isEmpty())
        parties << *coffre.code();
    if (coffre.statut() != nt::actif)
        parties << coffre.statut();
    if (coffre.validationRequise())
        parties << QStringLiteral("validation requise");
    // uuid and name are copied into the callback because coffre refers into _donnees, which the
    // next charger resets. A balance below zero is shown in red; zero is not.
    return ligne(QStringLiteral("coffre"),
                 {.icone = icones::Forme::cadenas,
                  .couleurIcone = QColor(couleurs::marine),
                  .titre = coffre.nom(),
                  .sousTitre = parties.join(QStringLiteral(" · ")),
                  .fin = _monnaie.formater(coffre.soldeMineur()),
                  .finRouge = coffre.soldeMineur() < 0},
                 [this, uuid = coffre.uuid(), nom = coffre.nom()] { _ouvrirJournal(nt::coffre, uuid, nom); });
}

// Same row as a safe, set in by 32 to sit under it. The word "Guichet" is added to the journal's
// title too, since the name alone would not tell a counter from a safe.
QWidget *CoffresBanquesPage::_guichet(const GuichetLocal &guichet)
{
    return ligne(QStringLiteral("guichet"),
                 {.icone = icones::Forme::recu,
                  .couleurIcone = QColor(couleurs::marine),
                  .titre = QStringLiteral("Guichet : ") + guichet.nom(),
                  .sousTitre = guichet.titulaireNom().value_or(QString()),
                  .fin = _monnaie.formater(guichet.soldeMineur()),
                  .finRouge = guichet.soldeMineur() < 0,
                  .retrait = 32},
                 [this, uuid = guichet.uuid(), nom = guichet.nom()] {
                     _ouvrirJournal(nt::guichet, uuid, QStringLiteral("Guichet ") + nom);
                 });
}

QWidget *CoffresBanquesPage::_compte(const CompteTresorerieLocal &compte)
{
    // The test is on the bank type alone, so an account of any other type is presented as the
    // central cash desk.
    const bool banque = compte.type() == nt::banque;
    QStringList parties{banque ? QStringLiteral("Banque") : QStringLiteral("Caisse centrale")};
    // Bank name and account number are added only for banks, and each only if filled in: number
    // 123 without a bank name gives "Banque · 123".
    if (banque) {
        for (const auto &partie : {compte.banque(), compte.numeroCompte()})
            if (partie && !partie->isEmpty())
                parties << *partie;
    }
    return ligne(QStringLiteral("compte"),
                 {.icone = banque ? icones::Forme::boutique : icones::Forme::paiements,
                  .couleurIcone = QColor(couleurs::marine),
                  .titre = compte.nom(),
                  .sousTitre = parties.join(QStringLiteral(" · ")),
                  .fin = _monnaie.formater(compte.soldeMineur()),
                  .finRouge = compte.soldeMineur() < 0},
                 [this, uuid = compte.uuid(), nom = compte.nom()] { _ouvrirJournal(nt::compte, uuid, nom); });
}

// The nature must match the table the uuid comes from, as the journal page receives nothing else
// to tell a safe, a counter and an account apart; the title is for display.
void CoffresBanquesPage::_ouvrirJournal(const QString &nature, const QString &uuid, const QString &titre)
{
    NavigationGlobale::empiler(new MouvementsCaissePage(_session, nature, uuid, titre));
}
