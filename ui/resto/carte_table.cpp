/*
 * Draws one table as a framed card and tells a tap from a long press. The constructor copies what
 * it shows out of the table and its order and nothing refreshes it later, so a changed table needs
 * a new card. A press starts _appuiLong; if it runs out, the menu callback is called, and if the
 * release comes first, the tap callback is. Both callbacks are called without a test, so both must
 * be set.
 */
#include "ui/resto/carte_table.h"

#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "domain/monnaie.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/pastille.h"
#include "ui/resto/etats_table.h"
#include "ui/commun/icones_salle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// In milliseconds: the button must be held for half a second.
constexpr int dureeAppuiLong = 500;

// The label lets the mouse through, so a press on the text reaches the card beneath it. It has no
// parent until a layout takes it.
QLabel *texte(const char *nom, const QString &contenu, const QString &style)
{
    auto *label = new QLabel(contenu);
    label->setObjectName(QLatin1StringView(nom));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The chip's text: the hold of the active order first, else the state.
QString libelleEtat(const TableRestoLocale &table, const std::optional<CommandeRestoLocale> &commande)
{
    if (commande && commande->statut() == RestoCommandesEtats::attente)
        return QStringLiteral("En attente");
    return etats_table::libelle(table.statut());
}

} // namespace

CarteTable::CarteTable(const TableRestoLocale &table, const std::optional<CommandeRestoLocale> &commande,
                       const Monnaie &monnaie, Actions actions, QWidget *parent)
    : QFrame(parent)
    , _actions(std::move(actions))
    , _appuiLong(new QTimer(this))
{
    // Set before the style sheet, whose rule is built from objectName().
    setObjectName(QStringLiteral("carte-") + table.uuid());
    setCursor(Qt::PointingHandCursor);
    const QColor couleur = etats_table::couleur(table.statut());
    setProperty("couleurEtat", couleur.name());
    // By its name: a rule on the type would reach the labels, frames too.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %3; border: 2px solid %2; border-radius: 12px; }")
                      .arg(objectName(), couleur.name(), texteCss(couleurs::surface)));

    auto *numero = texte("numero", table.numeroTable(), QStringLiteral("font-size: 22px; font-weight: 700;"));
    auto *entete = new QHBoxLayout;
    entete->setSpacing(4);
    entete->addWidget(numero);
    if (table.type() == RestoTablesEtats::service) {
        auto *marque = new QLabel;
        marque->setObjectName(QStringLiteral("tableService"));
        marque->setPixmap(icones_salle::dessin(icones_salle::Forme::service, 18, couleur));
        marque->setToolTip(QStringLiteral("Table service"));
        entete->addWidget(marque);
    }
    entete->addStretch();
    auto *plus = new QToolButton;
    plus->setObjectName(QStringLiteral("actionsTable"));
    plus->setIcon(icones_salle::icone(icones_salle::Forme::plus, QColor(couleurs::gris)));
    plus->setIconSize(QSize(18, 18));
    plus->setAutoRaise(true);
    plus->setToolTip(QStringLiteral("Actions"));
    // The button handles its own clicks, so pressing it does not start the card's long-press
    // timer.
    connect(plus, &QToolButton::clicked, this, [this] { _actions.menu(); });
    entete->addWidget(plus);

    auto *pile = new QVBoxLayout(this);
    pile->setContentsMargins(12, 8, 8, 10);
    pile->setSpacing(2);
    pile->addLayout(entete);
    // A card is 180 px at most: a long name or zone wraps rather than being cut.
    if (table.nom() && !table.nom()->isEmpty()) {
        QLabel *nom = texte("nom", *table.nom(), QStringLiteral("font-weight: 600;"));
        nom->setWordWrap(true);
        pile->addWidget(nom);
    }
    QString places = QString::number(table.capacite()) + QStringLiteral(" places");
    if (table.zone() && !table.zone()->isEmpty())
        places += QStringLiteral("  -  ") + *table.zone();
    QLabel *lignePlaces = texte("places", places, QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
    lignePlaces->setWordWrap(true);
    pile->addWidget(lignePlaces);
    // Takes up the spare height, which keeps the total and the state chip at the bottom of the
    // card.
    pile->addStretch();
    if (commande)
        pile->addWidget(texte("total", monnaie.formater(commande->totalMineur()), QStringLiteral("font-weight: 700;")));
    auto *pastille = new Pastille(libelleEtat(table, commande), couleur);
    pastille->setObjectName(QStringLiteral("etat"));
    pastille->setTextFormat(Qt::PlainText);
    pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The left alignment keeps the chip at its own width instead of stretching it across the card.
    pile->addWidget(pastille, 0, Qt::AlignLeft);

    // Single shot, so a long hold opens the menu once and the timer is then inactive, which
    // mouseReleaseEvent relies on.
    _appuiLong->setSingleShot(true);
    _appuiLong->setInterval(dureeAppuiLong);
    connect(_appuiLong, &QTimer::timeout, this, [this] { _actions.menu(); });
}

void CarteTable::mousePressEvent(QMouseEvent *evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(evenement);
    _appuiLong->start();
    // Accepted so that the press stops at the card and does not go on to its parent.
    evenement->accept();
}

void CarteTable::mouseReleaseEvent(QMouseEvent *evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QFrame::mouseReleaseEvent(evenement);
    // Read before stop(), which would make it false each time. A release after 300 ms finds the
    // timer running and is a tap; after 700 ms it has already fired.
    const bool appuiCourt = _appuiLong->isActive();
    _appuiLong->stop();
    evenement->accept();
    // A long press has opened the actions already; a release outside is no tap.
    if (appuiCourt && rect().contains(evenement->position().toPoint()))
        _actions.toucher();
}
