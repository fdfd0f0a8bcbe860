/*
 * Reads a table group's declaration, a text with one statement per line, into the structures the
 * emitters turn into C++. lireDeclaration cuts each line into words with mots and chooses by the
 * first word; statements after a table line add to the last table of the group. Column lines go
 * through lireColonne, which settles what can be judged within the line. Rules that span lines
 * wait for verifierTable, run on a table once the next one starts or the input ends. Faults leave
 * through Lecteur::echec as an exception, so no partial group is returned.
 */
#include "tools/generateur_tables/declaration.h"
#include "tools/generateur_tables/mots_cles.h"
#include "tools/generateur_tables/emission_valeurs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// Names the generated classes use for themselves: a column under one of
// them, or under a C++ keyword, would not compile.
const std::set<std::string> nomsReserves = {
    "champs", "toColumns", "toJson", "fromJson", "toString", "hash", "insert", "rowid", "map", "createAlias",
    "colonne", "colonnes", "primaryKey", "aliasedName", "nomSql", "declaration", "indexDeclares",
    "baseDeDonnees", "autres", "descriptionTable", "validateIntegrity", "trouver",
};

struct Lecteur
{
    std::string fichier;
    int ligne = 0;

    // Declared as never returning, which lets lireType and litteralDefaut end on a failure without
    // a return value.
    [[noreturn]] void echec(const std::string &message) const
    {
        throw std::runtime_error(fichier + ":" + std::to_string(ligne) + ": " + message);
    }
};

// Splits a line into words; a word in single quotes keeps its blanks, with a
// doubled quote standing for one inside it.
std::vector<std::string> mots(const std::string &texte, const Lecteur &lecteur)
{
    std::vector<std::string> resultat;
    size_t i = 0;
    while (i < texte.size()) {
        if (std::isspace(static_cast<unsigned char>(texte[i]))) {
            ++i;
            continue;
        }
        // Tested only where a word starts: "a#b" stays one word, and a # between quotes is text.
        if (texte[i] == '#')
            break;
        std::string mot;
        if (texte[i] == '\'') {
            // The quotes stay in the word, so that litteralDefaut can tell a text from a bare word
            // and return it unchanged as an SQL literal.
            mot += texte[i++];
            bool ferme = false;
            while (i < texte.size()) {
                if (texte[i] == '\'') {
                    // Tested before the closing quote: 'l''an' is read as one word and keeps both
                    // inner quotes, the form SQL expects.
                    if (i + 1 < texte.size() && texte[i + 1] == '\'') {
                        mot += "''";
                        i += 2;
                        continue;
                    }
                    mot += texte[i++];
                    ferme = true;
                    break;
                }
                mot += texte[i++];
            }
            if (!ferme)
                lecteur.echec("texte entre apostrophes non fermé");
        } else {
            while (i < texte.size() && !std::isspace(static_cast<unsigned char>(texte[i])))
                mot += texte[i++];
        }
        resultat.push_back(mot);
    }
    return resultat;
}

Type lireType(const std::string &mot, const Lecteur &lecteur)
{
    if (mot == "texte")
        return Type::texte;
    if (mot == "entier")
        return Type::entier;
    if (mot == "booleen")
        return Type::booleen;
    if (mot == "reel")
        return Type::reel;
    if (mot == "dateheure")
        return Type::dateHeure;
    lecteur.echec("type inconnu « " + mot + " » (texte, entier, booleen, reel, dateheure)");
}

