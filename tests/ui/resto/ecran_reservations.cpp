/*
 * Prepares a session for the reservation pages and gives tests short ways to fill the database,
 * show a page and work its controls. Tests insert their rows, push the page with empiler(), which
 * waits until some recognizable content is there, then read or press widgets by object name and
 * check the stored rows or the queued operations. The lookups apply to what is currently shown, so
 * an action that rebuilds the page calls for a new wait and a new lookup.
 */
#include "tests/ui/resto/ecran_reservations.h"

#include "data/tables/outbox.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"
#include "tests/support/devises_essai.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

const QStringList EcranReservations::tousLesDroits = {droits::resto_reservation_view, droits::resto_reservation_create,
                                                      droits::resto_reservation_edit, droits::resto_reservation_delete};

EcranReservations::EcranReservations(const QStringList &droits)
{
    // Clears the rights already stored, so the session holds just the list given.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    // The currency's row is written before baseEnXof() makes the session count in it.
    db().insererOuMettreAJour(db().devisesLocales(), xof);
    baseEnXof();
}

void EcranReservations::reservation(const char *uuid, const char *date, const char *heure,
                                    ReservationsLocalesCompanion autres)
{
    // The required columns are parameters; everything else, such as a status, passes through
    // autres.
    db().inserer(db().reservationsLocales(),
                 ReservationsLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(date),
                                                      QString::fromUtf8(heure), std::move(autres)));
}

void EcranReservations::paiement(const char *uuid, const char *reservationUuid, qint64 montant, const char *mode)
{
    db().inserer(db().reservationPaiementsLocaux(),
                 ReservationPaiementsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(reservationUuid),
                                                             montant, QString::fromUtf8(mode)));
}

void EcranReservations::moyen(const char *code, const char *nom, bool actif)
{
    // Inserts or updates, so a payment means already present can be renamed or switched off by
    // calling this with the same code.
    db().insererOuMettreAJour(db().moyensPaiementLocaux(),
                              MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(code), QString::fromUtf8(nom),
                                                                    {.actif = actif}));
}

void EcranReservations::table(const char *uuid, const char *numero, qint64 capacite, const char *statut)
{
    db().inserer(db().tablesRestoLocales(),
                 TablesRestoLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(numero),
                                                     {.capacite = capacite, .statut = QString::fromUtf8(statut)}));
}

void EcranReservations::client(const char *uuid, const char *nom)
{
    db().inserer(db().clientsLocaux(), ClientsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
}

std::optional<ReservationLocale> EcranReservations::stockee(const char *uuid)
{
    return db().reservationsLocales().trouver(QString::fromUtf8(uuid));
}

void EcranReservations::empiler(QWidget *page)
{
    // The first page pushed needs a route beneath it, so a blank one is shown once; later calls
    // stack on what is already there.
    if (!sommet())
        afficher(new QWidget);
    NavigationGlobale::empiler(page);
    attendreCorps();
}

void EcranReservations::attendreCorps()
{
    // A page may settle on a detail body, a form, an empty message or a list, and any one of these
    // ends the wait. On a page that reuses these names, old content can satisfy it at once.
    BancSession::attendreQue([this] {
        return trouver<QWidget>(QStringLiteral("corps")) || trouver<QWidget>(QStringLiteral("formulaire"))
               || trouver<QLabel>(QStringLiteral("ecranVide")) || !lignes().empty();
    });
}

QString EcranReservations::titrePage() const
{
    // Goes through the title bar first, because the body may hold another label named "titre".
    return sommet()->findChild<QWidget *>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
}

QString EcranReservations::texte(const char *nom) const
{
    auto *label = trouver<QLabel>(QString::fromUtf8(nom));
    // A missing label and an empty one both read as an empty string; use montre() when the
    // difference matters.
    return label ? label->text() : QString();
}

QPushButton *EcranReservations::bouton(const char *nom) const
{
    return trouver<QPushButton>(QString::fromUtf8(nom));
}

bool EcranReservations::montre(const char *nom) const
{
    auto *controle = trouver<QWidget>(QString::fromUtf8(nom));
    // isHidden() looks at the widget's own flag: a control inside a hidden parent still counts as
    // shown.
    return controle && !controle->isHidden();
}

void EcranReservations::appuyer(const char *nom)
{
    // Searches for QAbstractButton so that tool buttons and check boxes can be pressed as well as
    // push buttons.
    auto *cible = trouver<QAbstractButton>(QString::fromUtf8(nom));
    ASSERT_NE(cible, nullptr) << nom;
    cliquer(cible);
}

void EcranReservations::repondreMontant(const QString &montant, const std::optional<QString> &moyen)
{
    QDialog *saisie = dialogue("dialogueMontant");
    ASSERT_NE(saisie, nullptr);
    // Without a means, the dialog's own preselected choice is kept.
    if (moyen) {
        auto *choix = saisie->findChild<QComboBox *>(QStringLiteral("moyen"));
        ASSERT_NE(choix, nullptr);
        // findText compares the whole text with case and gives -1 when the means is not offered,
        // which the assertion turns into a failure naming it.
        const int index = choix->findText(*moyen);
        ASSERT_GE(index, 0) << moyen->toStdString();
        choix->setCurrentIndex(index);
    }
    // The means is chosen before the amount is typed, and validation comes last, since it submits
    // both.
    saisir(saisie, "montant", montant);
    presser(saisie, "valider");
}

std::optional<QStringList> EcranReservations::moyensOfferts()
{
    QDialog *saisie = dialogue("dialogueMontant");
    // nullopt says that there is no dialog or no choice of means in it; an empty list says that
    // the choice is there but offers nothing.
    if (!saisie)
        return std::nullopt;
    auto *choix = saisie->findChild<QComboBox *>(QStringLiteral("moyen"));
    if (!choix)
        return std::nullopt;
    QStringList noms;
    for (int i = 0; i < choix->count(); ++i)
        noms << choix->itemText(i);
    return noms;
}

QStringList EcranReservations::types()
{
    QStringList resultat;
    // Keeps the order of operations() and its duplicates, so a test can compare the whole queue
    // with one expected list.
    for (const OutboxOp &operation : operations())
        resultat << operation.type();
    return resultat;
}
