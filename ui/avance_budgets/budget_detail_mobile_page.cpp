/*
 * Builds the screen of one budget from a single server reply. The constructor gives a
 * ChargeurEnLigne two functions: one requests the budget by its uuid, the other turns the reply
 * into a column of widgets with the helpers defined before it. The reply is read in four parts:
 * the budget itself, its analysis, its lines and the actions open on it. A click on an action goes
 * through agirAvecMotif, which calls the recharger it was given once the server has accepted the
 * decision.
 */
#include "ui/avance_budgets/budget_detail_mobile_page.h"

#include "session/budgets_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "sync/textes_en_ligne.h"
#include "domain/format_fr.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/fonctions_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/avance_budgets/chiffre.h"
#include "ui/avance_budgets/decision_motif.h"
#include "ui/commun/ligne_compte.h"
#include "ui/projets/vocabulaire_projets.h"
#include "ui/commun/avec_monnaie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace champs_reponse;

namespace {

const QString point = QStringLiteral(" · ");

// The name takes the spare width (stretch 1); the chip keeps its own width and is aligned to the
// top instead of being centred against a taller name.
QWidget *enTete(const Json &budget)
{
    auto *vue = new QWidget;
    auto *rangee = new QHBoxLayout(vue);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(texteGras(QStringLiteral("libelle"), texte(budget, "libelle"), 20), 1);
    rangee->addWidget(pastilleDe(budget, "statut", "statut_libelle"), 0,
                      Qt::AlignTop);
    return vue;
}

// Joins code, department and the two dates on one line, in the form "code · department · start →
// end".
QString periode(const Json &budget)
{
    return texte(budget, "code") + point + texte(budget, "departement") + point + dateCourte(texte(budget, "debut"))
           + QStringLiteral(" → ") + dateCourte(texte(budget, "fin"));
}

// How much of the budget is used; nothing when the server gave no figure.
QWidget *consommation(const Json &analyse)
{
    // The null pointer tells the caller to add no bar at all, so a missing figure does not look
    // like 0 %.
    if (estNul(analyse, "consommation"))
        return nullptr;
    const QString niveau = texte(analyse, "niveau");
    // The level word is passed to couleurStatut as if it were a status, except "ok", which takes
    // the colour of "accepte".
    const QColor couleur = couleurStatut(niveau == QLatin1String("ok") ? QStringLiteral("accepte") : niveau);
    auto *vue = new QWidget;
    vue->setObjectName(QStringLiteral("consommation"));
    auto *colonne = new QVBoxLayout(vue);
    colonne->setContentsMargins(0, 0, 0, 0);
    // The reply gives a percentage and the bar takes a fraction: 45 becomes 0.45. The text under
    // the bar keeps the percentage.
    colonne->addWidget(vocabulaire_projets::barre(nombre(analyse, "consommation") / 100, couleur, couleur, 8));
    colonne->addWidget(texteSimple(QStringLiteral("texteConsommation"), Role::petit,
                                   FormatFr::reel(nombre(analyse, "consommation"), 2) + QStringLiteral(" % ")
                                       + traduction::tr(QStringLiteral("consommé"))));
    return vue;
}

QString categorie(const Json &ligne)
{
    // The space added here separates the category from "· recette", as in "Ventes · recette"; for
    // other lines it is left at the end and trimmed() removes it.
    QString texteLigne = texte(ligne, "categorie") + QLatin1Char(' ');
    if (texte(ligne, "sens") == QLatin1String("recette"))
        texteLigne += QStringLiteral("· ") + traduction::tr(QStringLiteral("recette"));
    return texteLigne.trimmed();
}

// The row gets an empty pixmap, and its amount goes at the end through ajouterFin.
QWidget *ligneBudget(const Json &ligne, const Monnaie &monnaie)
{
    auto *vue = new LigneCompte(QPixmap(), texte(ligne, "libelle"), categorie(ligne));
    vue->setObjectName(QStringLiteral("ligneBudget"));
    vue->ajouterFin(texteGras(QStringLiteral("montantLigne"), montant(valeur(ligne, "montant"), monnaie)));
    return vue;
}

} // namespace

