#pragma once

#include "base_de_donnees.h"

#include "tables/clients.h"
#include "tables/etats.h"
#include "tables/outbox.h"
#include "tables/parametres.h"
#include "tables/produits.h"
#include "tables/referentiels.h"
#include "tables/societe.h"

#include <QDateTime>

#include <functional>
#include <optional>

// One table or index of the schema, as the creation of a new file makes it.
struct EntiteSchema
{
    QString nom;
    QString creationSql;
};

// The signed-in company's database: its tables and indexes, the creation of
// the schema in a new file, the key-value state store and the sync journal.
class AppDatabase : public BaseDeDonnees
{
public:
    using Horloge = std::function<QDateTime()>;

    static constexpr int schemaVersion = 32;

    explicit AppDatabase(Ouvreur ouvreur, Horloge horloge = &QDateTime::currentDateTime);

    // Tables first, then indexes, in creation order.
    static const std::vector<EntiteSchema> &allSchemaEntities();

    const SyncEtatsTable &syncEtats() const { return _syncEtats; }
    const SyncJournauxTable &syncJournaux() const { return _syncJournaux; }
    const SocietesLocalesTable &societesLocales() const { return _societesLocales; }
    const MagasinsLocauxTable &magasinsLocaux() const { return _magasinsLocaux; }
    const DevisesLocalesTable &devisesLocales() const { return _devisesLocales; }
    const TvasLocalesTable &tvasLocales() const { return _tvasLocales; }
    const MoyensPaiementLocauxTable &moyensPaiementLocaux() const { return _moyensPaiementLocaux; }
    const DroitsLocauxTable &droitsLocaux() const { return _droitsLocaux; }
    const FamillesLocalesTable &famillesLocales() const { return _famillesLocales; }
    const ProduitsLocauxTable &produitsLocaux() const { return _produitsLocaux; }
    const ClientsLocauxTable &clientsLocaux() const { return _clientsLocaux; }
    const OutboxOpsTable &outboxOps() const { return _outboxOps; }
    const GroupesLocauxTable &groupesLocaux() const { return _groupesLocaux; }
    const UtilisateursLocauxTable &utilisateursLocaux() const { return _utilisateursLocaux; }
    const ParametresLocauxTable &parametresLocaux() const { return _parametresLocaux; }
    const CategoriesLocalesTable &categoriesLocales() const { return _categoriesLocales; }

    static const DescriptionIndex &produitsCodebarre();
    static const DescriptionIndex &produitsLibelle();
    static const DescriptionIndex &clientsNom();
    static const DescriptionIndex &outboxEtat();

    // The state store: text values under text keys.
    std::optional<QString> lireEtat(const QString &cle);
    void ecrireEtat(const QString &cle, const QString &valeur);
    // Deletes the keys that begin with the prefix, exactly and case counting.
    int effacerEtats(const QString &prefixe);
    // The pull cursor; 0 when absent or not an integer.
    qint64 curseur();

    // Whether the workstation manages stock: the flag of the first active
    // store in the order the stores were written, on when there is none.
    bool gestionStockActive();

    // The sync journal: French lines of level "info" or "erreur".
    qint64 journaliser(const QString &message, const QString &niveau = QStringLiteral("info"));
    // Deletes the lines written more than 30 days (as a duration) ago.
    int purgerJournal();

protected:
    void _apresOuverture() override;

private:
    void _creerSchema();

    Horloge _horloge;
    SyncEtatsTable _syncEtats;
    SyncJournauxTable _syncJournaux;
    SocietesLocalesTable _societesLocales;
    MagasinsLocauxTable _magasinsLocaux;
    DevisesLocalesTable _devisesLocales;
    TvasLocalesTable _tvasLocales;
    MoyensPaiementLocauxTable _moyensPaiementLocaux;
    DroitsLocauxTable _droitsLocaux;
    FamillesLocalesTable _famillesLocales;
    ProduitsLocauxTable _produitsLocaux;
    ClientsLocauxTable _clientsLocaux;
    OutboxOpsTable _outboxOps;
    GroupesLocauxTable _groupesLocaux;
    UtilisateursLocauxTable _utilisateursLocaux;
    ParametresLocauxTable _parametresLocaux;
    CategoriesLocalesTable _categoriesLocales;
};
