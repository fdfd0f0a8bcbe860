/*
 * Adds what the sale and lease tests need to the property screen: customers, a change of rights
 * during the session, buttons by name, the customer sheet and the amount dialog. Both dialogs are
 * handled alike, by waiting until one is found and then acting on its widgets. A missing widget is
 * reported through gtest, whose ASSERT leaves only the helper, so the calling test carries on
 * after the failure.
 */
#include "tests/ui/biens/ecran_contrats.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/ligne_compte.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// Replaces the base class default. It has the payment, cancellation and termination rights but not
// the one to delete a property.
const QStringList EcranContrats::tousLesDroitsContrats = {
    droits::immobilier_biens_view,       droits::immobilier_biens_manage,   droits::immobilier_locations_manage,
    droits::immobilier_paiements_manage, droits::immobilier_ventes_annuler, droits::immobilier_locations_resilier};

EcranContrats::EcranContrats(const QStringList &droits)
    : EcranBiens(droits)
{
}

void EcranContrats::client(const char *uuid, const char *nom)
{
    db().inserer(db().clientsLocaux(), ClientsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
}

QDate EcranContrats::aujourdhui()
{
    return service().aujourdhui();
}

void EcranContrats::restreindre(const QStringList &droits)
{
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
}

void EcranContrats::ouvrirListe(QWidget *page)
{
    if (!sommet())
        afficher(new QWidget);
    NavigationGlobale::empiler(page);
    attendreListe();
}

void EcranContrats::attendreListe()
{
    BancSession::attendreQue([this] { return !lignes().empty() || trouver<QLabel>(QStringLiteral("ecranVide")); });
}

QPushButton *EcranContrats::bouton(const char *nom) const
{
    return trouver<QPushButton>(QString::fromUtf8(nom));
}

void EcranContrats::appuyer(const char *nom)
{
    QPushButton *cible = bouton(nom);
    ASSERT_NE(cible, nullptr) << nom;
    cliquer(cible);
}

void EcranContrats::choisirClient(const char *ligne, const QString &nom)
{
    auto *rangee = trouver<LigneCompte>(QString::fromUtf8(ligne));
    ASSERT_NE(rangee, nullptr);
    cliquer(rangee);
    QDialog *feuille = nullptr;
    // The wait itself stores the dialog, so feuille is set once it succeeds.
    ASSERT_TRUE(attendreQue([&] { return (feuille = dialogue("feuilleClients")) != nullptr; }, "la feuille"));
    for (LigneCompte *choix : feuille->findChildren<LigneCompte *>(QStringLiteral("client"))) {
        if (choix->titre()->text() == nom) {
            cliquer(choix);
            // Waiting for the name on the row keeps a following save from running on a form that
            // has no customer yet.
            ASSERT_TRUE(attendreQue([&] { return rangee->titre()->text() == nom; }, "le client choisi"));
            return;
        }
    }
    FAIL() << "aucun client " << nom.toStdString();
}

QString EcranContrats::saisirMontant(const QString &texte)
{
    QDialog *saisie = nullptr;
    // ASSERT needs a function returning void, hence the lambda. It cannot leave saisirMontant, so
    // the null check below does.
    [&] { ASSERT_TRUE(attendreQue([&] { return (saisie = dialogue("saisieMontant")) != nullptr; }, "la saisie")); }();
    if (!saisie)
        return {};
    // Read before typing, which replaces the proposal.
    const QString propose = EcranReferentiels::champ(saisie, "champ");
    saisir(saisie, "champ", texte);
    presser(saisie, "confirmer");
    return propose;
}
