#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"

#include <optional>
#include <vector>

// A way an expense was paid, with the label the pages show.
struct ModeDepense
{
    QString code;
    QString libelle;
};

// The company's expenses and the categories that classify them, kept
// offline: each change checks the right, then its input, and writes its row
// with one outbox operation and its undo snapshot in one transaction. An
// expense is created or deleted, never changed; deleting a category leaves
// its expenses as they are. A refusal is a GestionException and writes
// nothing.
class DepensesService : public ServiceLocal
{
public:
    DepensesService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // "especes", "banque", "credit", in the order the form offers them.
    static const std::vector<ModeDepense> &modes();
    // Its label, or the code as stored for any other.
    static QString libelleMode(const QString &code);

    // The label is trimmed, 1 to 150 characters ("libelle_requis",
    // "libelle_trop_long"). Gives the new category's uuid.
    QString creerType(const QString &libelle);
    // "introuvable" before the label's checks; the same label, once
    // trimmed, writes and queues nothing.
    void modifierType(const QString &uuid, const QString &libelle);
    void supprimerType(const QString &uuid);

    // Refusals in this order: "droit_insuffisant", "categorie_inconnue",
    // "montant_invalide" (below 1), "date_invalide" (no ISO date or
    // date-time), "mode_invalide" (none is accepted). The day is stored and
    // sent as YYYY-MM-DD. Gives the new expense's uuid.
    QString creerDepense(const QString &dateDepense, const std::optional<QString> &mode, qint64 montantMineur,
                         const QString &typeUuid);
    void supprimerDepense(const QString &uuid);

private:
    // The category, or "introuvable".
    TypeDepenseLocal _typeExistant(const QString &uuid);
    // Trimmed and checked.
    static QString _libelle(const QString &libelle);
};
