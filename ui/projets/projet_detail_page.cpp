/*
 * Shows one project with its status actions, budget, movements and tasks, and offers each change
 * only to a user who holds the right for it. The observers set up in the constructor fill _projet
 * and _mouvements, charger reads the rights, and construireCorps builds the body from these
 * fields. The status, movement and deletion buttons write through the service and leave the held
 * rows alone; fresh rows come from the observers. What must outlast a rebuilt body, such as the
 * open state of the movements, is a member of the page.
 */
#include "ui/projets/projet_detail_page.h"

#include "domain/format_fr.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "projets/projets_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/pastille.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/projets/dialogue_mouvement.h"
#include "ui/projets/liste_projets.h"
#include "ui/projets/liste_taches.h"
#include "ui/projets/projet_form_page.h"
#include "ui/projets/projets_de.h"
#include "ui/projets/tache_form_page.h"
#include "ui/projets/vocabulaire_projets.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vocabulaire_projets;

namespace {

// vertBarre serves the budget bar alone; amounts and arrows use vert.
constexpr QRgb rouge = couleurs::rouge, vert = couleurs::vert, vertBarre = couleurs::etat::vertClair;

QLabel *titreSection(const QString &nom, const QString &contenu)
{
    QLabel *titre = texteFiche(nom, contenu);
    titre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return titre;
}

// Decides whether status changes and new tasks are still offered. If the text gives no known
// status, lu is empty, both comparisons are false and the project counts as still open.
bool estFinal(const QString &statut)
{
    const std::optional<ProjetLocalStatut> lu = lireProjetLocalStatut(statut);
    return lu == ProjetLocalStatut::termine || lu == ProjetLocalStatut::annule;
}

} // namespace

// The title starts empty and the currency at its default, because neither the project nor its code
// is known until the body is built.
ProjetDetailPage::ProjetDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageFiche(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _monnaie(Monnaie::parDefaut())
    , _modifier(boutonTitre(QStringLiteral("modifier"), icones::Forme::stylo, QColor(couleurs::surCouleur), QStringLiteral("Modifier")))
{
    setObjectName(QStringLiteral("projetDetail"));
    page()->placerSousTitre(new BandeauSynchro(session));
    connect(_modifier, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new ProjetFormPage(_session, _uuid)); });
    page()->ajouterAction(_modifier);
    ProjetsService &service = projetsDe(session);
    // Both results are stored in members, so they live as long as the page whose fields they feed.
    _surveillanceProjet = service.observerProjet(_uuid, tenir(_projet));
    _surveillanceMouvements = service.observerMouvements(_uuid, tenir(_mouvements));
}

ProjetDetailPage::~ProjetDetailPage() = default;

QCoro::Task<> ProjetDetailPage::charger()
{
    // The rights are read into one set that the body's builders all test. Nothing is awaited here;
    // co_return is what makes the method a coroutine.
    _droits = projetsDe(_session).mesDroits();
    co_return;
}

QWidget *ProjetDetailPage::construireCorps()
{
    // The button is created once with the page and not with the body, so its visibility has to be
    // set at each build. This comes before the return below, which hides it when there is no
    // project.
    _modifier->setVisible(_projet && _droits.contains(droits::projets_manage));
    // The row may be absent from the local table. The code below dereferences _projet, so this
    // return has to stay ahead of it.
    if (!_projet) {
        definirTitre(QString());
        return ecranVide(QStringLiteral("Projet introuvable."));
    }
    definirTitre(_projet->code().value_or(_projet->nom()));
    // The body is handed over as a function together with _monnaie, because the amounts inside it
    // are formatted with that field.
    return corpsEnMonnaie(_session, _monnaie, [this] { return _corps(*_projet); });
}

