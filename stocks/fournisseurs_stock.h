#pragma once

#include "gestion/contexte_local.h"
#include "stocks/saisie_fournisseur.h"

class LecturesStock;

// The suppliers the orders and delivery notes name.
class FournisseursStock
{
public:
    using Json = ContexteLocal::Json;

    FournisseursStock(const ContexteLocal &contexte, const LecturesStock &lectures);

    // The name and the optional texts trimmed, blank ones kept as none.
    // Gives the new supplier's uuid.
    QString creer(const SaisieFournisseur &saisie);
    // Any of "nom", "commune", "contact", "email", each a text (the optional
    // ones also null); only the fields that change are sent, and nothing is
    // queued when none does.
    void modifier(const QString &uuid, const Json &champs);
    // Queued whatever the stored status.
    void definirStatut(const QString &uuid, bool actif);
    // Refused while an order or a delivery note, cancelled or not, names it.
    void supprimer(const QString &uuid);

private:
    // The name (1 to 100 characters once trimmed), the contact (30 at most)
    // and the e-mail when not blank, in that order.
    static void _valider(const QString &nom, const std::optional<QString> &contact, const std::optional<QString> &email);

    const ContexteLocal &_contexte;
    const LecturesStock &_lectures;
    AppDatabase &_db;
};
