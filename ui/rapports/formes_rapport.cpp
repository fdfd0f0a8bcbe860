/*
 * Reads a report's data map and writes its values in French form. The readers check the shape of a
 * member before handing it over, the writers turn a value into text, and the shape errors found
 * here end in malforme(). Only m() needs the currency, so the rest is static. The readers that
 * return a reference point into the caller's map or to a static value: the map must outlive what
 * is read from it.
 */
#include "ui/rapports/formes_rapport.h"

#include "domain/format_fr.h"
#include "data/orvantis_exception.h"
#include "domain/quantite.h"


#include <cmath>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

void FormesRapport::malforme()
{
    throw OrvantisException(QStringLiteral("rapport_malforme"), QStringLiteral("Rapport indisponible."));
}

const Json &FormesRapport::membre(const Json &objet, const char *cle)
{
    // Static because it is returned by reference. An absent key thus looks like an explicit null:
    // texte() rejects both, liste() takes both as empty.
    static const Json absent;
    if (!objet.is_object())
        malforme();
    const auto trouve = objet.find(cle);
    return trouve == objet.end() ? absent : *trouve;
}

QString FormesRapport::texte(const Json &objet, const char *cle)
{
    const Json &valeur = membre(objet, cle);
    if (!valeur.is_string())
        malforme();
    return QString::fromStdString(valeur.get<std::string>());
}

double FormesRapport::nombre(const Json &objet, const char *cle)
{
    const Json &valeur = membre(objet, cle);
    if (!valeur.is_number())
        malforme();
    return valeur.get<double>();
}

const Json &FormesRapport::bloc(const Json &objet, const char *cle)
{
    const Json &valeur = membre(objet, cle);
    if (!valeur.is_object())
        malforme();
    return valeur;
}

const Json &FormesRapport::liste(const Json &objet, const char *cle)
{
    static const Json vide = Json::array();
    const Json &valeur = membre(objet, cle);
    if (valeur.is_null())
        return vide;
    if (!valeur.is_array())
        malforme();
    // The elements are checked before the list is returned, so a single one that is not a map
    // rejects the whole list and callers can read members straight away.
    for (const Json &element : valeur)
        if (!element.is_object())
            malforme();
    return valeur;
}

QString FormesRapport::m(const Json &valeur) const
{
    if (!valeur.is_null() && !valeur.is_number() && !valeur.is_string())
        malforme();
    return _monnaie.formater(_monnaie.depuisServeur(valeur));
}

QString FormesRapport::decimal(double valeur)
{
    return FormatFr::reel(valeur, 6, 1);
}

QString FormesRapport::n(const Json &valeur)
{
    // The JSON type decides, not the value: 3 is written as an integer, 3.0 as "3,0". A boolean is
    // neither a number nor a text here and is malformed.
    if (valeur.is_number_integer())
        return FormatFr::entier(valeur.get<qint64>());
    if (valeur.is_number_float())
        return decimal(valeur.get<double>());
    if (valeur.is_string())
        return QString::fromStdString(valeur.get<std::string>());
    malforme();
}

QString FormesRapport::compte(const Json &valeur, const QString &singulier, const QString &pluriel)
{
    const QString chiffres = n(valeur);
    // n() has already rejected anything but a number or a text, so this conversion cannot meet
    // another type. The agreement uses the truncated number: 1.5 is written "1,5" but agreed as 1,
    // and an unreadable text is agreed as 0.
    const double lu = valeur.is_string() ? chiffres.toDouble() : valeur.get<double>();
    return chiffres + QLatin1Char(' ') + FormatFr::accord(qint64(lu), singulier, pluriel);
}

QString FormesRapport::q(const Json &valeur)
{
    return Quantite::formater(Quantite::depuisServeur(valeur));
}

QString FormesRapport::d(const Json &valeur)
{
    if (!valeur.is_string())
        malforme();
    // Ten characters keep the day alone: "2024-03-05T14:30:00" is read as "2024-03-05".
    return FormatFr::dateIso(QString::fromStdString(valeur.get<std::string>()).left(10));
}

QString FormesRapport::a(const Json &element)
{
    return n(membre(element, "compte")) + QStringLiteral("  ") + texte(element, "libelle");
}
