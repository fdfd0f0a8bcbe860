#pragma once

#include "rapports/rapports_locaux.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "tests/support/fuseau_paris.h"

#include <QDateTime>

#include <optional>

// A company database on a fixed clock (29 March 2026, 10:00, Paris time) with
// the engine over it, and writers of the rows the reports read.
class BancRapports : public FuseauParis
{
protected:
    using Json = RapportsLocaux::Json;

    void SetUp() override;

    Json calculer(const QString &cle, const RapportsLocaux::Parametres &params = {});
    // Dies with the difference when the map is not the expected JSON text.
    static void comparer(const Json &obtenu, const char *attendu);

    // The company's base currency with that many decimals.
    void monnaie(int decimales);
    void recevoir(const QStringList &tables, const QStringList &historiquesCharges = {});
    void droits(const QStringList &codes);

    QDateTime le(int annee, int mois, int jour, int heure = 12) const;

    struct Vente
    {
        QString uuid;
        QDateTime quand;
        qint64 total = 0;
        qint64 tva = 0;
        std::optional<QString> vendeur{};
        QString statut = QStringLiteral("valide");
        std::optional<QString> client{};
    };
    void venteSociete(const Vente &vente);
    // etatOperation: the state of its "vente.creer" operation, none for an
    // operation no longer in the outbox.
    void venteLocale(const Vente &vente, std::optional<QString> etatOperation = QStringLiteral("en_attente"));
    void ligneSociete(const QString &vente, const QString &produit, const QString &libelle, qint64 qteMilli,
                      qint64 total, qint64 marge);
    void ligneLocale(const QString &vente, const QString &produit, const QString &libelle, qint64 qteMilli,
                     qint64 total);
    void paiementSociete(const QString &vente, const QString &moyen, qint64 montant);
    void paiementLocal(const QString &vente, const QString &moyen, qint64 montant);

    struct Produit
    {
        QString uuid;
        QString libelle;
        qint64 stockMilli = 0;
        std::optional<qint64> alerteMilli{};
        qint64 cmupDix = 0;
        qint64 prixAchat = 0;
        qint64 prixVente = 0;
        QString statut = QStringLiteral("ac");
    };
    void produit(const Produit &produit);
    void client(const QString &uuid, const QString &nom);
    void sql(const QString &requete, const ArgumentsSql &arguments = {});

    AppTemporaire app;
    std::optional<RapportsLocaux> moteur;

private:
    int _suivant = 0;
    QString _nouvelUuid(const char *prefixe);
};
