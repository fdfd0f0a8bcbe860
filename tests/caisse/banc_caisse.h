#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "caisse/caisse_service.h"
#include "caisse/contexte_caisse.h"

#include <QStringList>

// A company database with no store, no right and no till session, a fixed
// clock and uuids numbered in sequence ("uuid-1", "uuid-2", ...). Not a test
// itself, so that a table of cases can make a fresh one per case.
class BancCaisse
{
public:
    struct Produit
    {
        const char *uuid;
        const char *type = "Simple";
        qint64 stockMilli = 0;
        qint64 stockPrepareMilli = 0;
        bool gestionStock = true;
        const char *statut = "ac";
    };

    // A store "m-1" of code "MAG-1", a session open on it and the selling
    // right: what every basket change needs.
    void pretAVendre();

    void accorder(const QStringList &codes);
    void magasin(const QString &uuid, const std::optional<QString> &code,
                 const QString &statut = QStringLiteral("actif"), bool gestionStock = true);
    void session(const QString &uuid, const QString &magasinCode, const QString &statut = QStringLiteral("ouverte"));
    // Labelled after its uuid in capitals unless other values say otherwise.
    void produit(const Produit &produit, ProduitsLocauxCompanion autres = {});
    void composant(const QString &parent, const QString &enfant, qint64 quantiteMilli);
    void sortie(const QString &produit, qint64 quantiteMilli, bool confirme = false, bool prepare = false);
    // The setting's JSON text.
    void parametre(const QString &cle, const QString &valeur);
    // A line at the end of the basket, as a scan left it: labelled after its
    // product in capitals.
    void ligneAuPanier(const QString &uuid, const QString &produitUuid, qint64 quantiteMilli, qint64 prixMineur,
                       PanierLignesLocalesCompanion autres = {});
    // A promotion always valid, as the pull stores it.
    void promotion(const QString &uuid, const QString &titre, const QString &type,
                   PromotionsLocalesCompanion autres = {});
    // The price rules switched on, and one rule.
    void reglePrix(const QString &uuid, const QString &produitUuid, qint64 prixMineur,
                   ReglesPrixLocalesCompanion autres = {});
    ProduitLocal lireProduit(const QString &uuid);

    // In basket order.
    std::vector<PanierLigneLocale> lignes();
    // In the order they were written.
    std::vector<MouvementStockLocal> sorties();
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    CaisseService service{base, QStringLiteral("AB12"), [this] { return app.maintenant; },
                          [this] { return QStringLiteral("uuid-%1").arg(++uuids); }};
    // For the use cases a test builds beside the service: the same clock and
    // the same uuid sequence.
    ContexteCaisse contexte{base, QStringLiteral("AB12"), [this] { return app.maintenant; },
                            [this] { return QStringLiteral("uuid-%1").arg(++uuids); }};
};
