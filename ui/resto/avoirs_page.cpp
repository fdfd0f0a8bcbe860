/*
 * Puts two live lists side by side in tabs: cashed restaurant orders and the credit notes made
 * from them. Each tab registers a function that builds one line, then observes its source through
 * tenir, which ties the deliveries to its own vector. The way to a new note starts in the first
 * tab, where a click on an order stacks an ArticlesAvoirPage; the second tab is for reading only.
 */
#include "ui/resto/avoirs_page.h"

#include "resto/resto_suite_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/listes/liste_onglet.h"
#include "ui/commun/ligne_compte.h"
#include "ui/resto/articles_avoir_page.h"
#include "ui/resto/montant_fin_ligne.h"
#include "ui/resto/resto_de.h"

#include <QLabel>

namespace {

// The 60 orders cashed last; one opens its articles.
class VentesEncaissees : public ListeOnglet
{
public:
    explicit VentesEncaissees(SessionController &session)
        : ListeOnglet(session, QStringLiteral("ventesEncaissees"), QStringLiteral("Aucune vente restaurant encaissée."))
    {
        // Registered before the observation starts, so the way to draw a line is in place when
        // orders are delivered.
        listerChacune<CommandeRestoLocale>(_commandes, [this](const CommandeRestoLocale &commande, const Monnaie &monnaie,
                                                              bool) { return _ligne(commande, monnaie); });
        garder(suiteDe(session).observerCommandesPayees(tenir(_commandes)));
    }

private:
    QWidget *_ligne(const CommandeRestoLocale &commande, const Monnaie &monnaie)
    {
        // The number is optional and may also be empty; either way the line falls back to
        // "Commande", the same rule as the title of ArticlesAvoirPage.
        const QString numero = commande.numero().value_or(QString());
        auto *ligne = new LigneCompte(icones::dessin(icones::Forme::recu, 28, QColor(couleurs::marine)),
                                      numero.isEmpty() ? QStringLiteral("Commande") : numero,
                                      commande.serveurNom().value_or(QString()));
        ligne->setObjectName(QStringLiteral("ligne"));
        ligne->setProperty("uuid", commande.uuid());
        ligne->ajouterFin(montantFinLigne(monnaie.formater(commande.totalMineur()), true));
        // Keeps a copy of the order, as the element of _commandes it came from may be replaced
        // before the click. The articles page is created only at that moment.
        connect(ligne, &LigneCompte::clicked, this, [this, commande] {
            NavigationGlobale::empiler(new ArticlesAvoirPage(session(), commande));
        });
        return ligne;
    }

    std::vector<CommandeRestoLocale> _commandes;
};

// Every credit note, newest first.
class AvoirsFaits : public ListeOnglet
{
public:
    explicit AvoirsFaits(SessionController &session)
        : ListeOnglet(session, QStringLiteral("avoirsFaits"), QStringLiteral("Aucun avoir généré."))
    {
        // Captures nothing and connects nothing: a credit note's line has no action.
        listerChacune<AvoirRestoLocal>(_avoirs, [](const AvoirRestoLocal &avoir, const Monnaie &monnaie, bool) {
            // A detail "Froid" by "Awa" gives "Froid  -  Awa"; without an author the separator is
            // left out too.
            QString sousTitre = avoir.detail().value_or(QString());
            const QString auteur = avoir.auteur().value_or(QString());
            if (!auteur.isEmpty())
                sousTitre += QStringLiteral("  -  ") + auteur;
            auto *ligne = new LigneCompte(icones::dessin(icones::Forme::reinitialiser, 28, QColor(couleurs::gris)),
                                          monnaie.formater(avoir.montantMineur()), sousTitre);
            ligne->setObjectName(QStringLiteral("ligne"));
            ligne->setProperty("uuid", avoir.uuid());
            return ligne;
        });
        // The same service observation that ArticlesAvoirPage uses to find credited lines, here
        // shown whole.
        garder(suiteDe(session).observerAvoirs(tenir(_avoirs)));
    }

private:
    std::vector<AvoirRestoLocal> _avoirs;
};

} // namespace

AvoirsPage::AvoirsPage(SessionController &session, QWidget *parent)
    : PageOnglets(session, QStringLiteral("avoirs"), QStringLiteral("Avoirs"), parent)
{
    ajouterOnglet(QStringLiteral("Ventes encaissées"), new VentesEncaissees(session));
    ajouterOnglet(QStringLiteral("Avoirs"), new AvoirsFaits(session));
    // Comes after both tabs are added, since the index refers to a tab that must already exist; 0
    // opens the sales.
    ouvrirOnglet(0);
}
