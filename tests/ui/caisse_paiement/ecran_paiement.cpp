/*
 * Builds the state a payment needs in the local database, opens the payment page over a plain
 * widget that plays the till, and gives tests the gestures and readings of a cashier. Seeding
 * comes first, then ouvrir(), then the helpers that type, tap or read. These helpers look widgets
 * up by object name below formulaire(), which is null while the page loads and once another page
 * covers it. Except for caisse, no widget is kept between calls, so a form rebuilt by the page is
 * found again.
 */
#include "tests/ui/caisse_paiement/ecran_paiement.h"

#include "data/app_database.h"
#include "tests/support/attendre_que.h"
#include "gestion/droits.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/caisse/paiement_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

EcranPaiement::EcranPaiement(bool planifie)
    : EcranGestion({droits::vente_create}, planifie)
{
    db().inserer(db().magasinsLocaux(),
                 MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Boutique du centre"),
                                                 {.code = QStringLiteral("MAG-1")}));
    db().inserer(db().sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QStringLiteral("s-1"),
                                                                    .magasinCode = QStringLiteral("MAG-1"),
                                                                    .deviseCode = QStringLiteral("XOF"),
                                                                    .fondInitialMineur = 0,
                                                                    .statut = QStringLiteral("ouverte"),
                                                                    .ouverteLe = banc.maintenant}));
    // Inserted out of order on purpose of comparison: sorted by their rank the active ones read
    // cash, card, orange, credit. The inactive cheque has the lowest rank, 0, so it would come
    // first if it were shown.
    moyens({{"cheque", "Cheque", 0, false},
            {"carte", "Carte bancaire", 2},
            {"especes", "Especes", 1},
            {"orange", "Orange Money", 3},
            {"credit", "Credit client", 4}});
    auPanier(QStringLiteral("p-1"), 10000);
}

void EcranPaiement::moyens(const std::vector<Moyen> &moyens)
{
    db().supprimerTout(db().moyensPaiementLocaux());
    for (const Moyen &moyen : moyens)
        db().inserer(db().moyensPaiementLocaux(),
                     MoyenPaiementLocal({.code = QString::fromUtf8(moyen.code),
                                         .nom = QString::fromUtf8(moyen.nom),
                                         .actif = moyen.actif,
                                         .ordre = moyen.ordre}));
}

void EcranPaiement::viderPanier()
{
    db().supprimerTout(db().panierLignesLocales());
}

// The line's id derives from the product, "p-1" giving "l-p-1", so a second call for the same
// product would reuse that id. Quantities are in thousandths: the default 1000 is one article, and
// the stock of 100000 is a hundred.
void EcranPaiement::auPanier(const QString &produit, qint64 prixMineur, qint64 quantiteMilli)
{
    db().insererOuMettreAJour(db().produitsLocaux(),
                              ProduitsLocauxCompanion::insert(produit, produit.toUpper(),
                                                              {.prixVenteMineur = prixMineur, .stockMilli = 100000}));
    // One more than the lines already there, so lines keep the order in which they were added.
    const auto ordre = static_cast<qint64>(db().selectionner(db().panierLignesLocales()).size()) + 1;
    db().inserer(db().panierLignesLocales(),
                 PanierLignesLocalesCompanion::insert(QStringLiteral("l-") + produit, produit, produit.toUpper(),
                                                      quantiteMilli, prixMineur, ordre));
}

void EcranPaiement::client(const QString &uuid, const QString &nom, ClientsLocauxCompanion autres)
{
    db().inserer(db().clientsLocaux(), ClientsLocauxCompanion::insert(uuid, nom, std::move(autres)));
}

PaiementPage *EcranPaiement::ouvrir(std::optional<QString> commandeUuid)
{
    // This widget stays the first route under the payment, which lets a test check that leaving
    // the receipt leads back to it.
    caisse = new QWidget;
    caisse->setObjectName(QStringLiteral("caisse"));
    afficher(caisse);
    // Focus only works in an active window, and the entries react to focus.
    fenetre.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    auto *page = new PaiementPage(banc.controleur(), std::move(commandeUuid));
    NavigationGlobale::empiler(page);
    // An EXPECT, since ASSERT returns without a value and cannot be used in a method that returns
    // one.
    EXPECT_TRUE(BancSession::attendreQue([&] { return formulaire() != nullptr; }));
    return page;
}

// Null unless a payment page is on top and its form is built. The other helpers use the result
// unchecked, so they must not be called after a sale has given way to its receipt.
QWidget *EcranPaiement::formulaire() const
{
    return dynamic_cast<PaiementPage *>(sommet()) ? trouver<QWidget>(QStringLiteral("formulaire")) : nullptr;
}

// Cards share the object name "moyen" and differ by their "code" property. An unknown code gives
// null, which montant() and reference() do not test for.
QWidget *EcranPaiement::carte(const QString &code) const
{
    for (QWidget *trouvee : formulaire()->findChildren<QWidget *>(QStringLiteral("moyen"))) {
        if (trouvee->property("code").toString() == code)
            return trouvee;
    }
    return nullptr;
}

