/*
 * Reads the promotion context from loosely typed JSON, replacing missing or unsuitable values with
 * defaults instead of throwing. The calculation parses the moment and indexes stock and prices on
 * first use, then keeps them, so the context must not change meanwhile.
 */
#include "promotions/calcul_promotions.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace lecture_promotion {

// Gives a reference into objet, which must outlive it; the static null keeps the absent case valid
// too.
const Json &champ(const Json &objet, const char *cle)
{
    static const Json absent;
    if (!objet.is_object())
        return absent;
    const auto trouve = objet.find(cle);
    return trouve == objet.end() ? absent : *trouve;
}

// Decimals are cut towards zero: 2.9 gives 2 and -2.9 gives -2. A number written as text gives the
// default.
qint64 entier(const Json &valeur, qint64 defaut)
{
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    if (valeur.is_number_float())
        return qint64(std::trunc(valeur.get<double>()));
    return defaut;
}

// An integer identifier matches its text form, 12 becoming "12"; other types give an empty string.
std::string texte(const Json &valeur)
{
    if (valeur.is_string())
        return valeur.get<std::string>();
    if (valeur.is_number_integer())
        return std::to_string(valeur.get<qint64>());
    return {};
}

const Json &liste(const Json &objet, const char *cle)
{
    static const Json aucune = Json::array();
    const Json &valeur = champ(objet, cle);
    return valeur.is_array() ? valeur : aucune;
}

} // namespace lecture_promotion

using namespace lecture_promotion;

const MoteurPromotions::Calcul::Moment &MoteurPromotions::Calcul::moment()
{
    if (_moment)
        return *_moment;
    // A local date-time read field by field: no time zone can move it.
    const QString maintenant = QString::fromStdString(texte(contexte, "maintenant"));
    // Accepts a blank or a "T" between date and time.
    const qsizetype blanc = maintenant.indexOf(QLatin1Char(' '));
    const QString dateHeure = blanc < 0 ? maintenant : maintenant.left(blanc) + QLatin1Char('T') + maintenant.mid(blanc + 1);
    const qsizetype t = dateHeure.indexOf(QLatin1Char('T'));
    const QDate date = QDate::fromString(t < 0 ? dateHeure : dateHeure.left(t), Qt::ISODate);
    // A date alone counts as midnight.
    const QTime heure = t < 0 ? QTime(0, 0) : QTime::fromString(dateHeure.mid(t + 1), Qt::ISODate);
    // An unreadable date leaves an empty day, with weekday and month at 0.
    _moment = Moment{.jour = date.toString(Qt::ISODate).toStdString(),
                     .heure = heure.toString(QStringLiteral("HH:mm:ss")).toStdString(),
                     .jourSemaine = date.dayOfWeek(),
                     .mois = date.month()};
    return *_moment;
}

qint64 MoteurPromotions::Calcul::stock(const std::string &produit)
{
    return _lire(_stock, champ(contexte, "stock"), produit);
}

qint64 MoteurPromotions::Calcul::prixCatalogue(const std::string &produit)
{
    return _lire(_prix, champ(contexte, "prix_catalogue"), produit);
}

qint64 MoteurPromotions::Calcul::_lire(std::optional<Index> &index, const Json &valeurs, const std::string &produit)
{
    // Built once, even if empty, so later lookups skip the JSON.
    if (!index) {
        index.emplace();
        if (valeurs.is_object()) {
            index->reserve(valeurs.size());
            for (auto entree = valeurs.begin(); entree != valeurs.end(); ++entree)
                index->emplace(entree.key(), entier(entree.value()));
        }
    }
    const auto trouve = index->find(produit);
    // An unlisted product counts as 0.
    return trouve == index->end() ? 0 : trouve->second;
}

// Replaces rather than adds: 500 then 300 leaves 300, in the promotion's original position.
void MoteurPromotions::Calcul::reduire(const std::string &promotion, qint64 montant)
{
    for (auto &[uuid, valeur] : reductions) {
        if (uuid == promotion) {
            valeur = montant;
            return;
        }
    }
    reductions.emplace_back(promotion, montant);
}
