/*
 * Shows the projects as a column of cards, each with its progress, health, projected profit and
 * the decisions open on it. One request brings the whole list; the constructor's second function
 * calls _carte for each project and passes it the function that reloads the list. A decision
 * button goes through agirAvecMotif, so a successful decision reloads all the cards and not just
 * its own.
 */
#include "ui/avance_budgets/projets_decision_page.h"

#include "domain/format_fr.h"
#include "session/projets_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/avance_budgets/chiffre.h"
#include "ui/avance_budgets/decision_motif.h"
#include "ui/commun/disposition_flux.h"
#include "ui/projets/vocabulaire_projets.h"
#include "ui/commun/avec_monnaie.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace champs_reponse;

namespace {

const QString point = QStringLiteral(" · ");

// A project without a manager shows a dash in that place, while a missing department is left out
// with its separator: "P7 · —" or "P7 · — · Ventes".
QString responsable(const Json &projet)
{
    QString ligne = texte(projet, "code") + point
                    + (estNul(projet, "responsable") ? QStringLiteral("—") : texte(projet, "responsable"));
    if (!estNul(projet, "departement"))
        ligne += point + texte(projet, "departement");
    return ligne;
}

// The share of budget used is added only when the server gives one; progress is shown in both
// cases.
QString avancement(const Json &projet)
{
    QString ligne = traduction::tr(QStringLiteral("Avancement")) + QLatin1Char(' ')
                    + FormatFr::reel(nombre(projet, "avancement"), 2) + QStringLiteral(" %");
    if (!estNul(projet, "consommation"))
        ligne += point + traduction::tr(QStringLiteral("Budget consommé")) + QLatin1Char(' ')
                 + FormatFr::reel(nombre(projet, "consommation"), 2) + QStringLiteral(" %");
    return ligne;
}

} // namespace

ProjetsDecisionPage::ProjetsDecisionPage(SessionController &session, QWidget *parent)
    : PageTitree(traduction::tr(QStringLiteral("Projets : décision et rentabilité")), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("projetsDecision"));
    SessionController *controleur = &_session;
    auto charger = [controleur] { return ProjetsEnLigne(*controleur).projets(); };
    auto construire = [this, controleur](const Json &reponse, const std::function<void()> &recharger) -> QWidget * {
        const Json &projets = liste(reponse, "projets");
        // An empty list gives a message in place of a blank column.
        if (projets.empty())
            return ecranVide(traduction::tr(QStringLiteral("Aucun projet.")));
        const Monnaie monnaie = monnaieSession(*controleur);
        auto *corps = new QWidget;
        auto *colonne = new QVBoxLayout(corps);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(10);
        for (const Json &projet : projets) {
            // Entries that are not objects get no card.
            if (projet.is_object())
                colonne->addWidget(_carte(projet, monnaie, recharger));
        }
        colonne->addStretch();
        return corps;
    };
    placerChargeur(*this, new ChargeurEnLigne(charger, construire));
}

// The project and the currency are read during this call only; the handlers connected here keep
// their own copies of the uuid, the action and recharger, since they run later.
QWidget *ProjetsDecisionPage::_carte(const Json &projet, const Monnaie &monnaie,
                                    const std::function<void()> &recharger)
{
    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("projet"));
    donnerRole(carte, Role::carte);
    auto *colonne = new QVBoxLayout(carte);
    colonne->setSpacing(6);

    auto *enTete = new QHBoxLayout;
    // The name takes the free width, which pushes the decision chip to the right edge.
    enTete->addWidget(texteGras(QStringLiteral("nom"), texte(projet, "nom")), 1);
    enTete->addWidget(pastilleDe(projet, "decision", "decision_libelle"));
    colonne->addLayout(enTete);
    colonne->addWidget(texteSimple(QStringLiteral("responsable"), Role::petit, responsable(projet)));
    // The percentage is divided by 100 for the bar: 60 becomes 0.6. The line of text under it
    // shows the same figure as a percentage.
    colonne->addWidget(vocabulaire_projets::barre(nombre(projet, "avancement") / 100, QColor(couleurs::marine),
                                                  QColor(couleurs::marine), 4));
    colonne->addWidget(texteSimple(QStringLiteral("avancement"), Role::petit, avancement(projet)));

    auto *sante = new QHBoxLayout;
    sante->addWidget(pastilleDe(projet, "sante", "sante_libelle"));
    // The profit is read twice: as a number to test its sign, and as the raw value that
    // libelleMontant formats with the currency.
    const double benefice = nombre(projet, "benefice_projete");
    QLabel *vueBenefice = texteGras(QStringLiteral("benefice"),
                                    libelleMontant(traduction::tr(QStringLiteral("Bénéfice projeté")),
                                                   valeur(projet, "benefice_projete"), monnaie));
    // A loss is red; zero counts with the profits and is green. colorer writes the label's style
    // again, keeping the bold set by texteGras.
    colorer(vueBenefice, QColor::fromRgba(benefice < 0 ? couleurs::rouge : couleurs::vertAJour));
    sante->addWidget(vueBenefice, 1);
    colonne->addLayout(sante);

    // Long labels go on to the next row.
    auto *actions = new QWidget;
    auto *flux = new DispositionFlux(actions);
    const QString uuid = texte(projet, "uuid");
    // The keys alone matter: each is a decision the server allows on this project, and it is sent
    // back unchanged when its button is clicked.
    for (const auto &[action, valeur] : objet(projet, "actions").items()) {
        const QString cle = QString::fromStdString(action);
        const QString libelle = libelleDecision(cle);
        auto *bouton = new QPushButton(libelle);
        bouton->setObjectName(QStringLiteral("decision"));
        // Keeps the untranslated key on the button, since all these buttons share one object name.
        bouton->setProperty("action", cle);
        donnerRole(bouton, Role::texte);
        // The page is the context object of the connection, so the handler is dropped if the page
        // is destroyed.
        connect(bouton, &QPushButton::clicked, this, [this, uuid, cle, libelle, recharger] {
            lancerAction(this, [this, uuid, cle, libelle, recharger] {
                // This function reads _session through the page. agirAvecMotif calls it before its
                // first wait, so it does not run after a dialog or a request during which the page
                // could have gone.
                const auto adresse = [this, uuid] { return ProjetsEnLigne(_session).decision(uuid); };
                return agirAvecMotif(this, adresse, cle, libelle, recharger);
            });
        });
        flux->addWidget(bouton);
    }
    // The row is added even when the project has no action open; it then holds no button.
    colonne->addWidget(actions);
    return carte;
}
