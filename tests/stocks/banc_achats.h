#pragma once

#include "data/app_database.h"
#include "gestion/gestion_exception.h"
#include "stocks/stocks_service.h"
#include "tests/stocks/banc_stocks.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"

#include <gtest/gtest.h>

#include <functional>

// A company database and its stock service, whose new uuids are "u-1",
// "u-2"…; a test may slip a write in at the next uuid or the next reading of
// the clock, as a pull landing between an operation's checks and its
// transaction would.
class BancAchats : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    // Empties the purchase tables, the products, the rights and the outbox,
    // then grants the codes.
    void repartir(const QStringList &codes)
    {
        base.supprimerTout(base.fournisseursLocaux());
        base.supprimerTout(base.commandesLocales());
        base.supprimerTout(base.commandeDetailsLocaux());
        base.supprimerTout(base.bonsLivraisonLocaux());
        base.supprimerTout(base.produitsLocaux());
        base.supprimerTout(base.droitsLocaux());
        base.supprimerTout(base.outboxOps());
        for (const QString &code : codes)
            base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    }
    void retirerDroit(const QString &code)
    {
        base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(code));
    }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    // The call is refused with that code (and message, when given); what etat reads and
    // the outbox stay as they were.
    void refuseSansRienEcrire(const std::function<void()> &appel, const char *code, const QString &message,
                              const std::function<Json()> &etat)
    {
        const Json avant = etat();
        refusAttendu(appel, code, message);
        EXPECT_TRUE(operations().empty());
        EXPECT_EQ(etat().dump(), avant.dump());
    }

    void fournisseur(const char *uuid, const char *nom, const char *statut = "ac")
    {
        base.inserer(base.fournisseursLocaux(),
                     FournisseursLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                         {.statut = QString::fromUtf8(statut)}));
    }
    void produit(const char *uuid, const char *libelle, qint64 prixHt, qint64 prixTtc)
    {
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                     {.prixAchatMineur = prixTtc, .prixAchatHtMineur = prixHt}));
    }
    void bonLivraison(const char *uuid, const char *fournisseurUuid, std::optional<QString> commandeUuid,
                      const char *statut)
    {
        base.inserer(base.bonsLivraisonLocaux(),
                     BonsLivraisonLocauxCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("BL-1"),
                                                          QString::fromUtf8(fournisseurUuid),
                                                          QStringLiteral("2026-03-01"),
                                                          {.commandeUuid = commandeUuid,
                                                           .statut = QString::fromUtf8(statut)}));
    }

    AppTemporaire app;
    AppDatabase &base = app.base();
    std::function<void()> avantUuid;
    std::function<void()> avantHorloge;

private:
    int _uuids = 0;

    static void unefois(std::function<void()> &action)
    {
        if (auto faire = std::exchange(action, nullptr))
            faire();
    }

public:
    StocksService stocks{base,
                         [this] {
                             unefois(avantHorloge);
                             return app.maintenant;
                         },
                         [this] {
                             unefois(avantUuid);
                             return QStringLiteral("u-") + QString::number(++_uuids);
                         }};
};