// The default as an SQL literal, checked against the column's type.
std::string litteralDefaut(Type type, const std::string &mot, const Lecteur &lecteur)
{
    static const std::regex entier("-?[0-9]+");
    // Digits are needed on both sides of the point: 2.0 passes, while 2 and .5 are refused.
    static const std::regex reel("-?[0-9]+\\.[0-9]+");
    switch (type) {
    case Type::texte:
        if (mot.size() < 2 || mot.front() != '\'' || mot.back() != '\'')
            lecteur.echec("le défaut d'un texte s'écrit entre apostrophes");
        return mot;
    case Type::entier:
        if (!std::regex_match(mot, entier))
            lecteur.echec("défaut entier invalide « " + mot + " »");
        return mot;
    case Type::reel:
        if (!std::regex_match(mot, reel))
            lecteur.echec("défaut réel invalide « " + mot + " » (avec son point décimal)");
        return mot;
    case Type::booleen:
        if (mot == "vrai")
            return "1";
        if (mot == "faux")
            return "0";
        lecteur.echec("le défaut d'un booléen est vrai ou faux");
    case Type::dateHeure:
        lecteur.echec("une date-heure n'a pas de défaut");
    }
    lecteur.echec("type inconnu");
}

// The first three words are fixed (keyword, field, type); attributes follow in any order, so the
// rules that combine them run after the loop.
ColonneDeclaree lireColonne(const std::vector<std::string> &m, const Lecteur &lecteur)
{
    if (m.size() < 3)
        lecteur.echec("colonne <champ> <type> [nul] [defaut <valeur>] [auto] [unique] [valeurs <a|b>]");
    ColonneDeclaree colonne;
    colonne.champ = m[1];
    static const std::regex camelCase("[a-z][A-Za-z0-9]*");
    if (!std::regex_match(colonne.champ, camelCase))
        lecteur.echec("nom de champ invalide « " + colonne.champ + " » (camelCase)");
    if (nomsReserves.count(colonne.champ) || estMotCleCpp(colonne.champ))
        lecteur.echec("le champ « " + colonne.champ + " » prend un nom réservé au code généré");
    colonne.nomSql = versSnake(colonne.champ);
    colonne.type = lireType(m[2], lecteur);
    std::optional<std::string> valeurs;
    for (size_t i = 3; i < m.size(); ++i) {
        if (m[i] == "nul") {
            colonne.nullable = true;
        } else if (m[i] == "defaut") {
            // Steps onto the value, so that the loop does not take it for the next attribute.
            if (++i >= m.size())
                lecteur.echec("defaut sans valeur");
            colonne.defautSql = litteralDefaut(colonne.type, m[i], lecteur);
        } else if (m[i] == "auto") {
            colonne.autoIncrement = true;
        } else if (m[i] == "unique") {
            colonne.unique = true;
        } else if (m[i] == "valeurs") {
            if (++i >= m.size())
                lecteur.echec("valeurs sans liste");
            valeurs = m[i];
        } else {
            lecteur.echec("attribut de colonne inconnu « " + m[i] + " »");
        }
    }
    if (colonne.nullable && colonne.defautSql)
        lecteur.echec("une colonne nullable n'a pas de défaut");
    if (colonne.autoIncrement && (colonne.type != Type::entier || colonne.nullable || colonne.defautSql))
        lecteur.echec("seul un entier non nul sans défaut s'auto-incrémente");
    // Left until last because lireValeurs checks the default against the list, and defaut may be
    // written after valeurs.
    if (valeurs) {
        try {
            colonne.valeurs = lireValeurs(*valeurs, colonne);
        } catch (const std::invalid_argument &faute) {
            // lireValeurs does not know the line being read, so its message is thrown again with
            // the position added.
            lecteur.echec(faute.what());
        }
    }
    return colonne;
}

