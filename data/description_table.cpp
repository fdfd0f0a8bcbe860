/*
 * Writes the SQL of a declared table (creation, added column, index) and checks the values of a
 * write against the same declarations before any SQL runs. A new table and a later ALTER TABLE
 * share definitionSql, so a column reads the same whichever way it arrived. Table and column names
 * pass through guillemetsSql there, while an index statement takes its names as they stand.
 */
#include "data/description_table.h"

#include <QStringList>

namespace {

QString typeSql(TypeColonne type)
{
    switch (type) {
    case TypeColonne::texte:
        return QStringLiteral("TEXT");
    case TypeColonne::reel:
        return QStringLiteral("REAL");
    case TypeColonne::entier:
    case TypeColonne::booleen:
    case TypeColonne::dateHeure:
        return QStringLiteral("INTEGER");
    }
    // The switch has no default: a new TypeColonne needs its own case, since reaching this point
    // is undefined behaviour.
    Q_UNREACHABLE();
}

QString premiereMinuscule(QString texte)
{
    if (!texte.isEmpty())
        texte[0] = texte[0].toLower();
    return texte;
}

} // namespace

// Doubling the inner quotes keeps the name in one piece: a"b becomes "a""b".
QString guillemetsSql(const QString &identifiant)
{
    QString echappe = identifiant;
    echappe.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + echappe + QLatin1Char('"');
}

QString litteralTexteSql(const QString &texte)
{
    QString echappe = texte;
    echappe.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + echappe + QLatin1Char('\'');
}

QString DescriptionColonne::definitionSql() const
{
    QString sql = guillemetsSql(nomSql) + QLatin1Char(' ') + typeSql(type)
        + (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    // Copied as it stands, so a text default must already carry its single quotes, as
    // litteralTexteSql gives them.
    if (defaut)
        sql += QStringLiteral(" DEFAULT ") + *defaut;
    if (!contrainte.isEmpty())
        sql += QLatin1Char(' ') + contrainte;
    return sql;
}

// Camel case from the SQL name: idx_ventes_date gives idxVentesDate. A leading underscore would
// raise the first letter (_idx_a gives IdxA), which the last step lowers again to idxA.
QString DescriptionIndex::getter() const
{
    QString resultat;
    bool majuscule = false;
    for (const QChar c : nom) {
        if (c == QLatin1Char('_')) {
            majuscule = true;
            continue;
        }
        resultat += majuscule ? c.toUpper() : c;
        majuscule = false;
    }
    return premiereMinuscule(resultat);
}

QString DescriptionIndex::creationSql() const
{
    QStringList liste;
    for (const auto &colonne : colonnes)
        liste << colonne;
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(nom, table, liste.join(QStringLiteral(", ")));
}

bool DescriptionTable::aAutoIncrement() const
{
    for (const auto &colonne : colonnes) {
        if (colonne.autoIncrement)
            return true;
    }
    return false;
}

QString DescriptionTable::creationSql(const QString &nomTable) const
{
    QStringList definitions;
    for (const auto &colonne : colonnes)
        definitions << colonne.definitionSql();
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + guillemetsSql(nomTable) + QStringLiteral(" (")
        + definitions.join(QStringLiteral(", "));
    // An autoincrement column carries PRIMARY KEY in its own constraint, and SQLite refuses a
    // table with two primary keys.
    if (!aAutoIncrement())
        sql += QStringLiteral(", PRIMARY KEY (") + guillemetsSql(cle().nomSql) + QLatin1Char(')');
    return sql + QStringLiteral(");");
}

// indice is a position in colonnes and must exist. SQLite refuses to add a NOT NULL column without
// a non-null default, or one that is UNIQUE or PRIMARY KEY.
QString DescriptionTable::ajoutColonneSql(int indice) const
{
    return QStringLiteral("ALTER TABLE ") + guillemetsSql(nomSql) + QStringLiteral(" ADD COLUMN ")
        + colonnes[indice].definitionSql() + QLatin1Char(';');
}

QString ResultatVerification::texte() const
{
    QStringList lignes;
    for (const auto &r : refus) {
        lignes << (r.raison == RefusIntegrite::Raison::valeurManquante
                       ? QStringLiteral("%1 : valeur obligatoire absente").arg(r.champ)
                       : QStringLiteral("%1 : null dans une colonne non nullable").arg(r.champ));
    }
    return lignes.join(QLatin1Char('\n'));
}

ResultatVerification verifierIntegrite(const DescriptionTable &table, const Colonnes &valeurs, bool isInserting)
{
    // Entries come in column order, so one pass over both lists suffices.
    ResultatVerification resultat;
    const auto &entrees = valeurs.entrees();
    size_t suivante = 0;
    for (int i = 0; i < int(table.colonnes.size()); ++i) {
        const auto &colonne = table.colonnes[i];
        const Colonnes::Entree *entree = nullptr;
        // The cursor moves only on a match. With entries for columns 0 and 2, entry 2 waits while
        // column 1 is found absent, then is taken at i = 2. An entry out of order would block
        // itself and those after it.
        if (suivante < entrees.size() && entrees[suivante].indice == i)
            entree = &entrees[suivante++];
        if (entree) {
            // Only a plain value can be judged here; any other kind of entry passes, and its
            // result is left to the engine.
            const auto *simple = std::get_if<ValeurSql>(&entree->valeur);
            if (simple && estNul(*simple) && !colonne.nullable)
                resultat.refus.push_back({colonne.champ, RefusIntegrite::Raison::nullDansNonNul});
        } else if (isInserting && colonne.requisInsertion()) {
            // An update may leave a column out, which keeps its stored value; only an insertion
            // needs it.
            resultat.refus.push_back({colonne.champ, RefusIntegrite::Raison::valeurManquante});
        }
    }
    return resultat;
}
