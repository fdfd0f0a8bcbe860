/*
 * Drives the direct sales pages the way a user does, then reads back what they show and what the
 * database holds. The constructor and the seeding helpers write rows straight into the local
 * tables, so they belong before the opening of the page that must find them. The interaction
 * helpers look widgets up by object name under the page on top and send it mouse and key events.
 * The readers turn rows into plain text, so a test can compare a whole list in one assertion.
 */
#include "tests/ui/caisse_directes/ecran_directes.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "ui/caisse/nouvelle_vente_directe_page.h"
#include "ui/commun/ligne_compte.h"
#include "domain/monnaie.h"
#include "socle/widgets/navigation_globale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Shown ones only: a rebuilt list leaves its former rows hidden until their
// deletion, which never runs here.
template<class T>
std::vector<T *> visibles(const QWidget *dans, const QString &nom)
{
    // A null parent gives an empty list, so callers can pass the result of a failed lookup
    // straight in.
    std::vector<T *> trouves;
    if (!dans)
        return trouves;
    for (T *trouve : dans->findChildren<T *>(nom)) {
        // isVisibleTo() asks whether the widget would show if its ancestor did, so the answer does
        // not depend on the window itself being on screen.
        if (trouve->isVisibleTo(dans))
            trouves.push_back(trouve);
    }
    return trouves;
}

void cliquer(QWidget *controle)
{
    // A failed ASSERT leaves only this function: the caller goes on with the test already marked
    // as failed.
    ASSERT_NE(controle, nullptr);
    ASSERT_TRUE(attendreCliquable(controle));
    QTest::mouseClick(controle, Qt::LeftButton);
}

} // namespace

EcranDirectes::EcranDirectes(const QStringList &droits) : EcranGestion(droits, true)
{
    db().inserer(db().magasinsLocaux(),
                 MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Boutique du centre"),
                                                 {.code = QStringLiteral("MAG-1")}));
    // The table is emptied first, so the means on offer are exactly those added below, whatever it
    // held before.
    db().supprimerTout(db().moyensPaiementLocaux());
    moyen("carte", "Carte bancaire", 1);
    moyen("especes", "Especes", 2);
    moyen("credit", "A credit", 3);
    // Rank 0 comes before the card's 1: a page that forgot to filter on the active flag would list
    // the cheque first.
    moyen("cheque", "Cheque", 0, false);
    produit("p-riz", "Riz parfume", 1500);
    produit("p-huile", "Huile 1 L", 800);
}

void EcranDirectes::produit(const char *uuid, const char *libelle, qint64 prixMineur, const char *statut)
{
    // Insert or update lets a test call this again with the same uuid to change a product midway,
    // for example to turn "p-riz" inactive while the form is open. Stock is in thousandths, so
    // 100000 is 100 units.
    db().insererOuMettreAJour(db().produitsLocaux(),
                              ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                              {.prixVenteMineur = prixMineur,
                                                               .stockMilli = 100000,
                                                               .statut = QString::fromUtf8(statut)}));
}

void EcranDirectes::moyen(const char *code, const char *nom, qint64 ordre, bool actif)
{
    db().inserer(db().moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(code), QString::fromUtf8(nom),
                                                       {.actif = actif, .ordre = ordre}));
}

void EcranDirectes::venteLocale(const char *uuid, const QDateTime &venduLe, qint64 totalMineur, const char *session,
                                const char *statut)
{
    const QString id = QString::fromUtf8(uuid);
    // Only the sale row is written, with no lines, payment or outbox operation. The number and
    // operation id derive from the uuid ("v-1" gives "N-v-1" and "op-v-1"), so distinct uuids keep
    // them distinct. With no tax, the net amount equals the total.
    db().inserer(db().ventesLocales(),
                 VentesLocalesCompanion{.uuid = id,
                                        .numero = QStringLiteral("N-") + id,
                                        .sessionUuid = QString::fromUtf8(session),
                                        .magasinCode = QStringLiteral("MAG-1"),
                                        .deviseCode = QStringLiteral("XOF"),
                                        .totalMineur = totalMineur,
                                        .montantHtMineur = totalMineur,
                                        .montantTvaMineur = 0,
                                        .statut = QString::fromUtf8(statut),
                                        .venduLe = venduLe,
                                        .opUuid = QStringLiteral("op-") + id});
}

