/*
 * Gives catalogue tests one database, helpers that write rows straight into it, and a loop over
 * tables of refused calls. The helpers bypass the use cases, so they check no right and queue no
 * operation, and what the outbox holds comes from the call under test. For each case the loop
 * clears the tables, runs the caller's starting state, then the case's own preparation, and
 * compares the rows before and after the call.
 */
#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "gestion/contexte_local.h"
#include "gestion/gestion_categories.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_familles.h"
#include "tests/support/impression.h"

#include <gtest/gtest.h>

#include <functional>

// A company database holding the families, categories and products a test
// writes, their use cases on a fixed clock with uuids counted from "u-1",
// and the refusal every case of a table expects.
class CatalogueEssai : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    // A refused call: its stable code and French message, nothing written.
    struct Refus
    {
        const char *nom;
        const char *code;
        const char *message;
        // The fixture arrives as an argument, so a case can be built without capturing it. The
        // members used this way must stay public: a derived test can't reach protected ones
        // through a CatalogueEssai reference.
        std::function<void(CatalogueEssai &)> appel;
        // Done on the database before the call.
        std::function<void(CatalogueEssai &)> preparer = {};
    };

    void accorder(const QStringList &codes)
    {
        // An upsert, because a test that loops over its cases may grant the same codes again
        // without clearing them.
        for (const QString &code : codes)
            base.insererOuMettreAJour(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    }
    void retirerDroits() { base.supprimerTout(base.droitsLocaux()); }
    void famille(const char *uuid, const char *nom, const char *statut = "ac")
    {
        base.inserer(base.famillesLocales(),
                     FamillesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                      {.statut = QString::fromUtf8(statut)}));
    }
    void categorie(const char *uuid, const char *libelle, CategoriesLocalesCompanion autres = {})
    {
        base.inserer(base.categoriesLocales(),
                     CategoriesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                        std::move(autres)));
    }
    void produit(const char *uuid, ProduitsLocauxCompanion autres)
    {
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("Riz"), std::move(autres)));
    }

    std::vector<FamilleLocale> familles() { return base.selectionner(base.famillesLocales()); }
    std::vector<CategorieLocale> categories() { return base.selectionner(base.categoriesLocales()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }

    // Each case from a fresh start; after it, no row moved and nothing queued.
    void verifierRefus(std::initializer_list<Refus> cas, const std::function<void()> &depart)
    {
        for (const Refus &refus : cas) {
            SCOPED_TRACE(refus.nom);
            // Rows that name others go first: products name categories, and categories name
            // families.
            base.supprimerTout(base.produitsLocaux());
            base.supprimerTout(base.categoriesLocales());
            base.supprimerTout(base.famillesLocales());
            base.supprimerTout(base.droitsLocaux());
            depart();
            if (refus.preparer)
                refus.preparer(*this);
            // Read after the preparation, so that its own writes don't count as changes made by
            // the call.
            const auto famillesAvant = familles();
            const auto categoriesAvant = categories();
            try {
                refus.appel(*this);
                ADD_FAILURE() << "accepte";
            } catch (const GestionException &erreur) {
                EXPECT_EQ(erreur.code(), QString::fromUtf8(refus.code));
                EXPECT_EQ(erreur.message(), QString::fromUtf8(refus.message));
            }
            EXPECT_EQ(familles(), famillesAvant);
            EXPECT_EQ(categories(), categoriesAvant);
            // The outbox isn't cleared between cases, so an operation queued by one case also
            // fails those after it.
            EXPECT_TRUE(operations().empty());
        }
    }

    // Members are built in this order and each needs the ones above it: base refers into app,
    // contexte takes base, and the use cases take contexte.
    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    // The clock is read at each call, and the counter is raised before use, so setting uuids back
    // to 0 makes the next one "u-1" again.
    ContexteLocal contexte{base, [this] { return app.maintenant; },
                           [this] { return QStringLiteral("u-%1").arg(++uuids); }};
    GestionFamilles gestionFamilles{contexte};
    GestionCategories gestionCategories{contexte, gestionFamilles};
};