BudgetDetailMobilePage::BudgetDetailMobilePage(SessionController &session, QString uuid, QWidget *parent)
    : PageTitree(traduction::tr(QStringLiteral("Budget")), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("budgetDetailMobile"));
    // The loading function captures the session pointer and a copy of the uuid, not the page, so a
    // request reads none of the page's members. The session is held by reference and must outlive
    // the page.
    SessionController *controleur = &_session;
    const QString budgetUuid = _uuid;
    auto charger = [controleur, budgetUuid] { return BudgetsEnLigne(*controleur).budget(budgetUuid); };
    // Called with a reply to build the body anew. The reply is a reference parameter, so whatever
    // the click handlers need later is copied into them: the uuid, the action key, its label and
    // recharger.
    auto construire = [this, controleur, budgetUuid](const Json &reponse,
                                                      const std::function<void()> &recharger) -> QWidget * {
        const Json &budget = objet(reponse, "budget");
        const Json &analyse = objet(reponse, "analyse");
        const Monnaie monnaie = monnaieSession(*controleur);
        auto *corps = new QWidget;
        auto *colonne = new QVBoxLayout(corps);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(10);
        colonne->addWidget(enTete(budget));
        colonne->addWidget(texteSimple(QStringLiteral("periode"), Role::petit, periode(budget)));
        if (!texte(budget, "motif").isEmpty())
            colonne->addWidget(texteSimple(QStringLiteral("commentaire"), Role::texte,
                                           traduction::tr(QStringLiteral("Commentaire")) + QStringLiteral(" : ")
                                               + texte(budget, "motif")));
        // A null granted amount is shown as a dash, which keeps "nothing decided yet" apart from a
        // granted amount of zero.
        colonne->addWidget(chiffres({
            {traduction::tr(QStringLiteral("Demandé")), montant(valeur(analyse, "demande"), monnaie)},
            {traduction::tr(QStringLiteral("Accordé")),
             estNul(analyse, "accorde") ? QStringLiteral("—") : montant(valeur(analyse, "accorde"), monnaie)},
            {traduction::tr(QStringLiteral("Réalisé")), montant(valeur(analyse, "realise"), monnaie)},
            {traduction::tr(QStringLiteral("Reste")), montant(valeur(analyse, "reste"), monnaie)},
        }));
        if (QWidget *barre = consommation(analyse))
            colonne->addWidget(barre);
        colonne->addWidget(separateur());
        colonne->addWidget(texteGras(QStringLiteral("titreDetail"), traduction::tr(QStringLiteral("Détail"))));
        // An entry that is not an object is skipped, so it does not keep the other lines from
        // being shown.
        for (const Json &ligne : liste(reponse, "lignes")) {
            if (ligne.is_object())
                colonne->addWidget(ligneBudget(ligne, monnaie));
        }
        // Each key of "actions" is a decision to offer and becomes one button; the value beside it
        // is not read.
        for (const auto &[action, valeur] : objet(reponse, "actions").items()) {
            const QString cle = QString::fromStdString(action);
            const QString libelle = libelleDecision(cle);
            auto *bouton = new QPushButton(libelle);
            bouton->setObjectName(QStringLiteral("decision"));
            bouton->setProperty("action", cle);
            // A refusal and a cancellation get the destructive look; the other decisions keep the
            // button's default one.
            if (cle == QLatin1String("refuser") || cle == QLatin1String("annuler"))
                donnerRole(bouton, Role::destructif);
            QObject::connect(bouton, &QPushButton::clicked, this, [this, controleur, budgetUuid, cle, libelle, recharger] {
                // This lambda is not a coroutine itself: it returns the task of agirAvecMotif,
                // whose by-value parameters keep their own copies while a dialog or a request is
                // pending.
                lancerAction(this, [this, controleur, budgetUuid, cle, libelle, recharger] {
                    // The address is made inside agirAvecMotif and not here, so that an exception
                    // thrown while making it is caught there and shown as a message.
                    const auto adresse = [controleur, budgetUuid] {
                        return BudgetsEnLigne(*controleur).decision(budgetUuid);
                    };
                    return agirAvecMotif(this, adresse, cle, libelle, recharger);
                });
            });
            colonne->addWidget(bouton);
        }
        // Takes the height left over, so the content stays packed at the top.
        colonne->addStretch();
        return corps;
    };
    placerChargeur(*this, new ChargeurEnLigne(charger, construire));
}