void EcranDirectes::venteSociete(const char *uuid, const QDateTime &venduLe, qint64 totalMineur, const char *statut,
                                 const char *typeCaisse)
{
    const QString id = QString::fromUtf8(uuid);
    // The number is built as in venteLocale(), so seeding both tables with one uuid makes the same
    // sale, local and mirrored. A null typeCaisse stores no kind at all, which is a different case
    // from naming another kind.
    db().inserer(db().ventesSocieteLocales(),
                 VentesSocieteLocalesCompanion::insert(
                     id, QStringLiteral("N-") + id, totalMineur, venduLe,
                     {.statut = QString::fromUtf8(statut),
                      .typeCaisse = typeCaisse ? std::optional(QString::fromUtf8(typeCaisse)) : std::nullopt}));
}

QString EcranDirectes::montant(qint64 mineur)
{
    return Monnaie::parDefaut().formater(mineur);
}

std::vector<LigneCompte *> EcranDirectes::lignesListe(std::size_t nombre)
{
    // The outcome of the wait is dropped: when it runs out, the rows are returned as they stand.
    // Callers must check the size before indexing.
    BancSession::attendreQue([&] { return visibles<LigneCompte>(sommet(), QStringLiteral("ligne")).size() == nombre; });
    return visibles<LigneCompte>(sommet(), QStringLiteral("ligne"));
}

QString EcranDirectes::titre(LigneCompte *ligne)
{
    return ligne->titre()->text();
}

QString EcranDirectes::sousTitre(LigneCompte *ligne)
{
    return ligne->sousTitre()->text();
}

QString EcranDirectes::totalLigne(LigneCompte *ligne)
{
    auto *total = ligne->findChild<QLabel *>(QStringLiteral("total"));
    if (!total)
        return {};
    // Shown in bold.
    total->ensurePolished();
    // A total that is not bold comes back with a prefix, so the caller's comparison fails and its
    // message says why.
    return total->font().bold() ? total->text() : QStringLiteral("(pas en gras) ") + total->text();
}

bool EcranDirectes::iconeDeCouleur(LigneCompte *ligne, QRgb couleur)
{
    // The conversion gives each pixel the 0xAARRGGBB layout of the expected colour. The match is
    // exact, alpha included, so blended edge pixels do not count and one solid pixel is enough. An
    // empty pixmap has no pixel and gives false.
    const QImage image = ligne->icone()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == couleur)
                return true;
        }
    }
    return false;
}

QToolButton *EcranDirectes::boutonNouvelle() const
{
    // Absent and hidden both give null, so a test can check with one comparison that the button is
    // not offered.
    const auto boutons = visibles<QToolButton>(sommet(), QStringLiteral("nouvelle-vente-directe"));
    return boutons.empty() ? nullptr : boutons.front();
}

NouvelleVenteDirectePage *EcranDirectes::ouvrirFormulaire()
{
    afficher(new NouvelleVenteDirectePage(banc.controleur()));
    // Returns what is really on top rather than the page just created: null means the form did not
    // come up.
    return formulaire();
}

NouvelleVenteDirectePage *EcranDirectes::formulaire() const
{
    return qobject_cast<NouvelleVenteDirectePage *>(sommet());
}

void EcranDirectes::chercher(const QString &texte)
{
    auto *champ = sommet()->findChild<QLineEdit *>(QStringLiteral("vd-recherche"));
    ASSERT_NE(champ, nullptr);
    // Typed keys make the field report edits as a user's would. An empty texte only deletes, and
    // on a field already empty that changes nothing.
    champ->selectAll();
    QTest::keyClick(champ, Qt::Key_Backspace);
    QTest::keyClicks(champ, texte);
}