// Builds the page from top to bottom: heading, dates, status actions, budget, movements, tasks,
// deletion. The widgets are new at each call, so no state may be kept in them.
QWidget *ProjetDetailPage::_corps(const ProjetLocal &projet)
{
    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);

    auto *entete = new QHBoxLayout;
    QLabel *nom = texteFiche(QStringLiteral("nom"), projet.nom());
    nom->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: bold;"));
    entete->addWidget(nom, 1);
    auto *statut = new Pastille(libelle(statutsProjet(), projet.statut()), couleurProjet(projet.statut()));
    statut->setObjectName(QStringLiteral("statut"));
    entete->addWidget(statut);
    colonne->addLayout(entete);

    if (projet.description() && !projet.description()->isEmpty())
        colonne->addWidget(texteFiche(QStringLiteral("description"), *projet.description()));
    QString periode = periodeProjet(projet);
    // A project with both planned dates reads "Du 01/03/2026 au 30/06/2026 (terminé le
    // 15/06/2026)"; without planned dates the leading space is left out and only the bracket
    // remains.
    if (projet.dateFinReelle())
        periode += (periode.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(terminé le ")
                   + FormatFr::dateIso(projet.dateFinReelle()) + QStringLiteral(")");
    QLabel *dates = texteFiche(QStringLiteral("dates"), periode);
    dates->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
    colonne->addWidget(dates);

    if (_droits.contains(droits::projets_manage) && !estFinal(projet.statut())) {
        auto *actions = new QHBoxLayout;
        for (const auto &[cle, nomStatut] : statutsProjet()) {
            // The status already held is skipped, and so is "planifie": from this page a project
            // cannot be sent back to planned.
            if (cle == projet.statut() || cle == QLatin1String("planifie"))
                continue;
            // The two final statuses are shown as verbs, while the others keep their own label
            // from the table.
            const QString libelleAction = cle == QLatin1String("termine")  ? QStringLiteral("Terminer")
                                          : cle == QLatin1String("annule") ? QStringLiteral("Annuler")
                                                                           : nomStatut;
            auto *puce = new QPushButton(libelleAction);
            puce->setObjectName(QStringLiteral("statut-") + cle);
            puce->setAutoDefault(false);
            puce->setCursor(Qt::PointingHandCursor);
            donnerRole(puce, Role::chip);
            // cle is captured by copy because the button outlives the loop.
            connect(puce, &QPushButton::clicked, this, [this, cle] {
                const QString uuid = _uuid;
                executer(this, _session, [&] { projetsDe(_session).changerStatutProjet(uuid, cle); });
            });
            actions->addWidget(puce);
        }
        actions->addStretch(1);
        colonne->addLayout(actions);
    }

    colonne->addWidget(separateur());
    colonne->addWidget(titreSection(QStringLiteral("titreBudget"), QStringLiteral("Budget")));
    colonne->addWidget(_budget());

    // Wider than the test on the status actions: a finished project still accepts expenses and
    // income, and only a cancelled one refuses them.
    if (_droits.contains(droits::projets_finances_manage) && lireProjetLocalStatut(projet.statut()) != ProjetLocalStatut::annule) {
        auto *rangee = new QHBoxLayout;
        QPushButton *depense =
            boutonFiche(QStringLiteral("depense"), icones::Forme::moins, QColor(couleurs::marine), QStringLiteral("Dépense"), Role::contour);
        QPushButton *recette =
            boutonFiche(QStringLiteral("recette"), icones::Forme::ajout, QColor(couleurs::marine), QStringLiteral("Recette"), Role::contour);
        connect(depense, &QPushButton::clicked, this,
                [this] { _ajouterMouvement(QStringLiteral("depense")); });
        connect(recette, &QPushButton::clicked, this,
                [this] { _ajouterMouvement(QStringLiteral("recette")); });
        rangee->addWidget(depense);
        rangee->addWidget(recette);
        colonne->addLayout(rangee);
    }
    if (!_mouvements.empty())
        colonne->addWidget(_mouvementsListe());

    colonne->addWidget(separateur());
    auto *titreTaches = new QHBoxLayout;
    titreTaches->addWidget(titreSection(QStringLiteral("titreTaches"), QStringLiteral("Tâches")), 1);
    if (_droits.contains(droits::taches_manage) && !estFinal(projet.statut())) {
        QPushButton *ajouter =
            boutonFiche(QStringLiteral("ajouterTache"), icones::Forme::ajout, QColor(couleurs::marine), QStringLiteral("Ajouter"), Role::texte);
        connect(ajouter, &QPushButton::clicked, this,
                [this] { NavigationGlobale::empiler(new TacheFormPage(_session, _uuid)); });
        titreTaches->addWidget(ajouter);
    }
    colonne->addLayout(titreTaches);
    // The flags ask for every task of this project, not just the user's own, and for a list
    // embedded in the page. It observes its tasks itself, which is why the page has no observer
    // for them.
    colonne->addWidget(new ListeTaches(_session, _uuid, false, true));

    if (_droits.contains(droits::projets_supprimer)) {
        QPushButton *supprimer = boutonSupprimer(QStringLiteral("Supprimer le projet"));
        // A clicked slot cannot await, so lancerAction starts the coroutine.
        connect(supprimer, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
        colonne->addWidget(supprimer);
    }
    colonne->addStretch(1);
    return corps;
}

// Takes the totals from the service and shows them as a bar and five lines. The totals are read
// once per call, so they change only when the body is built again.
QWidget *ProjetDetailPage::_budget()
{
    const BilanProjet bilan = projetsDe(_session).bilan(_uuid);
    const qint64 pct = bilan.consommationPct();
    auto *cadre = new QWidget;
    cadre->setObjectName(QStringLiteral("budget"));
    auto *colonne = new QVBoxLayout(cadre);
    colonne->setContentsMargins(0, 0, 0, 0);
    // The bar gets a fraction and stays green up to and including 100 %: 80 passes 0.8 in green,
    // 120 passes 1.2 in red.
    colonne->addWidget(barre(pct / 100.0, QColor(pct <= 100 ? vertBarre : rouge), QColor(vertBarre), 8));

    auto *grille = new QGridLayout;
    int rang = 0;
    // Adds one line to the grid and moves rang on, so the order of the calls is the order on
    // screen. It captures locals by reference and must not be kept beyond this method. The amount
    // is named nom and its caption nom followed by "Libelle".
    const auto ligne = [&](const QString &nom, const QString &libelleLigne, qint64 montant, std::optional<QRgb> couleur,
                           bool gras) {
        QLabel *gauche = texteFiche(nom + QStringLiteral("Libelle"), libelleLigne);
        QLabel *droite = texteFiche(nom, _monnaie.formater(montant));
        droite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QString style = gras ? QStringLiteral("font-weight: bold;") : QStringLiteral("font-weight: 500;");
        gauche->setStyleSheet(gras ? QStringLiteral("font-weight: bold;") : QString());
        if (couleur)
            style += QStringLiteral("color: %1;").arg(QColor(*couleur).name());
        droite->setStyleSheet(style);
        grille->addWidget(gauche, rang, 0);
        grille->addWidget(droite, rang, 1);
        ++rang;
    };
    // With a budget of 100 000, expenses of 120 000 and income of 150 000, reste is -20 000 and
    // resultat is 30 000: the budget is overrun although the project earns money.
    const qint64 reste = bilan.budgetPrevu - bilan.totalDepenses;
    const qint64 resultat = bilan.totalRecettes - bilan.totalDepenses;
    ligne(QStringLiteral("budgetPrevu"), QStringLiteral("Budget prévu"), bilan.budgetPrevu, std::nullopt, false);
    ligne(QStringLiteral("depenses"), QStringLiteral("Dépenses (%1 %)").arg(pct), bilan.totalDepenses, std::nullopt,
          false);
    // Red only below zero; a budget spent exactly keeps the normal colour.
    ligne(QStringLiteral("reste"), QStringLiteral("Reste du budget"), reste,
          reste < 0 ? std::optional<QRgb>(rouge) : std::nullopt, false);
    ligne(QStringLiteral("recettes"),
          QStringLiteral("Recettes (prévu ") + _monnaie.formater(bilan.revenuPrevu) + QStringLiteral(")"),
          bilan.totalRecettes, std::nullopt, false);
    // This line is always coloured, and a result of zero counts as green.
    ligne(QStringLiteral("resultat"), QStringLiteral("Résultat"), resultat, resultat < 0 ? rouge : vert, true);
    colonne->addLayout(grille);
    return cadre;
}

// Builds the folding list of movements, in the order in which _mouvements holds them. The rows are
// created even when the list is folded; the header only shows or hides their container.
QWidget *ProjetDetailPage::_mouvementsListe()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("mouvements"));
    auto *colonne = new QVBoxLayout(section);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto *entete = new QToolButton;
    entete->setObjectName(QStringLiteral("ouvrirMouvements"));
    entete->setText(QStringLiteral("Mouvements (%1)").arg(_mouvements.size()));
    entete->setCheckable(true);
    // The open state comes from the page, otherwise the list would fold again each time the body
    // is rebuilt, for example after a movement is deleted.
    entete->setChecked(_mouvementsOuverts);
    entete->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entete->setArrowType(_mouvementsOuverts ? Qt::DownArrow : Qt::RightArrow);
    colonne->addWidget(entete);
    auto *lignes = new QWidget;
    lignes->setObjectName(QStringLiteral("lignesMouvements"));
    lignes->setVisible(_mouvementsOuverts);
    auto *liste = new QVBoxLayout(lignes);
    liste->setContentsMargins(0, 0, 0, 0);
    // Connected after setChecked, so restoring the state does not run this slot; the arrow and the
    // visibility are therefore also set by hand above.
    connect(entete, &QToolButton::toggled, this, [this, entete, lignes](bool ouvert) {
        _mouvementsOuverts = ouvert;
        entete->setArrowType(ouvert ? Qt::DownArrow : Qt::RightArrow);
        lignes->setVisible(ouvert);
    });
    const bool finances = _droits.contains(droits::projets_finances_manage);
    for (const ProjetMouvementLocal &mouvement : _mouvements) {
        // Any type other than "depense" is drawn as income, with a green arrow pointing up.
        const bool depense = mouvement.type() == QLatin1String("depense");
        auto *ligne = new QWidget;
        ligne->setObjectName(QStringLiteral("mouvement-") + mouvement.uuid());
        auto *rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(0, 2, 0, 2);
        auto *fleche = new QLabel(depense ? QStringLiteral("↓") : QStringLiteral("↑"));
        fleche->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QColor(depense ? rouge : vert).name()));
        rangee->addWidget(fleche);
        auto *textes = new QVBoxLayout;
        textes->addWidget(texteFiche(QStringLiteral("libelle"), mouvement.libelle()));
        QLabel *date = texteFiche(QStringLiteral("date"), FormatFr::dateIso(mouvement.dateMouvement()));
        date->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
        textes->addWidget(date);
        rangee->addLayout(textes, 1);
        QLabel *montant = texteFiche(QStringLiteral("montant"), _monnaie.formater(mouvement.montantMineur()));
        montant->setStyleSheet(QStringLiteral("font-weight: 600;"));
        rangee->addWidget(montant);
        if (finances) {
            auto *effacer = new QToolButton;
            effacer->setObjectName(QStringLiteral("supprimerMouvement"));
            effacer->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::gris)));
            effacer->setCursor(Qt::PointingHandCursor);
            // The button needs its own copy of the uuid, since the loop's reference points into
            // _mouvements, which the observer may refill.
            const QString uuid = mouvement.uuid();
            connect(effacer, &QToolButton::clicked, this, [this, uuid] {
                executer(this, _session, [&] { projetsDe(_session).supprimerMouvement(uuid); });
            });
            rangee->addWidget(effacer);
        }
        liste->addWidget(ligne);
    }
    colonne->addWidget(lignes);
    return section;
}

