/*
 * Seeds the local database with property rows and drives the property pages for the tests built on
 * it. The constructor sets the rights, the two currencies and the base currency before a page
 * exists. A test then inserts its rows, opens a page through empiler or ouvrirBiens, and reads the
 * route on top through the object names of its widgets. Both openers wait for content to show, so
 * the readers are meant to be called after them.
 */
#include "tests/ui/biens/ecran_biens.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/devises_essai.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/biens_page.h"
#include "ui/commun/ligne_compte.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include <gtest/gtest.h>

// The constructor's default. Payment, sale cancellation and lease termination rights are not in
// it, so a test on those passes its own list.
const QStringList EcranBiens::tousLesDroits = {droits::immobilier_biens_view, droits::immobilier_biens_manage,
                                               droits::immobilier_biens_supprimer, droits::immobilier_locations_manage};

EcranBiens::EcranBiens(const QStringList &droits)
{
    // Rights already in the table go first, so that the session holds those passed in and no
    // others.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    db().insererOuMettreAJour(db().devisesLocales(), xof);
    db().insererOuMettreAJour(db().devisesLocales(), eur);
    baseEn("XOF");
}

BiensService &EcranBiens::service()
{
    return biensDe(banc.controleur());
}

void EcranBiens::baseEn(const char *code)
{
    // The condition 1 holds for every row, so the company is updated without knowing its id.
    db().mettreAJour(db().societesLocales(),
                     SocietesLocalesCompanion{.nom = QStringLiteral("Immo Awa"), .deviseBase = QString::fromUtf8(code)},
                     Condition{QStringLiteral("1"), {}});
}

void EcranBiens::bien(const char *uuid, const char *nom, BiensLocauxCompanion autres)
{
    db().inserer(db().biensLocaux(),
                 BiensLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
}

void EcranBiens::proprietaire(const char *uuid, const char *nom)
{
    db().inserer(db().proprietairesLocaux(),
                 ProprietairesLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
}

void EcranBiens::location(const char *uuid, const char *bienUuid)
{
    // Customer c-1, the start date and the rent of 50000 are fixed. A test that expects the
    // customer's name has to insert c-1 itself.
    db().inserer(db().locationsBiensLocales(),
                 LocationsBiensLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(bienUuid),
                                                        QStringLiteral("c-1"), QStringLiteral("2026-01-01"), 50000));
}

std::vector<BienLocal> EcranBiens::biens()
{
    return db().selectionner(db().biensLocaux());
}

void EcranBiens::empiler(QWidget *page)
{
    // Only an empty stack gets the blank route. A second page opened in the same test lies over
    // the first one.
    if (!sommet())
        afficher(new QWidget);
    NavigationGlobale::empiler(page);
    corps();
}

QWidget *EcranBiens::corps()
{
    // A page with content, a form and an empty page each carry a different name, and the first one
    // found ends the wait.
    BancSession::attendreQue([this] {
        return trouver<QWidget>(QStringLiteral("corps")) || trouver<QWidget>(QStringLiteral("formulaire"))
               || trouver<QLabel>(QStringLiteral("ecranVide"));
    });
    return sommet();
}

void EcranBiens::ouvrirBiens(int onglet)
{
    if (!sommet())
        afficher(new QWidget);
    NavigationGlobale::empiler(new BiensPage(banc.controleur(), onglet));
    attendreOnglet();
}

QWidget *EcranBiens::onglet() const
{
    // The cast gives null both for an empty stack and for a route that is another page.
    auto *page = dynamic_cast<BiensPage *>(sommet());
    if (!page)
        return nullptr;
    // Indexed by tab position, so the order must follow the page's tabs: 0 is the catalogue, 1 the
    // sales, 2 the leases. A tab bar without a current tab gives -1.
    const QString noms[] = {QStringLiteral("catalogue"), QStringLiteral("ventesBiens"), QStringLiteral("locationsBiens")};
    const int index = page->onglets()->currentIndex();
    return index < 0 ? nullptr : page->findChild<QWidget *>(noms[index]);
}

std::vector<LigneCompte *> EcranBiens::lignesOnglet() const
{
    QWidget *courant = onglet();
    if (!courant)
        return {};
    const auto trouvees = courant->findChildren<LigneCompte *>(QStringLiteral("ligne"));
    return {trouvees.begin(), trouvees.end()};
}

QString EcranBiens::texteVideOnglet() const
{
    QWidget *courant = onglet();
    auto *vide = courant ? courant->findChild<QLabel *>(QStringLiteral("ecranVide")) : nullptr;
    return vide ? vide->text() : QString();
}

void EcranBiens::attendreOnglet()
{
    // Until the tab is built, the first reader gives an empty list and the second an empty string,
    // so both tests fail and the wait goes on.
    BancSession::attendreQue([this] { return !lignesOnglet().empty() || !texteVideOnglet().isEmpty(); });
}

QString EcranBiens::texte(const char *nom) const
{
    auto *label = trouver<QLabel>(QString::fromUtf8(nom));
    return label ? label->text() : QString();
}

QString EcranBiens::titrePage() const
{
    return sommet()->findChild<QWidget *>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
}

ChampTexte *EcranBiens::champ(const char *nom) const
{
    return trouver<ChampTexte>(QString::fromUtf8(nom));
}

void EcranBiens::remplacer(ChampTexte *champ, const QString &texte)
{
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_NE(champ, nullptr);
    QLineEdit *ligne = champ->champ();
    // As typed, accents included, which key events cannot carry.
    ligne->selectAll();
    // Inserting deletes the selection first, so the old text is replaced, and an empty texte
    // clears the field.
    ligne->insert(texte);
}

std::vector<std::pair<QString, std::string>> EcranBiens::envois()
{
    std::vector<std::pair<QString, std::string>> resultat;
    for (const OutboxOp &operation : operations())
        resultat.emplace_back(operation.type(), operation.payload().toStdString());
    return resultat;
}
