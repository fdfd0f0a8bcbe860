#pragma once

#include "data/description_table.h"
#include "data/valeur.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>

// What the synchronisation hands in to read the server's numbers, since the
// decimal arithmetic and the base currency live in the domain layer above
// this library.
struct ConversionsServeur
{
    // The value × 10^p for each power p in turn, halves away from zero; 0 for
    // null and for what reads as no number (NombreDecimal::depuisServeur).
    using Decimal = qint64 (*)(const nlohmann::ordered_json &valeur, std::initializer_list<int> puissances);

    Decimal decimal = nullptr;
    int decimalesBase = 0;
    // What a new row takes for a date that is missing or does not read.
    QDateTime maintenant;

    // A server amount in minor units of the base currency.
    qint64 montant(const nlohmann::ordered_json &valeur) const { return decimal(valeur, {decimalesBase}); }
};

// The "data" map of one server record, read by the conversions of the
// server's wire format. Numbers read leniently: a text that is no number
// counts as 0. A value of a kind the conversion does not accept, or a missing
// required text, throws DonneesException "valeur_serveur_invalide", the one
// refusal the caller catches to pass the record over.
class DonneesServeur
{
public:
    static const QString codeRefus;

    // Absent or null data count as an empty map; any other non-object is
    // refused. The data must outlive the reader.
    DonneesServeur(const nlohmann::ordered_json &donnees, ConversionsServeur conversions);
    DonneesServeur(nlohmann::ordered_json &&, ConversionsServeur) = delete;

    std::optional<QString> texte(const char *cle) const;
    QString texteOuDefaut(const char *cle, const QString &defaut) const;
    QString texteRequis(const char *cle) const;

    qint64 montant(const char *cle) const;
    std::optional<qint64> montantOptionnel(const char *cle) const;
    // Ten-thousandths of a minor unit.
    qint64 coutMoyen(const char *cle) const;
    qint64 quantite(const char *cle) const;
    std::optional<qint64> quantiteOptionnelle(const char *cle) const;
    qint64 milliemes(const char *cle) const;
    std::optional<qint64> milliemesOptionnels(const char *cle) const;
    // A rate in percent becomes basis points: 18 gives 1800.
    qint64 centiemes(const char *cle) const;
    std::optional<qint64> centiemesOptionnels(const char *cle) const;
    qint64 nombreArrondi(const char *cle) const;
    std::optional<qint64> nombreArrondiOptionnel(const char *cle) const;
    // A JSON number, or a text read as one (0 when it is none); none when
    // absent or null.
    std::optional<double> nombre(const char *cle) const;

    // A whole JSON number; a fraction, a text or another kind is refused.
    qint64 entier(const char *cle, qint64 defaut) const;
    std::optional<qint64> entierOptionnel(const char *cle) const;
    // A JSON number cut towards zero; a text or another kind is refused.
    qint64 nombreTronque(const char *cle, qint64 defaut) const;
    std::optional<qint64> nombreTronqueOptionnel(const char *cle) const;

    // One rule for every flag: false for false, 0, "0" and "false" (any case,
    // white space around), so that a flag the server turned off is off here
    // in whichever form it comes; true for true; anything else, absence
    // included, the flag's default.
    bool vraiSaufFaux(const char *cle) const;
    bool fauxSaufVrai(const char *cle) const;
    // A JSON boolean; another kind is refused.
    bool booleen(const char *cle, bool defaut) const;

    // An ISO-8601 date-time (local time without a zone) in UTC; none when
    // absent or when it does not read.
    std::optional<QDateTime> dateHeure(const char *cle) const;
    // For a date that must not become "now" on a row that exists: when it is
    // missing or does not read, the upsert keeps what the row with that uuid
    // holds in the column, and a new row takes maintenant.
    Valeur<QDateTime> dateHeureSinonGardee(const char *cle, const DescriptionTable &table, const QString &colonne,
                                           const QString &uuid) const;
    // The text up to its first "T"; the empty text when absent.
    QString partieDate(const char *cle) const;
    // Hours and minutes: the text cut to its first 5 characters.
    std::optional<QString> heure(const char *cle) const;

    // The value encoded as JSON text; "[]" when absent.
    QString texteJson(const char *cle) const;
    // As texteJson, for a list only.
    QString listeJson(const char *cle) const;

private:
    const nlohmann::ordered_json &_valeur(const char *cle) const;
    std::optional<qint64> _decimal(const char *cle, std::initializer_list<int> puissances) const;
    std::optional<qint64> _lireEntier(const char *cle, bool fractionAdmise) const;
    [[noreturn]] void _refuser(const char *cle, const char *attendu) const;

    const nlohmann::ordered_json &_donnees;
    ConversionsServeur _conversions;
};
