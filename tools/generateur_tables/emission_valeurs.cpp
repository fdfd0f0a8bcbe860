/*
 * Handles the columns that declare a closed list of texts, in two separate steps. While the
 * declaration is read, lireValeurs cuts and checks the list; when the header is written,
 * enumsDeTable turns the stored list into an enum class, an array of texts and the conversions
 * both ways. Declared order ties them together: an enumerator's number is its text's position in
 * the array.
 */
#include "tools/generateur_tables/emission_valeurs.h"
#include "tools/generateur_tables/mots_cles.h"

#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// A row class VenteData and a field statut give VenteDataStatut.
std::string nomEnum(const TableDeclaree &table, const ColonneDeclaree &colonne)
{
    std::string champ = colonne.champ;
    champ[0] = char(std::toupper(static_cast<unsigned char>(champ[0])));
    return table.ligne + champ;
}

} // namespace

// Expects a non-empty list and a column whose type and default are already set. Throws
// std::invalid_argument without a position, which lireColonne adds.
std::vector<std::string> lireValeurs(const std::string &liste, const ColonneDeclaree &colonne)
{
    if (colonne.type != Type::texte)
        throw std::invalid_argument("seule une colonne texte a des valeurs déclarées");
    static const std::regex forme("[a-z][a-z0-9_]*");
    // Checked before the cut, because getline gives no item after a final bar: "a|b|" would pass
    // as two values.
    if (liste.front() == '|' || liste.back() == '|' || liste.find("||") != std::string::npos)
        throw std::invalid_argument("liste de valeurs incomplète « " + liste + " »");
    std::vector<std::string> valeurs;
    std::set<std::string> vues;
    std::stringstream flux(liste);
    for (std::string valeur; std::getline(flux, valeur, '|');) {
        if (!std::regex_match(valeur, forme) || estMotCleCpp(valeur))
            throw std::invalid_argument("valeur invalide « " + valeur + " » (minuscules, chiffres et _)");
        if (!vues.insert(valeur).second)
            throw std::invalid_argument("la valeur « " + valeur + " » est déclarée deux fois");
        valeurs.push_back(valeur);
    }
    // The default is kept as a quoted SQL literal: 'ouvert' has 8 characters, and the 6 from
    // position 1 are looked up in the list.
    if (colonne.defautSql && !vues.count(colonne.defautSql->substr(1, colonne.defautSql->size() - 2)))
        throw std::invalid_argument("le défaut " + *colonne.defautSql + " n'est pas une des valeurs déclarées");
    return valeurs;
}

std::string enumsDeTable(const TableDeclaree &table)
{
    std::ostringstream h;
    for (const auto &colonne : table.colonnes) {
        if (colonne.valeurs.empty())
            continue;
        const std::string nom = nomEnum(table, colonne);
        h << "enum class " << nom << "\n{\n";
        for (const auto &valeur : colonne.valeurs)
            h << "    " << valeur << ",\n";
        h << "};\n\n";
        // The inner namespace lets the array bear the same name as its enum.
        h << "namespace textes_valeurs {\ninline constexpr QLatin1String " << nom << "[] = {";
        for (size_t i = 0; i < colonne.valeurs.size(); ++i)
            h << (i ? ", " : "") << "QLatin1String(\"" << colonne.valeurs[i] << "\", " << colonne.valeurs[i].size() << ")";
        h << "};\n}\n\n";
        h << "// The text stored for the value.\n";
        h << "inline QString texteDe(" << nom << " valeur)\n{\n";
        h << "    return textes_valeurs::" << nom << "[qsizetype(valeur)];\n}\n\n";
        h << "// The value of a stored text, or none for a text outside the declared\n";
        h << "// values: the server may send a word this build does not know.\n";
        h << "inline std::optional<" << nom << "> lire" << nom << "(QStringView texte)\n{\n";
        h << "    for (qsizetype i = 0; i < " << colonne.valeurs.size() << "; ++i) {\n";
        h << "        if (texte == textes_valeurs::" << nom << "[i])\n";
        h << "            return " << nom << "(i);\n    }\n    return std::nullopt;\n}\n\n";
    }
    return h.str();
}