QStringList EcranDirectes::resultats() const
{
    QStringList libelles;
    auto *liste = sommet()->findChild<QWidget *>(QStringLiteral("vd-resultats"));
    if (!liste || !liste->isVisibleTo(sommet()))
        return libelles;
    for (LigneCompte *ligne : visibles<LigneCompte>(liste, QStringLiteral("resultat")))
        libelles << ligne->titre()->text() + QStringLiteral(" | ")
                        + ligne->findChild<QLabel *>(QStringLiteral("prix"))->text();
    return libelles;
}

void EcranDirectes::choisirResultat(int rang)
{
    // rang counts from 0 in the order resultats() gives. A negative one becomes a huge unsigned
    // number and fails the bound check too.
    auto *liste = sommet()->findChild<QWidget *>(QStringLiteral("vd-resultats"));
    ASSERT_NE(liste, nullptr);
    const auto lignes = visibles<LigneCompte>(liste, QStringLiteral("resultat"));
    ASSERT_LT(std::size_t(rang), lignes.size());
    cliquer(lignes[std::size_t(rang)]);
}

void EcranDirectes::ajouter(const QString &texte)
{
    // Takes the top match, so the text must bring the wanted product first.
    chercher(texte);
    choisirResultat(0);
}

QStringList EcranDirectes::articles() const
{
    QStringList textes;
    for (QWidget *article : visibles<QWidget>(sommet(), QStringLiteral("article")))
        textes << article->findChild<QLabel *>(QStringLiteral("libelle"))->text() + QStringLiteral(" | ")
                      + article->findChild<QLabel *>(QStringLiteral("detail"))->text();
    return textes;
}

void EcranDirectes::cliquerArticle(int rang, const char *bouton)
{
    // Articles are looked up again at each call, since a click can rebuild the list and leave
    // earlier pointers on hidden rows.
    const auto articles = visibles<QWidget>(sommet(), QStringLiteral("article"));
    ASSERT_LT(std::size_t(rang), articles.size());
    cliquer(articles[std::size_t(rang)]->findChild<QToolButton *>(QLatin1StringView(bouton)));
}

QString EcranDirectes::total() const
{
    return sommet()->findChild<QLabel *>(QStringLiteral("vd-total"))->text();
}

QString EcranDirectes::erreur() const
{
    auto *texte = sommet()->findChild<QLabel *>(QStringLiteral("erreur"));
    return texte && texte->isVisibleTo(sommet()) ? texte->text() : QString();
}

QComboBox *EcranDirectes::choixMoyen() const
{
    auto *liste = sommet()->findChild<QComboBox *>(QStringLiteral("vd-moyen"));
    // Null also when the list exists but is hidden, as when no means is active.
    return liste && liste->isVisibleTo(sommet()) ? liste : nullptr;
}

QPushButton *EcranDirectes::encaisser() const
{
    return sommet()->findChild<QPushButton *>(QStringLiteral("vd-enregistrer"));
}

void EcranDirectes::choisirMoyen(const QString &code)
{
    QComboBox *liste = choixMoyen();
    ASSERT_NE(liste, nullptr);
    // The index is checked before the loop below, which ends only on reaching it. From "especes"
    // at 1, "carte" at 0 takes one Up.
    const int index = liste->findData(code);
    ASSERT_GE(index, 0);
    // With the keys, as a person going down or up the closed list.
    liste->setFocus();
    while (liste->currentIndex() != index)
        QTest::keyClick(liste, liste->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

std::vector<VenteLocale> EcranDirectes::ventes()
{
    return db().selectionner(db().ventesLocales());
}

std::vector<VenteLigneLocale> EcranDirectes::lignesVendues()
{
    return db().selectionner(db().venteLignesLocales());
}

std::vector<VentePaiementLocal> EcranDirectes::paiements()
{
    return db().selectionner(db().ventePaiementsLocaux());
}
