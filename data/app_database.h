#pragma once

#include "data/tables/schema.h"

#include <QDateTime>

#include <functional>
#include <optional>

// The signed-in company's database: its tables and indexes (the generated
// base), the creation of the schema in a new file and the upgrade of an older
// one, the key-value state store and the sync journal.
class AppDatabase : public AppDatabaseGeneree
{
public:
    using Horloge = std::function<QDateTime()>;

    static constexpr int schemaVersion = 44;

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
    // Brings a file of an older schema to this one: each step commits
    // together with the version it reaches.
    void _migrer(qint64 depuis);
    void _passerEtape(int cible);
    void _migrerV1versV2();
    void _migrerV2versV3();
    void _migrerV3versV4();
    void _migrerV4versV5();
    void _migrerV5versV6();
    void _migrerV6versV7();
    void _migrerV7versV8();
    void _migrerV8versV9();
    void _migrerV9versV10();
    void _migrerV10versV11();
    void _migrerV11versV12();
    void _migrerV12versV13();
    void _migrerV13versV14();
    void _migrerV14versV15();
    void _migrerV15versV16();
    void _migrerV16versV17();
    void _migrerV17versV18();
    void _migrerV18versV19();
    void _migrerV19versV20();
    void _migrerV20versV21();
    void _migrerV21versV22();
    void _migrerV22versV23();
    void _migrerV23versV24();
    void _migrerV24versV25();
    void _migrerV25versV26();
    void _migrerV26versV27();
    void _migrerV27versV28();
    void _migrerV28versV29();
    void _migrerV29versV30();
    void _migrerV30versV31();
    void _migrerV31versV32();
    void _migrerV32versV33();
    void _migrerV33versV34();
    void _migrerV34versV35();
    void _migrerV36versV37();
    void _migrerV37versV38();
    void _migrerV38versV39();
    void _migrerV39versV40();
    void _migrerV40versV41();
    void _migrerV41versV42();
    void _migrerV42versV43();
    void _migrerV43versV44();

    Horloge _horloge;
};
