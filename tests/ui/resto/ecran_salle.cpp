/*
 * Fills the local database with restaurant tables and orders, then finds the cards and dialogs of
 * the page on top by object name and acts on them with mouse events. Tests usually write rows,
 * show a page, touch a card and pick an entry in the dialog that opens. Lookups of a card or a
 * shown dialog return null when nothing matches, and the helpers that act turn that null into a
 * test failure. The rights given to the constructor are granted before any row is written.
 */
#include "tests/ui/resto/ecran_salle.h"

#include "data/app_database.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/carte_table.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

EcranSalle::EcranSalle(const QStringList &droits)
{
    accorder(droits);
}

void EcranSalle::table(const QString &uuid, const QString &numero, const QString &statut,
                       TablesRestoLocalesCompanion autres)
{
    // Built whole: g++ 12 sees a member assigned into a copied row as maybe
    // uninitialized.
    db().inserer(db().tablesRestoLocales(),
                 TablesRestoLocalesCompanion::insert(uuid, numero,
                                                     {.nom = autres.nom,
                                                      .capacite = autres.capacite,
                                                      .statut = statut,
                                                      .zone = autres.zone,
                                                      .type = autres.type,
                                                      .estProtegee = autres.estProtegee,
                                                      .fusionneeAvecUuid = autres.fusionneeAvecUuid}));
}

void EcranSalle::commande(const QString &uuid, const std::optional<QString> &tableUuid, qint64 totalMineur,
                          const QString &statut, int minutes, const std::optional<QString> &numero,
                          const std::optional<QString> &serveurNom)
{
    // The sale type follows from the table: with a table uuid the order is "sur_place", without
    // one it is "emporter". The creation time is counted in seconds, so minutes = 5 lands 300
    // seconds after the bench's clock and a negative value lands before it.
    db().inserer(db().commandesRestoLocales(),
                 CommandesRestoLocalesCompanion::insert(
                     uuid, {.numero = numero,
                            .tableUuid = tableUuid,
                            .typeVente = tableUuid ? QStringLiteral("sur_place") : QStringLiteral("emporter"),
                            .serveurNom = serveurNom,
                            .statut = statut,
                            .totalMineur = totalMineur,
                            .creeLe = banc.maintenant.addSecs(60 * minutes)}));
}

CarteTable *EcranSalle::carte(const QString &tableUuid) const
{
    // Only the page on top is searched, at any depth: for table "t-1" the name looked for is
    // "carte-t-1". A card on a page underneath is not found.
    return sommet()->findChild<CarteTable *>(QStringLiteral("carte-") + tableUuid);
}

QString EcranSalle::texteCarte(const QString &tableUuid, const char *nom) const
{
    // A missing card and a missing label both give an empty string, so a test that expects empty
    // text should check separately that the card exists.
    const CarteTable *trouvee = carte(tableUuid);
    const QLabel *label = trouvee ? trouvee->findChild<QLabel *>(QLatin1StringView(nom)) : nullptr;
    return label ? label->text() : QString();
}

void EcranSalle::toucher(const QString &tableUuid, bool appuiLong)
{
    CarteTable *trouvee = carte(tableUuid);
    // A failed ASSERT leaves only this method. The calling test goes on, so it has to check the
    // effect of the touch itself.
    ASSERT_NE(trouvee, nullptr) << tableUuid.toStdString();
    ASSERT_TRUE(attendreCliquable(trouvee));
    const QPoint centre = trouvee->rect().center();
    QTest::mousePress(trouvee, Qt::LeftButton, {}, centre);
    // The wait keeps the event loop running while the button is down, so a timer started by the
    // press can fire before the release.
    if (appuiLong)
        QTest::qWait(700);
    QTest::mouseRelease(trouvee, Qt::LeftButton, {}, centre);
}

QDialog *EcranSalle::dialogueOuvert(const char *nom) const
{
    // The wait only gives the dialog time to appear. Its result is not used: the search below
    // decides, and a dialog that never came ends as null.
    BancSession::attendreQue([&] { return dialogueVisible(nom); });
    for (QDialog *trouve : fenetre.findChildren<QDialog *>(QLatin1StringView(nom))) {
        if (trouve->isVisible())
            return trouve;
    }
    return nullptr;
}

bool EcranSalle::dialogueVisible(const char *nom) const
{
    // Children are listed whether shown or not, so a closed dialog that still exists would match
    // by name alone. Visibility tells them apart.
    for (QDialog *trouve : fenetre.findChildren<QDialog *>(QLatin1StringView(nom))) {
        if (trouve->isVisible())
            return true;
    }
    return false;
}

QStringList EcranSalle::textes(QDialog *dialogue)
{
    QStringList resultat;
    for (const QLabel *label : dialogue->findChildren<QLabel *>())
        resultat << label->text();
    return resultat;
}

QStringList EcranSalle::entrees(QDialog *dialogue)
{
    QStringList noms;
    // A button without an object name still takes its place in the list, as an empty string.
    for (const QPushButton *bouton : dialogue->findChildren<QPushButton *>())
        noms << bouton->objectName();
    return noms;
}

void EcranSalle::choisir(const char *dialogue, const char *entree)
{
    QDialog *trouve = dialogueOuvert(dialogue);
    ASSERT_NE(trouve, nullptr) << dialogue;
    presser(trouve, entree);
}

QStringList EcranSalle::types()
{
    QStringList resultat;
    for (const OutboxOp &operation : operations())
        resultat << operation.type();
    return resultat;
}
