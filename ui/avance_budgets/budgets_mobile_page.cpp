/*
 * Lists the budgets of the year held in _annee. The arrows change that year and _placerListe then
 * puts a new ChargeurEnLigne in place of the previous one, so each year has its own loading frame.
 * A click on a row sets _relireAuRetour and pushes the detail page; when this page is shown again,
 * showEvent clears the flag and reloads the current frame.
 */
#include "ui/avance_budgets/budgets_mobile_page.h"

#include "session/budgets_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigation_globale.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/avance_budgets/budget_detail_mobile_page.h"
#include "ui/commun/champs_reponse.h"
#include "ui/avance_budgets/chiffre.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_monnaie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace champs_reponse;

namespace {

// The button has an icon and no text, so the tooltip is what names it.
QToolButton *fleche(const QString &nom, icones::Forme forme, const QString &infobulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setToolTip(infobulle);
    bouton->setIcon(icones::icone(forme, QColor(couleurs::marine)));
    bouton->setAutoRaise(true);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

// Gives two lines: department and dates, then the amounts. The granted amount is left out while it
// is null, so the second line is then just the requested one.
QString sousTitre(const Json &budget, const Monnaie &monnaie)
{
    const QString point = QStringLiteral(" · ");
    QString premiere = texte(budget, "departement") + point + dateCourte(texte(budget, "debut"))
                       + QStringLiteral(" → ") + dateCourte(texte(budget, "fin"));
    QString seconde = libelleMontant(traduction::tr(QStringLiteral("Demandé")), valeur(budget, "demande"), monnaie);
    if (!estNul(budget, "accorde"))
        seconde += point + libelleMontant(traduction::tr(QStringLiteral("Accordé")), valeur(budget, "accorde"), monnaie);
    return premiere + QLatin1Char('\n') + seconde;
}

} // namespace

// horloge is called once, to choose the starting year: a clock set in 2025 opens the page on 2025.
// It must hold a callable, since calling an empty std::function throws. The year label starts
// empty and gets its text from _placerListe.
BudgetsMobilePage::BudgetsMobilePage(SessionController &session, Horloge horloge, QWidget *parent)
    : PageTitree(traduction::tr(QStringLiteral("Budgets")), parent)
    , _session(session)
    , _annee(horloge().date().year())
    , _libelleAnnee(texteGras(QStringLiteral("annee"), QString()))
{
    setObjectName(QStringLiteral("budgetsMobile"));
    auto *selecteur = new QWidget;
    auto *rangee = new QHBoxLayout(selecteur);
    rangee->setContentsMargins(0, 0, 0, 0);
    QToolButton *precedente =
        fleche(QStringLiteral("anneePrecedente"), icones::Forme::retour, traduction::tr(QStringLiteral("Année précédente")));
    QToolButton *suivante =
        fleche(QStringLiteral("anneeSuivante"), icones::Forme::fleche, traduction::tr(QStringLiteral("Année suivante")));
    connect(precedente, &QToolButton::clicked, this, [this] { _changerAnnee(-1); });
    connect(suivante, &QToolButton::clicked, this, [this] { _changerAnnee(1); });
    rangee->addStretch();
    rangee->addWidget(precedente);
    rangee->addWidget(_libelleAnnee);
    rangee->addWidget(suivante);
    rangee->addStretch();
    // The selector is added once, outside _placerListe, which afterwards changes just the label's
    // text and the list.
    contenu()->addWidget(selecteur);
    _placerListe();
}

void BudgetsMobilePage::_changerAnnee(int pas)
{
    // The year must change before _placerListe runs, because that method copies it into the new
    // request: from 2025, a step of -1 asks for 2024.
    _annee += pas;
    _placerListe();
}

void BudgetsMobilePage::_placerListe()
{
    _libelleAnnee->setText(QString::number(_annee));
    SessionController *session = &_session;
    // The year is captured by value, so this frame goes on reloading the year it was made for,
    // whatever _annee becomes later.
    auto charger = [session, annee = _annee] { return BudgetsEnLigne(*session).budgets(annee); };
    // The reload function goes unnamed because the rows do not need it: after a visit to a budget,
    // showEvent does the reloading.
    auto construire = [this, session](const Json &reponse, const std::function<void()> &) -> QWidget * {
        const Json &budgets = liste(reponse, "budgets");
        if (budgets.empty())
            return ecranVide(traduction::tr(QStringLiteral("Aucun budget pour cette année.")));
        const Monnaie monnaie = monnaieSession(*session);
        auto *corps = new QWidget;
        auto *colonne = new QVBoxLayout(corps);
        colonne->setContentsMargins(0, 0, 0, 0);
        for (const Json &budget : budgets) {
            // A malformed entry is passed over and the rest of the list is still shown.
            if (!budget.is_object())
                continue;
            auto *ligne = new LigneCompte(QPixmap(), texte(budget, "libelle"), sousTitre(budget, monnaie));
            ligne->setObjectName(QStringLiteral("budget"));
            ligne->ajouterFin(pastilleDe(budget, "statut", "statut_libelle"));
            // Copied out of the reply because the click comes long after this function has
            // returned.
            const QString uuid = texte(budget, "uuid");
            QObject::connect(ligne, &LigneCompte::clicked, this, [this, session, uuid] {
                // Set before the detail page is pushed, so that the flag is already there when
                // this page is next shown.
                _relireAuRetour = true;
                NavigationGlobale::empiler(new BudgetDetailMobilePage(*session, uuid));
            });
            colonne->addWidget(ligne);
        }
        colonne->addStretch();
        return corps;
    };
    // _liste is a QPointer: it turns null if the frame is destroyed, which is why showEvent tests
    // it before reloading.
    _liste = new ChargeurEnLigne(charger, construire);
    placerChargeur(*this, _liste);
}

// std::exchange reads the flag and clears it in one step, so one visit to a budget causes one
// reload. Other showings, the first one included, find it false and request nothing from here.
void BudgetsMobilePage::showEvent(QShowEvent *evenement)
{
    PageTitree::showEvent(evenement);
    // Shows what the decisions taken on the budget changed.
    if (std::exchange(_relireAuRetour, false) && _liste)
        _liste->recharger();
}