// Checks a table once all its lines are read, since a key or an index may name a column declared
// further down. The reader passed in stands at the table's own line, so faults found here point to
// it.
void verifierTable(const TableDeclaree &table, const Lecteur &lecteur)
{
    if (table.colonnes.empty())
        lecteur.echec("la table « " + table.nomSql + " » n'a pas de colonne");
    std::set<std::string> vus;
    int autos = 0;
    for (const auto &colonne : table.colonnes) {
        // Comparing fields keeps the SQL names apart too: a field holds no underscore, so two
        // different fields cannot give the same snake_case name.
        if (!vus.insert(colonne.champ).second)
            lecteur.echec("le champ « " + colonne.champ + " » est déclaré deux fois dans « " + table.nomSql + " »");
        autos += colonne.autoIncrement ? 1 : 0;
    }
    if (autos > 1)
        lecteur.echec("« " + table.nomSql + " » a plus d'une colonne auto-incrémentée");
    if (table.cle.empty())
        lecteur.echec("« " + table.nomSql + " » n'a pas de clé (cle <champ>, ou une colonne auto)");
    const int cle = table.indiceCle();
    if (cle < 0)
        lecteur.echec("la clé « " + table.cle + " » n'est pas une colonne de « " + table.nomSql + " »");
    // contrainte writes PRIMARY KEY on the auto-incremented column; a cle line naming another
    // field would make the generated description disagree with it.
    if (autos == 1 && !table.colonnes[size_t(cle)].autoIncrement)
        lecteur.echec("la clé de « " + table.nomSql + " » doit être sa colonne auto-incrémentée");
    if (table.colonnes[size_t(cle)].nullable)
        lecteur.echec("la clé de « " + table.nomSql + " » ne peut pas être nullable");
    for (const auto &index : table.index) {
        // An index cites columns by SQL name (prix_mineur), unlike cle, which cites the field
        // (prixMineur).
        for (const auto &nom : index.colonnes) {
            const bool connue = std::any_of(table.colonnes.begin(), table.colonnes.end(),
                                            [&](const ColonneDeclaree &c) { return c.nomSql == nom; });
            if (!connue)
                lecteur.echec("l'index « " + index.nom + " » cite « " + nom + " », absente de « " + table.nomSql + " »");
        }
    }
}

} // namespace

// Joins the constraints with single blanks: a unique boolean actif gives CHECK ("actif" IN (0, 1))
// UNIQUE. The result is empty when none applies, which the emitter writes as QString().
std::string ColonneDeclaree::contrainte() const
{
    std::string resultat;
    const auto ajouter = [&resultat](const std::string &texte) {
        resultat += (resultat.empty() ? "" : " ") + texte;
    };
    if (type == Type::booleen)
        ajouter("CHECK (\"" + nomSql + "\" IN (0, 1))");
    if (autoIncrement)
        ajouter("PRIMARY KEY AUTOINCREMENT");
    if (unique)
        ajouter("UNIQUE");
    return resultat;
}

// Position of the key in declaration order, or -1 when no column matches. verifierTable refuses a
// table that gives -1, so the emitters index with the result directly.
int TableDeclaree::indiceCle() const
{
    for (size_t i = 0; i < colonnes.size(); ++i) {
        if (colonnes[i].champ == cle)
            return int(i);
    }
    return -1;
}

// Each capital gets its own underscore: codeTVA becomes code_t_v_a. A leading capital would give a
// leading underscore, which lireColonne's pattern rules out for fields.
std::string versSnake(const std::string &champ)
{
    std::string resultat;
    for (const char c : champ) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            resultat += '_';
            resultat += char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            resultat += c;
        }
    }
    return resultat;
}

// Drops underscores and raises the letter after each: lignes_vente gives LignesVente with
// premiereMajuscule, lignesVente without.
std::string versCamel(const std::string &snake, bool premiereMajuscule)
{
    std::string resultat;
    bool majuscule = premiereMajuscule;
    for (const char c : snake) {
        if (c == '_') {
            majuscule = true;
            continue;
        }
        resultat += majuscule ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        majuscule = false;
    }
    return resultat;
}

