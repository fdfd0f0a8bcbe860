/*
 * Computes the natural key of a row as one text, from its JSON form or for a set of uuids read
 * back from the database. The lookup by uuids selects the matching rows of four tables, turns each
 * into JSON and passes it through the same single-row function, so both routes build keys by the
 * same rules.
 */
#include "data/cles_naturelles.h"

#include "data/app_database.h"

namespace {

QString texteMembre(const nlohmann::ordered_json &ligne, const char *membre)
{
    // A null or a number fails the string test just as a missing member does, so get is reached
    // only with a text and cannot throw on the type.
    const auto trouve = ligne.find(membre);
    if (trouve == ligne.end() || !trouve->is_string())
        return QString();
    return QString::fromStdString(trouve->get<std::string>());
}

template<class T>
void ajouterCles(AppDatabase &base, const T &table, const std::vector<QString> &uuids,
                 std::vector<std::pair<QString, QString>> &cles)
{
    const auto lignes = base.selectionner(table, {.condition = table.uuid().dans(uuids)});
    for (const auto &ligne : lignes) {
        // A table read here but unknown to deLigne would add no key and raise no error, so the two
        // lists of tables must change together.
        if (auto cle = ClesNaturelles::deLigne(table.nomSql(), ligne.toJson()))
            cles.emplace_back(table.nomSql(), std::move(*cle));
    }
}

} // namespace

QString ClesNaturelles::presence(const QString &employeUuid, const QString &datePresence)
{
    // The separator keeps the two parts apart: without it, "a1" with "2" and "a" with "12" would
    // both give "a12".
    return employeUuid + QChar(0x1f) + datePresence;
}

QString ClesNaturelles::comptaConfig(const QString &cle)
{
    return cle;
}

QString ClesNaturelles::ligneUnique()
{
    return QStringLiteral("");
}

std::optional<QString> ClesNaturelles::deLigne(const QString &table, const nlohmann::ordered_json &ligne)
{
    if (!ligne.is_object())
        return std::nullopt;
    if (table == PresencesLocalesTable::declaration().nomSql)
        return presence(texteMembre(ligne, "employeUuid"), texteMembre(ligne, "datePresence"));
    if (table == ComptaConfigsLocalesTable::declaration().nomSql)
        return comptaConfig(texteMembre(ligne, "cle"));
    if (table == FneParametresLocauxTable::declaration().nomSql
        || table == ParametresFideliteLocauxTable::declaration().nomSql)
        return ligneUnique();
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> ClesNaturelles::desLignes(AppDatabase &base, const QSet<QString> &uuids)
{
    std::vector<std::pair<QString, QString>> cles;
    if (uuids.isEmpty())
        return cles;
    const std::vector<QString> liste(uuids.begin(), uuids.end());
    ajouterCles(base, base.presencesLocales(), liste, cles);
    ajouterCles(base, base.comptaConfigsLocales(), liste, cles);
    ajouterCles(base, base.fneParametresLocaux(), liste, cles);
    ajouterCles(base, base.parametresFideliteLocaux(), liste, cles);
    return cles;
}
