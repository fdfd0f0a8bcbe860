/*
 * Seeds the local database, opens the till page on it and drives it as a cashier would, for the
 * till's widget tests. Rows go straight into the tables, past the till service, and are meant to
 * be there before ouvrir(), whose first load reads them. After that, helpers either send input to
 * the page's widgets or read back what the widgets and tables hold. Widgets are looked up by
 * object name at the time of the call, so the names here must match those the page sets. Dialogs
 * and product lists are waited for, while the other reads take the state as it is.
 */
#include "tests/ui/caisse_page/ecran_caisse.h"

#include "gestion/droits.h"
#include "session/services_societe.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "socle/widgets/champ_texte.h"

#include "data/app_database.h"
#include "ui/caisse/caisse_page.h"
#include "caisse/caisse_service.h"
#include "session/session_controller.h"
#include "data/tables/outbox.h"
#include "poste/tiroir_caisse.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

EcranCaisse::EcranCaisse()
    : EcranGestion({droits::vente_create, droits::ventes_remise, droits::ventes_attente,
                    droits::ventes_reprendre},
                   true)
{
    // The one store of the company. Its code MAG-1 is the one sessionOuverte() writes on the
    // session, so the two must change together.
    db().inserer(db().magasinsLocaux(),
                 MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Boutique centrale"),
                                                 {.code = QStringLiteral("MAG-1")}));
}

EcranCaisse::~EcranCaisse()
{
    // The accessor hands out a reference to a shared hook. Clearing it here keeps a function set
    // by one test, and whatever it captured, from being called in the next.
    ouvrirTiroirCaisse() = nullptr;
}

void EcranCaisse::produit(const Produit &produit)
{
    // A null barcode pointer is stored as no value, not as an empty text. The stock counts
    // thousandths: the default 10000 is 10 units.
    db().inserer(db().produitsLocaux(),
                 ProduitsLocauxCompanion::insert(
                     QString::fromUtf8(produit.uuid), QString::fromUtf8(produit.libelle),
                     {.codebarre = produit.codebarre ? std::optional(QString::fromUtf8(produit.codebarre)) : std::nullopt,
                      .prixVenteMineur = produit.prixMineur,
                      .stockMilli = produit.stockMilli,
                      .statut = QString::fromUtf8(produit.statut),
                      .gestionStock = produit.gestionStock}));
}

void EcranCaisse::sessionOuverte(qint64 fondMineur)
{
    // The uuid is fixed, so call this once per test. The opening time comes from the bench's
    // clock, not the system's.
    db().inserer(db().sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QStringLiteral("s-1"),
                                                                    .magasinCode = QStringLiteral("MAG-1"),
                                                                    .deviseCode = QStringLiteral("XOF"),
                                                                    .fondInitialMineur = fondMineur,
                                                                    .statut = QStringLiteral("ouverte"),
                                                                    .ouverteLe = banc.maintenant}));
}

CaisseService &EcranCaisse::caisse()
{
    // Taken from the same controller the page is built on, and reached through the session's
    // services without a null check: the session must be signed in.
    return banc.controleur().services()->caisse;
}

CaissePage *EcranCaisse::ouvrir()
{
    auto *page = new CaissePage(banc.controleur());
    afficher(page);
    // The first load ends with one of the two states on screen, closed or open. A wait that runs
    // out marks the test failed but still returns the page.
    EXPECT_TRUE(BancSession::attendreQue([this] { return fermee() || ouverte(); }));
    return page;
}

QString EcranCaisse::erreur() const
{
    const auto *ligne = trouver<QLabel>(QStringLiteral("erreur"));
    // isHidden() tells whether the label itself was hidden, whatever its parents' state;
    // isVisible() would also be false under a window not yet shown.
    return ligne && !ligne->isHidden() ? ligne->text() : QString();
}

QLineEdit *EcranCaisse::recherche() const
{
    return trouver<QLineEdit>(QStringLiteral("recherche"));
}

void EcranCaisse::taper(const QString &texte)
{
    // The field is not cleared first: a second text is added to what the page left in it.
    QTest::keyClicks(recherche(), texte);
}

void EcranCaisse::entree()
{
    QTest::keyClick(recherche(), Qt::Key_Return);
}

std::vector<LigneCompte *> EcranCaisse::produits() const
{
    // The rows belong to the page. Fetch them again after a reload rather than keep the pointers.
    const auto trouvees = sommet()->findChildren<LigneCompte *>(QStringLiteral("produit"));
    return {trouvees.begin(), trouvees.end()};
}

QStringList EcranCaisse::libellesProduits() const
{
    QStringList libelles;
    for (LigneCompte *ligne : produits())
        libelles << ligne->titre()->text();
    return libelles;
}

bool EcranCaisse::attendreProduits(const QStringList &libelles)
{
    // The whole list is compared on every try, so order and count matter as much as the labels.
    return BancSession::attendreQue([&] { return libellesProduits() == libelles; });
}

std::vector<PanierLigneLocale> EcranCaisse::lignesPanier()
{
    // Sorted by the line's rank, so front() is the line with the lowest one, not whichever the
    // database returns first.
    return db().selectionner(db().panierLignesLocales(), {.ordre = {db().panierLignesLocales().ordre().croissant()}});
}

QDialog *EcranCaisse::dialogue(const char *nom) const
{
    const auto visible = [&]() -> QDialog * {
        // A closed dialog can stay a child of the window until it is deleted, so several may bear
        // the name; the visible one is meant.
        for (QDialog *trouve : fenetre.findChildren<QDialog *>(QLatin1StringView(nom))) {
            if (trouve->isVisible())
                return trouve;
        }
        return nullptr;
    };
    BancSession::attendreQue([&] { return visible() != nullptr; });
    // Looked up afresh after the wait, which may have run out: the result is then null and callers
    // check it.
    return visible();
}

QStringList EcranCaisse::textes(QDialog *dialogue)
{
    QStringList resultat;
    for (const QLabel *label : dialogue->findChildren<QLabel *>())
        resultat << label->text();
    return resultat;
}

void EcranCaisse::repondre(const char *nom, const std::optional<QString> &texte, bool confirmer)
{
    QDialog *trouve = dialogue(nom);
    // A fatal assertion leaves this helper alone; the calling test runs on after it.
    ASSERT_NE(trouve, nullptr) << nom;
    // No value leaves the field as it is, whereas an empty text is typed in and so empties it.
    if (texte)
        EcranReferentiels::saisir(trouve, "champ", *texte);
    EcranReferentiels::presser(trouve, confirmer ? "confirmer" : "annuler");
}

QString EcranCaisse::refus(const char *nom) const
{
    // When the dialog has closed, this waits its full time before giving the empty answer.
    QDialog *trouve = dialogue(nom);
    const auto *champ = trouve ? trouve->findChild<ChampTexte *>(QStringLiteral("champ")) : nullptr;
    return champ ? champ->erreur().value_or(QString()) : QString();
}

QString EcranCaisse::texteSnack() const
{
    const QLabel *bar = snack();
    return bar ? bar->text() : QString();
}

bool EcranCaisse::snackRouge() const
{
    const QLabel *bar = snack();
    // Read from the style role set on the bar, not from a painted colour.
    return bar && bar->property("role").toString() == QStringLiteral("erreur");
}

QStringList EcranCaisse::typesOperations()
{
    QStringList types;
    for (const OutboxOp &operation : operations())
        types << operation.type();
    return types;
}
