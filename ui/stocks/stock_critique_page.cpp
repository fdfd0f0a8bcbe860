/*
 * Shows the stock value followed by one row per product in alert. Loading and drawing are
 * separate: charger fills _valeur, _alertes and _monnaie from the stock service and the session,
 * and construireCorps only lays out those members, so it needs charger to have run. A database
 * listener asks for a reload when one of the two tables it watches changes.
 */
#include "ui/stocks/stock_critique_page.h"

#include "data/app_database.h"
#include "domain/quantite.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/stocks/stocks_de.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QRgb ambre = couleurs::etat::ambre;

QLabel *chiffre(const QString &nom, const QString &texte, QRgb couleur)
{
    QLabel *etiquette = texteSimple(nom, Role::texte, texte);
    // The style sheet sets the labels' font: a font of its own would not show.
    etiquette->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(QColor(couleur).name()));
    return etiquette;
}

} // namespace

StockCritiquePage::StockCritiquePage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Stock critique"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("stockCritique"));
    if (AppDatabase *db = session.db()) {
        // Captured by value below, as the callback outlives this constructor.
        const QSet<QString> lues{db->produitsLocaux().nomSql(), db->mouvementsStockLocaux().nomSql()};
        _abonnement = db->ecouterChangements([this, lues](const QSet<QString> &tables) {
            // Changes before the first load are ignored, since that load will read current data
            // anyway; later ones count only if they touch one of the two tables.
            if (estChargee() && tables.intersects(lues))
                recharger();
        });
    }
}

StockCritiquePage::~StockCritiquePage() = default;

QCoro::Task<> StockCritiquePage::charger()
{
    _chargerAlertes();
    co_return;
}

// The three values are read together, so the amount and the currency it is formatted in come from
// the same load.
void StockCritiquePage::_chargerAlertes()
{
    StocksService &stocks = stocksDe(_session);
    _valeur = stocks.valeurStock();
    _alertes = stocks.produitsEnAlerte();
    _monnaie = monnaieSession(_session);
}

QWidget *StockCritiquePage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("alertes"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *valeur = new LigneCompte(icones::dessin(icones::Forme::paiements, 24, QColor(couleurs::marine)),
                                   QStringLiteral("Valeur du stock (CMUP)"));
    valeur->setObjectName(QStringLiteral("valeurStock"));
    valeur->ajouterFin(chiffre(QStringLiteral("valeur"), _monnaie.formater(_valeur), couleurs::texteChip));
    disposition->addWidget(valeur);
    // The value row stays above this message; with no alerts the loop below adds nothing.
    if (_alertes.empty()) {
        disposition->addWidget(
            ecranVide(QStringLiteral("Aucun produit sous son seuil d'alerte.\nDéfinissez un seuil dans la fiche produit.")));
    }
    for (const StocksService::Alerte &alerte : _alertes) {
        auto *ligne = new LigneCompte(QPixmap(), alerte.produit.libelle(),
                                      QStringLiteral("Seuil ")
                                          + Quantite::formater(alerte.produit.quantiteAlerteMilli().value_or(0)));
        ligne->setObjectName(QStringLiteral("alerte"));
        ligne->icone()->hide();
        // Some stock left, even one thousandth, is amber; zero or a negative stock is red.
        ligne->ajouterFin(chiffre(QStringLiteral("stock"), Quantite::formater(alerte.stockMilli),
                                  alerte.stockMilli > 0 ? ambre : couleurs::rouge));
        disposition->addWidget(ligne);
    }
    // Takes the spare height, so the rows stay packed at the top.
    disposition->addStretch(1);
    return corps;
}
