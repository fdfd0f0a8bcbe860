/*
 * Loads and draws the decision dashboard in two steps. charger() computes the figures on this
 * device and leaves them in _contenu, with the last synchronisation date in _derniereSynchro;
 * construireCorps() then builds the widgets from these two members alone, without reading the
 * database. An empty _contenu tells the second step that the report is not available, and an
 * explanatory screen replaces the tiles, the chart and the two lists.
 */
#include "ui/rapports/decisionnel_page.h"

#include "data/app_database.h"
#include "data/donnees_recues.h"
#include "rapports/rapports_locaux.h"
#include "session/session_controller.h"
#include "socle/base/operation_interrompue_exception.h"
#include "socle/theme/couleurs_graphiques.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/disposition_flux.h"
#include "ui/rapports/formes_rapport.h"
#include "ui/rapports/graphique_decisionnel.h"
#include "ui/rapports/vues_rapport.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QFontInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString cleDecisionnel = QStringLiteral("decisionnel");

// The tile comes back without a parent: the layout it is added to takes it over. The fixed width
// keeps the tiles in even columns whatever the length of their texts.
QWidget *indicateur(const IndicateurDecisionnel &contenu)
{
    auto *tuile = new QWidget;
    tuile->setObjectName(QStringLiteral("indicateur"));
    tuile->setFixedWidth(170);
    donnerRole(tuile, Role::carte);
    auto *colonne = new QVBoxLayout(tuile);
    colonne->addWidget(texteSimple(QStringLiteral("libelleIndicateur"), Role::petit, contenu.libelle));
    QLabel *valeur = texteSimple(QStringLiteral("valeurIndicateur"), Role::texte, contenu.valeur);
    QFont police = valeur->font();
    police.setBold(true);
    // QFontInfo gives the size really in use, where the font's own pointSizeF() is -1 when it was
    // set in pixels. A 10 point text becomes 12 points.
    police.setPointSizeF(QFontInfo(police).pointSizeF() * 1.2);
    valeur->setFont(police);
    colonne->addWidget(valeur);
    if (contenu.detail) {
        QLabel *detail = texteSimple(QStringLiteral("detailIndicateur"), Role::petit, *contenu.detail);
        detail->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurSigne(contenu.signe)).name()));
        colonne->addWidget(detail);
    }
    return tuile;
}

QWidget *legende(const QString &libelle, QRgb couleur)
{
    auto *vue = new QWidget;
    auto *rangee = new QHBoxLayout(vue);
    rangee->setContentsMargins(0, 0, 0, 0);
    auto *carre = new QWidget;
    carre->setFixedSize(12, 12);
    // The square has no content of its own, so it shows only if Qt paints the background set by
    // its style sheet, which this attribute asks for.
    carre->setAttribute(Qt::WA_StyledBackground);
    carre->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(couleur).name()));
    rangee->addWidget(carre);
    rangee->addWidget(texteSimple(QStringLiteral("legende"), Role::petit, libelle));
    return vue;
}

QLabel *titre(const QString &texte)
{
    QLabel *vue = texteSimple(QStringLiteral("section"), Role::petit, texte);
    QFont police = vue->font();
    police.setBold(true);
    vue->setFont(police);
    return vue;
}

} // namespace

DecisionnelPage::DecisionnelPage(SessionController &session, Horloge horloge, QWidget *parent)
    : PageChargee(QStringLiteral("Tableau de bord décisionnel"), parent)
    , _session(session)
    , _horloge(std::move(horloge))
{
    setObjectName(QStringLiteral("decisionnelPage"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

QCoro::Task<> DecisionnelPage::charger()
{
    AppDatabase *db = _session.db();
    // Without a database the load is abandoned by exception, which keeps this case apart from a
    // report that is merely unavailable on the device.
    if (!db)
        throw OperationInterrompueException();
    RapportsLocaux locaux(*db, _horloge);
    // Read before the co_await, after which the session is not consulted again: the amounts are
    // written in the currency the load began with.
    const Monnaie monnaie = monnaieSession(_session);
    _derniereSynchro = derniereSynchro(*db);
    // Emptied before the early return and the calculation, so that a reload that finds the report
    // unavailable, or that throws, does not leave the previous figures in place.
    _contenu.reset();
    if (!locaux.disponible(cleDecisionnel))
        co_return;
    // Named locals live in the coroutine's frame, so both arguments stay valid while the
    // calculation is suspended, even if it keeps references to them.
    QString cle = cleDecisionnel;
    RapportsLocaux::Parametres params;
    const RapportsLocaux::Json donnees = co_await garde()(locaux.calculer(cle, params));
    _contenu = contenuDecisionnel(donnees, FormesRapport(monnaie));
}

QWidget *DecisionnelPage::construireCorps()
{
    if (!_contenu)
        return ecranVide(QStringLiteral("Ces données ne sont pas (encore) sur cet appareil : connectez-vous une fois pour "
                                        "les charger, ou votre groupe de droits n'y donne pas accès."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("tableauDecisionnel"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(texteSimple(QStringLiteral("ligneSynchro"), Role::petit, ligneSynchroDecisionnel(_derniereSynchro)));

    auto *tuiles = new QWidget;
    tuiles->setObjectName(QStringLiteral("indicateurs"));
    auto *flux = new DispositionFlux(tuiles);
    for (const IndicateurDecisionnel &contenu : _contenu->indicateurs)
        flux->addWidget(indicateur(contenu));
    colonne->addWidget(tuiles);

    colonne->addWidget(titre(QStringLiteral("12 derniers mois")));
    auto *legendes = new QHBoxLayout;
    // The legend and the bars take their colours from the same two constants; a colour changed
    // here must change in GraphiqueDecisionnel::paintEvent as well.
    legendes->addWidget(legende(QStringLiteral("Chiffre d'affaires"), couleurs::graphique::ventes));
    legendes->addWidget(legende(QStringLiteral("Dépenses"), couleurs::graphique::depenses));
    legendes->addStretch(1);
    colonne->addLayout(legendes);
    // The chart receives its own copy of the months, so it can go on painting after a new
    // charger() has emptied _contenu.
    colonne->addWidget(new GraphiqueDecisionnel(_contenu->mois));

    // Adds a heading, then either the replacement text or one row per item, directly at the end of
    // colonne: the order of the calls below is the order on screen.
    const auto liste = [&](const QString &entete, const QString &vide, const std::vector<LigneRapport> &lignes) {
        colonne->addWidget(titre(entete));
        if (lignes.empty())
            colonne->addWidget(texteSimple(QStringLiteral("listeVide"), Role::petit, vide));
        for (const LigneRapport &ligne : lignes)
            colonne->addWidget(vueElement(ligne));
    };
    liste(QStringLiteral("Meilleurs produits du mois"), QStringLiteral("Aucune vente ce mois."), _contenu->produits);
    liste(QStringLiteral("Meilleurs clients du mois"), QStringLiteral("Aucune vente à un client enregistré ce mois."),
          _contenu->clients);
    return corps;
}
