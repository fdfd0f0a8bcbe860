// Turns one table declaration file into the row, companion and table classes
// of its group: generateur_tables <declaration> <output folder> <name shown>.

#include "declaration.h"
#include "emission.h"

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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage : generateur_tables <declaration> <dossier de sortie> <nom affiché>\n";
        return 2;
    }
    try {
        const GroupeDeclare groupe = lireDeclaration(argv[1], argv[3]);
        const std::filesystem::path dossier = argv[2];
        std::filesystem::create_directories(dossier);
        const std::string nom = std::filesystem::path(argv[1]).stem().string();
        ecrireSiChange(dossier / (nom + ".h"), enteteGenere(groupe));
        ecrireSiChange(dossier / (nom + ".cpp"), sourceGeneree(groupe, nom + ".h"));
    } catch (const std::exception &erreur) {
        std::cerr << erreur.what() << '\n';
        return 1;
    }
    return 0;
}
