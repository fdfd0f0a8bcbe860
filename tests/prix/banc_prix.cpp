/*
 * Fills the fixture's database with its two clients, then gives the price tests short ways to add
 * rules and settings and to count reads in the traced SQL.
 */
#include "tests/prix/banc_prix.h"

#include <algorithm>

BancPrix::BancPrix()
{
    base.inserer(base.clientsLocaux(), ClientsLocauxCompanion::insert("c-sans", "Awa Kone"));
    base.inserer(base.clientsLocaux(),
                 ClientsLocauxCompanion::insert("c-k1", "Grossiste Traore", {.categorieTarifaireUuid = "k1"}));
    // Installed after the inserts, so the two clients' statements are not in instructions.
    base.connexion().definirTrace([this](const QString &sql) { instructions << sql; });
}

void BancPrix::regle(const ReglesPrixLocalesCompanion &valeurs)
{
    base.inserer(base.reglesPrixLocales(), valeurs);
}

void BancPrix::parametre(const QString &cle, const QString &valeurJson)
{
    base.insererOuMettreAJour(base.parametresLocaux(), ParametresLocauxCompanion::insert(cle, valeurJson));
}

qsizetype BancPrix::lectures(const QString &table) const
{
    // The closing quote keeps longer table names from matching, and the SELECT test leaves out a
    // DELETE FROM on the same table.
    const QString source = QStringLiteral("FROM \"%1\"").arg(table);
    return std::count_if(instructions.begin(), instructions.end(), [&](const QString &sql) {
        return sql.startsWith(QLatin1String("SELECT")) && sql.contains(source);
    });
}

std::vector<std::optional<qint64>> montants(const std::vector<std::optional<ResultatPrix>> &prix)
{
    std::vector<std::optional<qint64>> resultat;
    for (const auto &p : prix)
        resultat.push_back(p ? std::optional(p->prixMineur) : std::nullopt);
    return resultat;
}
