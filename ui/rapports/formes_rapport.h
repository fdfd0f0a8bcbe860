#pragma once

#include "domain/monnaie.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// How a report writes the values of its data map. A value whose shape the
// report cannot show (a label that is not a text, a missing count) throws
// OrvantisException "rapport_malforme" with "Rapport indisponible.".
class FormesRapport
{
public:
    explicit FormesRapport(Monnaie monnaie) : _monnaie(std::move(monnaie)) {}

    // An amount in major units (a number, a numeric text, absent or null for
    // 0) written in the base currency with its symbol.
    QString m(const nlohmann::ordered_json &valeur) const;
    // An integer in digits, a real in its shortest form with ".0" when whole,
    // a text unchanged; anything else, absent included, is malformed.
    static QString n(const nlohmann::ordered_json &valeur);
    // A count as n writes it, then its words agreed with it (as FormatFr::nombre;
    // a text counts for the number it reads as).
    static QString compte(const nlohmann::ordered_json &valeur, const QString &singulier, const QString &pluriel = {});
    // A quantity (a number, or a text holding one; 0 when unreadable).
    static QString q(const nlohmann::ordered_json &valeur);
    // DD/MM/YYYY of a text starting with YYYY-MM-DD.
    static QString d(const nlohmann::ordered_json &valeur);
    // An accounting line's "compte", two spaces, its "libelle".
    static QString a(const nlohmann::ordered_json &element);

    // A real to six decimals at most, one at least, in French form: 3,0,
    // 12,5, -3,2, 1 234,5.
    static QString decimal(double valeur);

    // Reading the map: a member that must be a text, a number, a map; a list
    // (absent counts as empty) of maps.
    static QString texte(const nlohmann::ordered_json &objet, const char *cle);
    static double nombre(const nlohmann::ordered_json &objet, const char *cle);
    static const nlohmann::ordered_json &bloc(const nlohmann::ordered_json &objet, const char *cle);
    static const nlohmann::ordered_json &liste(const nlohmann::ordered_json &objet, const char *cle);
    // The member, or null when absent; malformed when objet is not a map.
    static const nlohmann::ordered_json &membre(const nlohmann::ordered_json &objet, const char *cle);

    [[noreturn]] static void malforme();

    const Monnaie &monnaie() const { return _monnaie; }

private:
    Monnaie _monnaie;
};
