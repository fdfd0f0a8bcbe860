/*
 * Seeds the local tables directly through the database, then lets a test drive the two managers
 * and read back the tables and the outbox. Both managers share one context, which takes its clock
 * from the application fixture, its uuids from a counter and its user from a fixed uuid, so
 * results can be compared with literal text.
 */
#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/matchers.h"
#include "gestion/contexte_local.h"
#include "gestion/gestion_groupes.h"
#include "gestion/gestion_utilisateurs.h"

#include <gtest/gtest.h>

#include <functional>

// A company database with groups and accounts, the signed-in user "moi",
// counting uuids and the rights each test grants.
class SocieteDroits : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    // Adds to the rights already held and replaces none, so a case that needs a narrower set has
    // to empty droitsLocaux first.
    void accorder(const QStringList &codes)
    {
        for (const QString &code : codes)
            base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    }
    void groupe(const QString &uuid, const QString &nom, const QString &permissions, bool systeme = false)
    {
        base.inserer(base.groupesLocaux(),
                     GroupesLocauxCompanion::insert(uuid, nom, {.permissions = permissions, .systeme = systeme}));
    }
    void compte(const QString &uuid, const QString &identifiant, std::optional<QString> groupe,
                const QString &statut = QStringLiteral("ac"), std::optional<QString> email = std::nullopt)
    {
        base.inserer(base.utilisateursLocaux(),
                     UtilisateursLocauxCompanion::insert(uuid, QStringLiteral("Nom ") + identifiant, identifiant,
                                                         {.email = email, .groupUuid = groupe, .statut = statut}));
    }
    void systeme(bool oui) { base.ecrireEtat(QStringLiteral("groupe_systeme"), oui ? QStringLiteral("1") : QStringLiteral("0")); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    std::vector<GroupeLocal> groupes() { return base.selectionner(base.groupesLocaux()); }
    std::vector<UtilisateurLocal> comptes() { return base.selectionner(base.utilisateursLocaux()); }
    static Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }

    // A refusal with its code and message, and nothing written.
    void verifierRefus(const std::function<void()> &action, const char *code, const char *message)
    {
        const auto groupesAvant = groupes();
        const auto comptesAvant = comptes();
        EXPECT_THAT(action, LeveRefus(code, message));
        EXPECT_EQ(groupes(), groupesAvant);
        EXPECT_EQ(comptes(), comptesAvant);
        // The outbox must already be empty before the action: an operation queued earlier in the
        // same test would fail this check.
        EXPECT_TRUE(operations().empty());
    }

    // Declaration order matters here: members are built from top to bottom, and base, the context
    // and the managers each use members declared above them.
    AppTemporaire app;
    AppDatabase &base = app.base();
    // Incremented before use, so the first uuid handed out is id-1.
    int uuids = 0;
    ContexteLocal contexte{base, [this] { return app.maintenant; },
                           [this] { return QStringLiteral("id-%1").arg(++uuids); }, QStringLiteral("moi")};
    GestionGroupes gestionGroupes{contexte};
    GestionUtilisateurs gestionUtilisateurs{contexte, gestionGroupes};
};