GroupeDeclare lireDeclaration(const std::string &chemin, const std::string &nomAffiche)
{
    std::ifstream entree(chemin);
    Lecteur lecteur{nomAffiche};
    if (!entree)
        lecteur.echec("fichier illisible");
    GroupeDeclare groupe{nomAffiche, {}};
    static const std::regex nomSql("[a-z][a-z0-9_]*");
    static const std::regex nomClasse("[A-Z][A-Za-z0-9]*");
    std::string texte;
    while (std::getline(entree, texte)) {
        // Counted before the line is split, so blank and comment lines count too and the first
        // line is 1.
        ++lecteur.ligne;
        const auto m = mots(texte, lecteur);
        if (m.empty())
            continue;
        if (m[0] == "table") {
            if (m.size() < 2 || m.size() > 3)
                lecteur.echec("table <nom_sql> [ClasseDeLigne]");
            // A new table line closes the previous table. Its check gets a reader set to that
            // table's line, as the current line already belongs to the next one.
            if (!groupe.tables.empty()) {
                Lecteur precedente{nomAffiche, groupe.tables.back().ligneSource};
                verifierTable(groupe.tables.back(), precedente);
            }
            TableDeclaree table;
            table.nomSql = m[1];
            if (!std::regex_match(table.nomSql, nomSql))
                lecteur.echec("nom de table invalide « " + table.nomSql + " »");
            table.pluriel = versCamel(table.nomSql, true);
            table.ligne = m.size() == 3 ? m[2] : table.pluriel + "Data";
            if (!std::regex_match(table.ligne, nomClasse))
                lecteur.echec("nom de classe de ligne invalide « " + table.ligne + " »");
            table.ligneSource = lecteur.ligne;
            groupe.tables.push_back(table);
            continue;
        }
        if (groupe.tables.empty())
            lecteur.echec("« " + m[0] + " » avant toute table");
        auto &table = groupe.tables.back();
        if (m[0] == "colonne") {
            table.colonnes.push_back(lireColonne(m, lecteur));
            // An auto column becomes the key by itself. A cle line after it replaces that choice,
            // and verifierTable then accepts just the same column.
            if (table.colonnes.back().autoIncrement)
                table.cle = table.colonnes.back().champ;
        } else if (m[0] == "cle" && m.size() == 2) {
            table.cle = m[1];
        } else if (m[0] == "index" && m.size() >= 3) {
            IndexDeclare index{m[1], {}};
            std::string liste;
            // Joined without blanks before being cut at the commas, so "a,b" and "a, b" give the
            // same two columns. An empty name, as in "a,,b", fails the pattern.
            for (size_t i = 2; i < m.size(); ++i)
                liste += m[i];
            std::stringstream flux(liste);
            for (std::string nom; std::getline(flux, nom, ',');) {
                if (!std::regex_match(nom, nomSql))
                    lecteur.echec("colonne d'index invalide « " + nom + " »");
                index.colonnes.push_back(nom);
            }
            table.index.push_back(index);
        } else if (m[0] == "sans" && m.size() == 2 && m[1] == "companion") {
            // insert is a member of the companion, so it goes too.
            table.avecCompanion = false;
            table.avecInsert = false;
        } else if (m[0] == "sans" && m.size() == 2 && m[1] == "insert") {
            table.avecInsert = false;
        } else if (m[0] == "sans" && m.size() == 2 && m[1] == "fromJson") {
            table.avecFromJson = false;
        } else {
            lecteur.echec("ligne incomprise : " + texte);
        }
    }
    if (groupe.tables.empty())
        lecteur.echec("aucune table déclarée");
    // No table line follows the last table, so its check is made here.
    Lecteur derniere{nomAffiche, groupe.tables.back().ligneSource};
    verifierTable(groupe.tables.back(), derniere);
    return groupe;
}

std::string dossierInclusion(const std::string &nomAffiche)
{
    // The final slash is kept, so the emitter can append the header's name directly; a name
    // without a folder gives an empty prefix.
    const auto fin = nomAffiche.find_last_of('/');
    return fin == std::string::npos ? std::string() : nomAffiche.substr(0, fin + 1);
}