// Opens the entry dialog for one movement. type is "depense" or "recette"; it picks the title here
// and is passed on unchanged to the service.
void ProjetDetailPage::_ajouterMouvement(const QString &type)
{
    const bool depense = type == QLatin1String("depense");
    auto *dialogue = new DialogueMouvement(depense ? QStringLiteral("Nouvelle dépense") : QStringLiteral("Nouvelle recette"),
                                           _monnaie.symbole(), window());
    // The dialog belongs to the window and not to this page. The QPointer becomes null once it is
    // destroyed, so the callback can tell that there are no fields left to read.
    const QPointer<DialogueMouvement> saisie(dialogue);
    dialogue->ouvrirPour(this, [this, saisie, type] {
        if (!saisie)
            return true;
        // Without a usable amount the callback returns false and nothing is written; otherwise its
        // result is that of executer.
        const std::optional<qint64> montant = saisie->montantLu(QStringLiteral("montant"), _monnaie);
        if (!montant)
            return false;
        const QString libelle = saisie->libelle();
        const QString uuid = _uuid;
        // The label, the uuid and the type are all strings, so the compiler would not notice two
        // of them swapped.
        return executer(this, _session, [&] { projetsDe(_session).ajouterMouvement(libelle, *montant, uuid, type); });
    });
}

// Asks for confirmation, then deletes. The deletion is passed as a function so that it runs only
// after the user agrees.
QCoro::Task<> ProjetDetailPage::_supprimer()
{
    const bool fait = co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Supprimer ce projet ?"),
        QStringLiteral("Impossible s'il a des tâches ou des mouvements."),
        [this] { projetsDe(_session).supprimerProjet(_uuid); },
        QStringLiteral("Projet supprimé."));
    // The page closes only after a deletion that went through; in the other cases it stays open on
    // the project.
    if (fait)
        fermerPage(this);
}
