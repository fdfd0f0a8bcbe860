/*
 * Shows one task and lets the user move it, comment on it or delete it. The constructor starts
 * observing the row into _tache, and construireCorps() builds from it either the task's page,
 * through _corps(), or the not-found screen. The progress and status buttons write through the
 * projects service without touching the widgets: the changed row comes back through the
 * observation and the body is built again. Comments have an observation of their own, and the one
 * being typed lives in _commentaire.
 */
#include "ui/projets/tache_detail_page.h"

#include "domain/format_fr.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "projets/projets_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/pastille.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/projets/projets_de.h"
#include "ui/projets/vocabulaire_projets.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vocabulaire_projets;

namespace {

constexpr QRgb rougeRetard = couleurs::rouge, brunProjet = couleurs::etat::brun;

// The comments of the task, oldest first, live.
class Commentaires : public QWidget
{
public:
    // _colonne is set before the observation starts, since the callback fills it. The callback
    // captures this widget, which owns the observation and so takes it down with itself.
    Commentaires(ProjetsService &service, const QString &tacheUuid)
        : _colonne(new QVBoxLayout(this))
    {
        setObjectName(QStringLiteral("commentaires"));
        _colonne->setContentsMargins(0, 0, 0, 0);
        _surveillance = service.observerCommentaires(
            tacheUuid, [this](const std::vector<TacheCommentaireLocal> &lignes) { _construire(lignes); });
    }

private:
    // Replaces the rows as a whole rather than comparing old and new; an empty list leaves an
    // empty column.
    void _construire(const std::vector<TacheCommentaireLocal> &lignes)
    {
        // takeAt() returns null once the layout is empty, which ends the loop. It hands the item
        // over to the caller, hence the delete below; the item does not own its widget, which is
        // disposed of separately.
        while (QLayoutItem *element = _colonne->takeAt(0)) {
            if (QWidget *ancien = element->widget()) {
                // The old row leaves the widget tree at once, so it is not seen beside the new
                // ones, but it is destroyed later from the event loop, when none of its events can
                // still be in progress.
                ancien->hide();
                ancien->setParent(nullptr);
                ancien->deleteLater();
            }
            delete element;
        }
        for (const TacheCommentaireLocal &commentaire : lignes) {
            auto *ligne = new QWidget;
            ligne->setObjectName(QStringLiteral("commentaire"));
            auto *rangee = new QHBoxLayout(ligne);
            rangee->setContentsMargins(0, 2, 0, 2);
            auto *bulle = new QLabel(QStringLiteral("💬"));
            rangee->addWidget(bulle, 0, Qt::AlignTop);
            auto *textes = new QVBoxLayout;
            textes->addWidget(texteFiche(QStringLiteral("texteCommentaire"), commentaire.texte()));
            // Without an author's name the line is just two spaces and the date.
            QLabel *signature = texteFiche(QStringLiteral("signature"), commentaire.auteurNom().value_or(QString())
                                                                       + QStringLiteral("  ")
                                                                       + FormatFr::dateIso(commentaire.creeLe()));
            signature->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
            textes->addWidget(signature);
            rangee->addLayout(textes, 1);
            _colonne->addWidget(ligne);
        }
    }

    QVBoxLayout *_colonne;
    // Declared after _colonne, so it is destroyed first and the layout pointer is still there
    // while the observation ends.
    std::unique_ptr<RequeteSurveillee> _surveillance;
};

} // namespace

TacheDetailPage::TacheDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageFiche(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("tacheDetail"));
    page()->placerSousTitre(new BandeauSynchro(session));
    // The row reaches _tache through this observation, which is why charger() has nothing to load.
    // The parameter uuid was moved from above, so the member is the one to read.
    _surveillance = projetsDe(session).observerTache(_uuid, tenir(_tache));
}

TacheDetailPage::~TacheDetailPage() = default;

QCoro::Task<> TacheDetailPage::charger()
{
    // Needed even with nothing to load: without it the function would not be a coroutine and would
    // return no task.
    co_return;
}

QWidget *TacheDetailPage::construireCorps()
{
    if (!_tache) {
        definirTitre(QString());
        return ecranVide(QStringLiteral("Tâche introuvable."));
    }
    definirTitre(QStringLiteral("Tâche"));
    return _corps(*_tache);
}

