/*
 * Extends the reservation screen with a small kitchen catalogue so that preparation pages can be
 * tested. The constructor writes products and then the compositions that link them by uuid; tests
 * add batches and their ingredient lines on top, open a page with the inherited helpers, and read
 * back either the widgets or the stored rows. The writers insert straight into the local tables
 * and queue nothing themselves.
 */
#include "tests/ui/resto/ecran_preparations.h"

#include "gestion/droits.h"

#include <QComboBox>
#include <QPushButton>

const QStringList EcranPreparations::tousLesDroits = {
    droits::resto_preparation_view,     droits::resto_preparation_create, droits::resto_preparation_valider,
    droits::resto_preparation_cloturer, droits::resto_preparation_annuler, droits::resto_preparation_annuler_cloturee};

// The rights go to the base constructor, which sets up the session before any product is written.
EcranPreparations::EcranPreparations(const QStringList &droits) : EcranReservations(droits)
{
    produit("tiep", "Tiep", {.typeProduit = QStringLiteral("Plat")});
    produit("midi", "Menu midi", {.typeProduit = QStringLiteral("Menu")});
    produit("riz", "Riz", {.unite = QStringLiteral("kg"), .cmupDix = 12'345'000, .stockMilli = 10'000});
    produit("poisson", "Poisson", {.cmupDix = 20'000'000, .stockMilli = 5'000});
    const auto composer = [this](const char *uuid, const char *parent, const char *enfant, qint64 milli) {
        db().inserer(db().compositionsLocales(),
                     CompositionsLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(parent),
                                                          QString::fromUtf8(enfant), milli));
    };
    // Quantities are thousandths of the ingredient's unit for one portion: 250 is 0.25 kg of rice,
    // so ten portions of Tiep take 2.5 kg out of the 10 kg in stock.
    composer("c-1", "tiep", "riz", 250);
    composer("c-2", "tiep", "poisson", 200);
    composer("c-3", "midi", "riz", 500);
}

void EcranPreparations::produit(const char *uuid, const char *libelle, ProduitsLocauxCompanion autres)
{
    // autres carries the optional columns, and is taken by value so it can be moved into the row.
    db().inserer(db().produitsLocaux(),
                 ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), std::move(autres)));
}

void EcranPreparations::preparation(const char *uuid, const char *creeLe, PreparationsLocalesCompanion autres)
{
    // Overwrites any creeLe already set in autres; the parameter wins.
    autres.creeLe = QString::fromUtf8(creeLe);
    // Every batch is for 10 of the dish "tiep" and is labelled after its uuid: "p-1" gives "Tiep -
    // p-1".
    db().inserer(db().preparationsLocales(),
                 PreparationsLocalesCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("tiep"),
                                                      QStringLiteral("Tiep - ") + QString::fromUtf8(uuid), 10,
                                                      std::move(autres)));
}

void EcranPreparations::ligne(const char *uuid, const char *preparationUuid, const char *produitUuid, qint64 unitaire,
                              std::optional<qint64> totale)
{
    // Without a total the column is handed over as nullopt; it is not computed here from the unit
    // quantity.
    db().inserer(db().preparationDetailsLocaux(),
                 PreparationDetailsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(preparationUuid),
                                                           QString::fromUtf8(produitUuid), unitaire,
                                                           {.quantiteTotaleMilli = totale}));
}

std::optional<PreparationLocale> EcranPreparations::stockee(const char *uuid)
{
    // Reads the database and not the page, so it shows what an action really saved; empty when no
    // such batch exists.
    return db().preparationsLocales().trouver(QString::fromUtf8(uuid));
}

qint64 EcranPreparations::stock(const char *produitUuid)
{
    // The product must exist, as the lookup's result is dereferenced unchecked.
    return db().produitsLocaux().trouver(QString::fromUtf8(produitUuid))->stockMilli();
}

QComboBox *EcranPreparations::choixPlat() const
{
    return trouver<QComboBox>(QStringLiteral("plat"));
}

QStringList EcranPreparations::actions() const
{
    QStringList textes;
    // No action row gives an empty list, the same answer as a row without buttons. Hidden buttons
    // are not filtered out.
    if (QWidget *rangee = trouver<QWidget>(QStringLiteral("actions"))) {
        for (QPushButton *bouton : rangee->findChildren<QPushButton *>())
            textes << bouton->text();
    }
    return textes;
}
