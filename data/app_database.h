#pragma once

#include "tables/schema.h"

#include <QDateTime>

#include <functional>
#include <optional>

// The signed-in company's database: its tables and indexes (the generated
// base), the creation of the schema in a new file, the key-value state store
// and the sync journal.
class AppDatabase : public AppDatabaseGeneree
{
public:
    using Horloge = std::function<QDateTime()>;

    static constexpr int schemaVersion = 32;

    explicit AppDatabase(Ouvreur ouvreur, Horloge horloge = &QDateTime::currentDateTime);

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
};