// Names, rights and project are read again at each build and not kept in members. The order of the
// blocks below is their order on the page.
QWidget *TacheDetailPage::_corps(const TacheLocale &tache)
{
    ProjetsService &service = projetsDe(_session);
    const Noms noms = nomsUtilisateurs(*_session.db());
    const QSet<QString> droitsUtilisateur = service.mesDroits();
    // A free task has no project uuid and is not looked up. The typed empty optional gives both
    // branches of the condition the same type.
    const std::optional<ProjetLocal> projet =
        tache.projetUuid() ? service.projet(*tache.projetUuid()) : std::optional<ProjetLocal>();
    // Judged against the clock at build time, so a task that falls due while the page is open is
    // marked late at the next build.
    const bool retard = ProjetsService::enRetard(tache, QDateTime::currentDateTime());
    const QColor couleur = couleurTache(tache.statut());

    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);

    auto *entete = new QHBoxLayout;
    QLabel *titre = texteFiche(QStringLiteral("titreTache"), tache.titre());
    titre->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: bold;"));
    entete->addWidget(titre, 1);
    auto *statut = new Pastille(libelle(statutsTache(), tache.statut()), couleur);
    statut->setObjectName(QStringLiteral("statut"));
    entete->addWidget(statut);
    colonne->addLayout(entete);

    auto *puces = new QHBoxLayout;
    auto *priorite = new Pastille(QStringLiteral("Priorité ") + libelle(priorites(), tache.priorite()).toLower(),
                                  couleurPriorite(tache.priorite()));
    priorite->setObjectName(QStringLiteral("priorite"));
    puces->addWidget(priorite);
    if (projet) {
        auto *nomProjet = new Pastille(projet->nom(), QColor(brunProjet));
        nomProjet->setObjectName(QStringLiteral("projet"));
        puces->addWidget(nomProjet);
    }
    puces->addStretch(1);
    colonne->addLayout(puces);

    if (tache.description() && !tache.description()->isEmpty())
        colonne->addWidget(texteFiche(QStringLiteral("description"), *tache.description()));
    // A person missing from the names still gets a line, under the plain word "Utilisateur"; a
    // task without anyone gets none.
    if (tache.responsableUuid()) {
        const QString nom = nomDe(noms, *tache.responsableUuid());
        colonne->addWidget(texteFiche(QStringLiteral("assignee"),
                                 QStringLiteral("Assignée à : ") + (nom.isEmpty() ? QStringLiteral("Utilisateur") : nom)));
    }
    if (tache.dateDebut())
        colonne->addWidget(texteFiche(QStringLiteral("debut"), QStringLiteral("Début : ") + FormatFr::dateIso(tache.dateDebut())));
    if (tache.dateEcheance()) {
        QLabel *echeance = texteFiche(QStringLiteral("echeance"), QStringLiteral("Échéance : ") + FormatFr::dateIso(tache.dateEcheance())
                                                                 + (retard ? QStringLiteral("  (EN RETARD)") : QString()));
        if (retard)
            echeance->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(rougeRetard).name()));
        colonne->addWidget(echeance);
    }
    // The duration is held in hundredths of an hour: 150 stands for one and a half hours.
    if (tache.dureeEstimeeCentiemes())
        colonne->addWidget(texteFiche(QStringLiteral("duree"), QStringLiteral("Durée estimée : ")
                                                              + FormatFr::decimal(*tache.dureeEstimeeCentiemes(), 2, 1)
                                                              + QStringLiteral(" h")));

    colonne->addWidget(separateur());
    QLabel *avancement =
        texteFiche(QStringLiteral("avancement"), QStringLiteral("Avancement : %1 %").arg(tache.progression()));
    avancement->setStyleSheet(QStringLiteral("font-weight: bold;"));
    colonne->addWidget(avancement);
    // The bar takes a fraction, and 100.0 keeps the division out of integers: 75 / 100.0 gives
    // 0.75, where 75 / 100 would give 0.
    colonne->addWidget(barre(tache.progression() / 100.0, couleur, couleur, 8));

    auto *paliers = new QHBoxLayout;
    for (const qint64 palier : {0, 25, 50, 75, 100}) {
        auto *bouton = new QPushButton(QStringLiteral("%1 %").arg(palier));
        bouton->setObjectName(QStringLiteral("palier-%1").arg(palier));
        bouton->setAutoDefault(false);
        bouton->setCursor(Qt::PointingHandCursor);
        donnerRole(bouton, Role::chip);
        // Sends a progress and no status; the status buttons below do the reverse. Any link
        // between the two is left to avancerTache().
        connect(bouton, &QPushButton::clicked, this, [this, palier] { _avancer(std::nullopt, palier); });
        paliers->addWidget(bouton);
    }
    paliers->addStretch(1);
    colonne->addLayout(paliers);

    auto *statuts = new QHBoxLayout;
    for (const auto &[cle, nom] : statutsTache()) {
        // The present status gets no button, so those shown each ask for a different one.
        if (cle == tache.statut())
            continue;
        // Two statuses are worded as an action; the others use their label from the vocabulary.
        const QString texteBouton = cle == QLatin1String("a_faire")   ? QStringLiteral("Remettre à faire")
                                    : cle == QLatin1String("termine") ? QStringLiteral("Marquer terminée")
                                                                      : nom;
        auto *bouton = new QPushButton(texteBouton);
        bouton->setObjectName(QStringLiteral("statut-") + cle);
        bouton->setAutoDefault(false);
        bouton->setCursor(Qt::PointingHandCursor);
        donnerRole(bouton, Role::contour);
        // cle is copied into the handler, which runs long after the loop's reference is gone.
        connect(bouton, &QPushButton::clicked, this, [this, cle] { _avancer(cle, std::nullopt); });
        statuts->addWidget(bouton);
    }
    statuts->addStretch(1);
    colonne->addLayout(statuts);

    colonne->addWidget(separateur());
    QLabel *titreCommentaires = texteFiche(QStringLiteral("titreCommentaires"), QStringLiteral("Commentaires"));
    titreCommentaires->setStyleSheet(QStringLiteral("font-weight: bold;"));
    colonne->addWidget(titreCommentaires);
    // Each build of the body makes a new list with its own observation; the former one goes with
    // the former body.
    colonne->addWidget(new Commentaires(service, tache.uuid()));

    auto *saisie = new QHBoxLayout;
    // Starts from _commentaire, so that a half-typed comment comes back when a change to the task
    // rebuilds the body.
    auto *champ = new QLineEdit(_commentaire);
    champ->setObjectName(QStringLiteral("nouveauCommentaire"));
    champ->setPlaceholderText(QStringLiteral("Ajouter un commentaire"));
    connect(champ, &QLineEdit::textChanged, this, [this](const QString &texte) { _commentaire = texte; });
    auto *envoyer = new QToolButton;
    envoyer->setObjectName(QStringLiteral("envoyer"));
    envoyer->setToolTip(QStringLiteral("Envoyer"));
    envoyer->setIcon(icones::icone(icones::Forme::renvoyer, QColor(couleurs::marine)));
    envoyer->setCursor(Qt::PointingHandCursor);
    // The body, and champ with it, may be replaced before the handler is done. The QPointer then
    // reads null, where a plain pointer would dangle.
    connect(envoyer, &QToolButton::clicked, this, [this, champ = QPointer<QLineEdit>(champ)] {
        const QString uuid = _uuid;
        const QString texteCommentaire = _commentaire;
        if (executer(this, _session, [&] { projetsDe(_session).commenter(uuid, texteCommentaire); })) {
            // Reached on success alone, so a comment that could not be sent stays in the field.
            // The member is cleared by itself because champ, whose textChanged would do it, may be
            // gone.
            _commentaire.clear();
            if (champ)
                champ->clear();
        }
    });
    saisie->addWidget(champ, 1);
    saisie->addWidget(envoyer);
    colonne->addLayout(saisie);

    // Without the right the button is not built at all, rather than shown disabled.
    if (droitsUtilisateur.contains(droits::taches_supprimer)) {
        QPushButton *supprimer = boutonSupprimer(QStringLiteral("Supprimer la tâche"));
        connect(supprimer, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
        colonne->addWidget(supprimer);
    }
    colonne->addStretch(1);
    return corps;
}

// Each button fills one of the two arguments and leaves the other empty. The result of executer()
// is not needed, as a successful change shows through the observed row.
void TacheDetailPage::_avancer(std::optional<QString> statut, std::optional<qint64> progression)
{
    const QString uuid = _uuid;
    executer(this, _session, [&] { projetsDe(_session).avancerTache(uuid, statut, progression); });
}

// Waits for the user's answer without blocking the event loop. The page closes after a completed
// deletion and stays open otherwise.
QCoro::Task<> TacheDetailPage::_supprimer()
{
    const bool fait = co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Supprimer cette tâche ?"),
        QStringLiteral("Cette action est définitive."),
        [this] { projetsDe(_session).supprimerTache(_uuid); },
        QStringLiteral("Tâche supprimée."));
    if (fait)
        fermerPage(this);
}
