/*
 * Builds the form that creates a task; it does not change existing ones. charger() reads the user
 * names and the projects still open, construireCorps() builds the fields, and _creer() checks them
 * and hands a TacheSaisie to the projects service. Project, assignee and priority are kept in
 * members by the widgets' handlers, while title, description, dates and duration are read from the
 * widgets on submission.
 */
#include "ui/projets/tache_form_page.h"

#include "data/app_database.h"
#include "projets/projets_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/projets/ligne_date.h"
#include "ui/projets/projets_de.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vocabulaire_projets;

// A blank text gives the default DureeLue, "1,5" gives 1.5 hours, and "abc" gives no hours with
// the readable flag false, which _creer() turns into an error.
DureeLue lireDuree(const QString &texte)
{
    QString net = texte.trimmed();
    if (net.isEmpty())
        return {};
    net.replace(QLatin1Char(','), QLatin1Char('.'));
    bool lu = false;
    const double heures = net.toDouble(&lu);
    if (!lu)
        return {std::nullopt, false};
    return {heures, true};
}

TacheFormPage::TacheFormPage(SessionController &session, std::optional<QString> projetUuid, QWidget *parent)
    : PageChargee(QStringLiteral("Nouvelle tâche"), parent)
    , _session(session)
    , _projet(std::move(projetUuid))
{
    // The optional project uuid was stored above and preselects the list in construireCorps();
    // without one the task starts free.
    setObjectName(QStringLiteral("tacheForm"));
}

TacheFormPage::~TacheFormPage() = default;

QCoro::Task<> TacheFormPage::charger()
{
    AppDatabase &db = *_session.db();
    _noms = nomsUtilisateurs(db);
    const auto &table = db.projetsLocaux();
    // Finished and cancelled projects are filtered out in the query, so the list does not offer
    // them. The rest come sorted by name.
    const std::vector<QString> clos{texteDe(ProjetLocalStatut::termine), texteDe(ProjetLocalStatut::annule)};
    _ouverts = db.selectionner(table, {.condition = !table.statut().dans(clos), .ordre = {table.nom().croissant()}});
    co_return;
}

QWidget *TacheFormPage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    _titre = new ChampTexte(QStringLiteral("Titre"));
    _titre->setObjectName(QStringLiteral("titreTache"));
    disposition->addWidget(_titre);
    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("description"));
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 3 + 16);
    disposition->addWidget(blocChamp(QStringLiteral("blocDescription"), QStringLiteral("Description"), _description));

    _choixProjet = new QComboBox;
    _choixProjet->setObjectName(QStringLiteral("projet"));
    // Row 0 carries no uuid and stands for a task without a project; the handler below depends on
    // its place.
    _choixProjet->addItem(QStringLiteral("Aucun (tâche libre)"));
    for (const ProjetLocal &projet : _ouverts)
        _choixProjet->addItem(projet.nom(), projet.uuid());
    // findData() returns -1 for a uuid that is not in the list, and max() turns it into row 0.
    if (_projet)
        _choixProjet->setCurrentIndex(std::max(0, _choixProjet->findData(*_projet)));
    // activated answers to the user's choice and not to setCurrentIndex() above, so the
    // preselection does not go through this handler.
    connect(_choixProjet, &QComboBox::activated, this, [this](int index) {
        _projet = index > 0 ? std::optional(_choixProjet->itemData(index).toString()) : std::nullopt;
    });
    disposition->addWidget(blocChamp(QStringLiteral("blocProjet"), QStringLiteral("Projet"), _choixProjet));

    _choixResponsable = new QComboBox;
    _choixResponsable->setObjectName(QStringLiteral("responsable"));
    _choixResponsable->addItem(QStringLiteral("Personne"));
    for (const auto &[uuid, nom] : _noms)
        _choixResponsable->addItem(nom, uuid);
    // The same convention as for the project: row 0 means nobody, and any later row gives the uuid
    // stored as its data.
    connect(_choixResponsable, &QComboBox::activated, this, [this](int index) {
        _responsable = index > 0 ? std::optional(_choixResponsable->itemData(index).toString()) : std::nullopt;
    });
    disposition->addWidget(blocChamp(QStringLiteral("blocResponsable"), QStringLiteral("Assignée à"), _choixResponsable));

    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("priorites"));
    auto *puces = new QHBoxLayout(rangee);
    puces->setContentsMargins(0, 0, 0, 0);
    // A button group is exclusive by default: checking one chip unchecks the others, and clicking
    // the checked chip leaves it checked. As a child of rangee it goes away with the chips.
    auto *groupe = new QButtonGroup(rangee);
    for (const auto &[cle, nom] : priorites()) {
        auto *puce = new QPushButton(nom);
        puce->setObjectName(QStringLiteral("priorite-") + cle);
        puce->setCheckable(true);
        // The checked chip comes from _priorite, the value _creer() sends, and the handler below
        // keeps the two in step.
        puce->setChecked(cle == _priorite);
        puce->setAutoDefault(false);
        donnerRole(puce, Role::chip);
        groupe->addButton(puce);
        connect(puce, &QPushButton::clicked, this, [this, cle] { _priorite = cle; });
        puces->addWidget(puce);
    }
    puces->addStretch(1);
    disposition->addWidget(rangee);

    _debut = new LigneDate(QStringLiteral("debut"), QStringLiteral("Début : "), QStringLiteral("Début : non défini"),
                           std::nullopt);
    disposition->addWidget(_debut);
    _echeance = new LigneDate(QStringLiteral("echeance"), QStringLiteral("Échéance : "),
                              QStringLiteral("Échéance : non définie"), std::nullopt);
    disposition->addWidget(_echeance);
    _duree = new ChampTexte(QStringLiteral("Durée estimée (heures)"));
    _duree->setObjectName(QStringLiteral("duree"));
    // This guides on-screen keyboards but filters nothing, so lireDuree() still has to judge the
    // text.
    _duree->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_duree);

    QPushButton *creer = boutonFiche(QStringLiteral("creer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                     QStringLiteral("Créer la tâche"), Role::primaire);
    connect(creer, &QPushButton::clicked, this, &TacheFormPage::_creer);
    disposition->addWidget(creer);
    return formulaire;
}

// The duration is read first because its flag is one of the two conditions checked. A title made
// of spaces counts as empty, and nothing reaches the service until both conditions pass.
void TacheFormPage::_creer()
{
    const DureeLue duree = lireDuree(_duree->champ()->text());
    if (!controlerChamps(this, {{_titre, _titre->texte().trimmed().isEmpty(), QStringLiteral("Le titre de la tâche est obligatoire.")},
                                {_duree, !duree.lisible, QStringLiteral("Durée estimée invalide.")}}))
        return;
    const TacheSaisie saisie{.titre = _titre->champ()->text(),
                             .description = _description->toPlainText(),
                             .projetUuid = _projet,
                             .responsableUuid = _responsable,
                             .priorite = _priorite,
                             .dateDebut = _debut->valeur(),
                             .dateEcheance = _echeance->valeur(),
                             .dureeEstimeeHeures = duree.heures};
    // The page closes once the task is created; after a failure it stays open with the fields as
    // they were.
    if (executer(this, _session, [&] { projetsDe(_session).creerTache(saisie); }, QStringLiteral("Tâche créée.")))
        fermerPage(this);
}
