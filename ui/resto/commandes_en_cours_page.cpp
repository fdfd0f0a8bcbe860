/*
 * Lists the active restaurant orders and opens the chosen one in CommandeRestoPage. Two watchers
 * feed _tables and _commandes, and each update asks _contenu to rebuild. The rebuild passes
 * through AvecAttente, which supplies the identifiers still waiting, then AvecMonnaie, which
 * supplies the currency, and ends in _liste, which draws one row per order.
 */
#include "ui/resto/commandes_en_cours_page.h"

#include "data/requete_surveillee.h"
#include "data/resto/resto_commandes_etats.h"
#include "domain/monnaie.h"
#include "resto/resto_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/resto/commande_resto_page.h"
#include "ui/commun/icones_salle.h"
#include "ui/resto/resto_de.h"
#include "ui/commun/avec_monnaie.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using Etats = RestoCommandesEtats;

// "Table 4 - Salon", or "À emporter" without a table known here.
QString titre(const CommandeRestoLocale &commande, const QHash<QString, TableRestoLocale> &tables)
{
    // constEnd() stands for both "no table on the order" and "table not in the map", so one
    // comparison covers the two cases.
    const auto table = commande.tableUuid() ? tables.constFind(*commande.tableUuid()) : tables.constEnd();
    return table != tables.constEnd() ? RestoService::libelleTable(*table) : QStringLiteral("À emporter");
}

QString sousTitre(const CommandeRestoLocale &commande)
{
    QString texte = commande.numero().value_or(QString());
    // A missing number was turned into an empty string just above, so absent and empty numbers get
    // the same wording.
    if (texte.isEmpty())
        texte = QStringLiteral("Numéro en attente");
    texte += QStringLiteral("  -  ") + commande.serveurNom().value_or(QString());
    if (commande.statut() == Etats::attente)
        texte += QStringLiteral("  -  EN ATTENTE");
    return texte;
}

} // namespace

CommandesEnCoursPage::CommandesEnCoursPage(SessionController &session, bool embarquee, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("commandesEnCours"));
    // _contenu must exist before the watchers below are set up, since their callbacks call it. The
    // inner lambda copies enAttente because it can run again after the outer call, whose reference
    // would then be gone.
    _contenu = new AvecAttente(session, [this](const QSet<QString> &enAttente) {
        return new AvecMonnaie(_session, [this, enAttente](const Monnaie &monnaie) { return _liste(enAttente, monnaie); });
    });
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    if (embarquee) {
        disposition->addWidget(_contenu);
    } else {
        auto *page = new PageTitree(QStringLiteral("Commandes en cours"));
        // The rows take the whole width, not the page's centred column.
        page->findChild<QWidget *>(QStringLiteral("defilement"))->hide();
        page->layout()->addWidget(_contenu);
        // The factor can be set only once the widget is in the layout. The cast is not checked at
        // run time: it relies on PageTitree using a QVBoxLayout.
        static_cast<QVBoxLayout *>(page->layout())->setStretchFactor(_contenu, 1);
        disposition->addWidget(page);
    }

    RestoService &resto = restoDe(session);
    _surveillanceTables = resto.observerTables([this](const std::vector<TableRestoLocale> &tables) {
        // Clearing first drops tables that are no longer reported. The rebuild comes last because
        // titre looks names up in this map.
        _tables.clear();
        for (const TableRestoLocale &table : tables)
            _tables.insert(table.uuid(), table);
        _contenu->reconstruire();
    });
    _surveillanceCommandes = resto.observerCommandesActives([this](const std::vector<CommandeRestoLocale> &commandes) {
        _commandes = commandes;
        _contenu->reconstruire();
    });
}

CommandesEnCoursPage::~CommandesEnCoursPage() = default;

QWidget *CommandesEnCoursPage::_liste(const QSet<QString> &enAttente, const Monnaie &monnaie)
{
    if (_commandes.empty())
        return ecranVide(QStringLiteral("Aucune commande en cours."));
    std::vector<QWidget *> lignes;
    for (const CommandeRestoLocale &commande : _commandes)
        lignes.push_back(_ligne(commande, enAttente.contains(commande.uuid()), monnaie));
    // The list brings its own scrolling, needed because the titled page's scroll area is hidden.
    // The resizable setting lets the rows follow the width of the view.
    auto *defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(lignes_referentiels::liste(lignes));
    return defilement;
}

QWidget *CommandesEnCoursPage::_ligne(const CommandeRestoLocale &commande, bool enAttente, const Monnaie &monnaie)
{
    // Grey marks an order on hold, navy any other status. The icon's shape follows the sale type,
    // not the table lookup that titre makes.
    const QColor teinte(commande.statut() == Etats::attente ? couleurs::gris : couleurs::marine);
    const bool emporter = commande.typeVente() == Etats::emporter;
    auto *ligne = new LigneCompte(
        icones_salle::dessin(emporter ? icones_salle::Forme::emporter : icones_salle::Forme::table, 28, teinte),
        titre(commande, _tables), sousTitre(commande));
    ligne->setObjectName(QStringLiteral("commande-") + commande.uuid());
    // The drawn shape and colour are also kept as properties, so they can be read back from the
    // widget without examining its pixels.
    ligne->icone()->setProperty("marque", emporter ? QStringLiteral("emporter") : QStringLiteral("table"));
    ligne->icone()->setProperty("teinte", teinte.name());
    if (enAttente)
        ligne->ajouterFin(pastilleAttente());
    auto *total = new QLabel(monnaie.formater(commande.totalMineur()));
    total->setObjectName(QStringLiteral("total"));
    total->setTextFormat(Qt::PlainText);
    total->setStyleSheet(QStringLiteral("font-weight: 700;"));
    ligne->ajouterFin(total);
    // The identifier and table are copied into the lambda because commande refers to an element of
    // _commandes, which the next update replaces. A take-away order passes on an empty table,
    // which the order page accepts.
    connect(ligne, &LigneCompte::clicked, this, [this, uuid = commande.uuid(), table = commande.tableUuid()] {
        NavigationGlobale::empiler(new CommandeRestoPage(_session, uuid, table));
    });
    return ligne;
}