QLineEdit *EcranPaiement::montant(const QString &code) const
{
    return carte(code)->findChild<ChampTexte *>(QStringLiteral("montant"))->champ();
}

QLineEdit *EcranPaiement::reference(const QString &code) const
{
    return carte(code)->findChild<ChampTexte *>(QStringLiteral("reference"))->champ();
}

bool EcranPaiement::referenceMontree(const QString &code) const
{
    // isHidden() reads the widget's own state, whereas isVisible() would also depend on its
    // parents being on screen.
    return !carte(code)->findChild<ChampTexte *>(QStringLiteral("reference"))->isHidden();
}

void EcranPaiement::focaliser(const QString &code)
{
    QLineEdit *champ = montant(code);
    // Read before the focus is given, because the focus itself may fill the entry.
    const bool vide = champ->text().isEmpty();
    champ->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(champ->hasFocus());
    attendreProposition(champ, vide);
}

// Returns at once when the entry already held a text or when nothing was proposed. Without the
// wait, a late selection could make the next key erase those typed before it. It is static so that
// a fixture of another class can call it.
void EcranPaiement::attendreProposition(QLineEdit *champ, bool vide)
{
    // An empty entry proposes what is left, selected after the focus' own turn.
    if (vide && !champ->text().isEmpty()) {
        EXPECT_TRUE(
            attendreQue([champ] { return champ->selectedText() == champ->text(); }, "le reste proposé sélectionné"));
    }
}

void EcranPaiement::taper(const QString &code, const QString &texte)
{
    focaliser(code);
    QLineEdit *champ = montant(code);
    champ->selectAll();
    QTest::keyClick(champ, Qt::Key_Backspace);
    // The keys go one at a time, so the page reacts to "1", "15" and "150" on the way to "1500".
    QTest::keyClicks(champ, texte);
}

void EcranPaiement::taperReference(const QString &code, const QString &texte)
{
    // Nothing is cleared first: the text is added to what the entry holds.
    QLineEdit *champ = reference(code);
    champ->setFocus();
    QTest::keyClicks(champ, texte);
}

void EcranPaiement::presser(const QString &code, const char *bouton)
{
    // Looked up as QAbstractButton because "reste" is a push button and "montantExact" a tool
    // button.
    QAbstractButton *controle = carte(code)->findChild<QAbstractButton *>(QLatin1StringView(bouton));
    ASSERT_NE(controle, nullptr) << bouton;
    QTest::mouseClick(controle, Qt::LeftButton);
}

void EcranPaiement::choisirClient(const QString &nom)
{
    auto *liste = formulaire()->findChild<QComboBox *>(QStringLiteral("client"));
    const int index = liste->findText(nom);
    ASSERT_GE(index, 0) << nom.toStdString();
    liste->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    Q_EMIT liste->activated(index);
}

std::vector<EcranPaiement::LigneResume> EcranPaiement::resume() const
{
    std::vector<LigneResume> lignes;
    for (QWidget *ligne : formulaire()->findChild<QWidget *>(QStringLiteral("resume"))->findChildren<QWidget *>(
             QStringLiteral("ligneResume"))) {
        auto *libelle = ligne->findChild<QLabel *>(QStringLiteral("libelle"));
        auto *valeur = ligne->findChild<QLabel *>(QStringLiteral("valeur"));
        // The style sheet reaches the palette and the font when the widget is polished; read
        // earlier, they could still be the defaults.
        libelle->ensurePolished();
        valeur->ensurePolished();
        // Label and value share their colour and weight.
        EXPECT_EQ(libelle->palette().color(QPalette::WindowText), valeur->palette().color(QPalette::WindowText));
        EXPECT_EQ(libelle->font().bold(), valeur->font().bold());
        lignes.push_back({libelle->text(), valeur->text(), valeur->palette().color(QPalette::WindowText).rgba(),
                          valeur->font().bold()});
    }
    return lignes;
}

QString EcranPaiement::texte(const char *nom) const
{
    auto *label = formulaire()->findChild<QLabel *>(QLatin1StringView(nom));
    // A missing label and a hidden one both read as empty, so an empty result does not tell them
    // apart.
    return label && !label->isHidden() ? label->text() : QString();
}

QRgb EcranPaiement::couleur(const char *nom) const
{
    auto *label = formulaire()->findChild<QLabel *>(QLatin1StringView(nom));
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText).rgba();
}

QPushButton *EcranPaiement::boutonValider() const
{
    return formulaire()->findChild<QPushButton *>(QStringLiteral("valider"));
}

void EcranPaiement::valider()
{
    QPushButton *bouton = boutonValider();
    // A click on a disabled button would do nothing and the test would fail later, far from the
    // cause. A failure here leaves this method, not the test that called it.
    ASSERT_TRUE(bouton->isEnabled());
    QTest::mouseClick(bouton, Qt::LeftButton);
}
