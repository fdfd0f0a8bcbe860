// Turns table declaration files into code.
//   generateur_tables <declaration> <output folder> <name shown>
//     the row, companion and table classes of one group;
//   generateur_tables --schema <schema> <output folder> <name shown> <declaration>...
//     the generated base of the company database over those groups;
//   generateur_tables --essais <output file> <repository root> <declaration>...
//     the behaviour checks of every table of those groups.

#include "tools/generateur_tables/declaration.h"
#include "tools/generateur_tables/emission.h"
#include "tools/generateur_tables/emission_essais.h"
#include "tools/generateur_tables/schema.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Writes only when the text changed, so that an unchanged group does not
// rebuild what includes it.
void ecrireSiChange(const std::filesystem::path &chemin, const std::string &texte)
{
    std::ifstream ancien(chemin, std::ios::binary);
    if (ancien) {
        std::ostringstream contenu;
        contenu << ancien.rdbuf();
        if (contenu.str() == texte)
            return;
    }
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie << texte;
    if (!sortie)
        throw std::runtime_error("écriture impossible : " + chemin.string());
}

std::string souche(const std::string &chemin)
{
    return std::filesystem::path(chemin).stem().string();
}

void genererGroupe(const std::string &declaration, const std::filesystem::path &dossier, const std::string &affiche)
{
    const GroupeDeclare groupe = lireDeclaration(declaration, affiche);
    const std::string nom = souche(declaration);
    ecrireSiChange(dossier / (nom + ".h"), enteteGenere(groupe));
    ecrireSiChange(dossier / (nom + ".cpp"), sourceGeneree(groupe, nom + ".h"));
}

void genererSchema(int argc, char **argv)
{
    const SchemaDeclare schema = lireSchema(argv[2], argv[4]);
    std::vector<std::pair<std::string, GroupeDeclare>> groupes;
    for (int i = 5; i < argc; ++i)
        groupes.emplace_back(souche(argv[i]) + ".h", lireDeclaration(argv[i], argv[i]));
    const std::filesystem::path dossier = argv[3];
    ecrireSiChange(dossier / "schema.h", enteteSchema(schema, groupes));
    ecrireSiChange(dossier / "schema.cpp", sourceSchema(schema, groupes));
}

void genererEssais(int argc, char **argv)
{
    std::vector<std::pair<std::string, GroupeDeclare>> groupes;
    for (int i = 4; i < argc; ++i) {
        const std::string affiche = std::filesystem::relative(argv[i], argv[3]).generic_string();
        groupes.emplace_back(dossierInclusion(affiche) + souche(argv[i]) + ".h", lireDeclaration(argv[i], affiche));
    }
    const std::filesystem::path sortie = argv[2];
    std::filesystem::create_directories(sortie.parent_path());
    ecrireSiChange(sortie, sourceEssais(groupes));
}

} // namespace

int main(int argc, char **argv)
{
    const bool schema = argc >= 2 && std::string(argv[1]) == "--schema";
    const bool essais = argc >= 2 && std::string(argv[1]) == "--essais";
    if (schema || essais ? argc < 5 : argc != 4) {
        std::cerr << "usage : generateur_tables <declaration> <dossier de sortie> <nom affiché>\n"
                     "        generateur_tables --schema <schema> <dossier de sortie> <nom affiché> <declaration>...\n"
                     "        generateur_tables --essais <fichier de sortie> <racine du dépôt> <declaration>...\n";
        return 2;
    }
    try {
        if (essais) {
            genererEssais(argc, argv);
            return 0;
        }
        std::filesystem::create_directories(schema ? argv[3] : argv[2]);
        if (schema)
            genererSchema(argc, argv);
        else
            genererGroupe(argv[1], argv[2], argv[3]);
    } catch (const std::exception &erreur) {
        std::cerr << erreur.what() << '\n';
        return 1;
    }
    return 0;
}
