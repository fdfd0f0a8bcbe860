// Turns the rights catalogue into one C++ constant per code.
//   generateur_droits <catalogue> <header> <name shown>

#include "tools/generateur_droits/droits_generes.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage : generateur_droits <catalogue> <entête> <nom affiché>\n";
        return 2;
    }
    try {
        std::ifstream entree(argv[1], std::ios::binary);
        if (!entree)
            throw std::runtime_error(std::string(argv[3]) + ": fichier illisible");
        std::ostringstream contenu;
        contenu << entree.rdbuf();
        const std::string texte = enteteDroits(contenu.str(), argv[3]);
        const std::filesystem::path chemin = argv[2];
        std::filesystem::create_directories(chemin.parent_path());
        std::ifstream ancien(chemin, std::ios::binary);
        std::ostringstream avant;
        if (ancien)
            avant << ancien.rdbuf();
        // Rewritten only when it changed, so that a relabelled code alone
        // does not rebuild every user of the rights.
        if (!ancien || avant.str() != texte) {
            ancien.close();
            std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
            sortie << texte;
            if (!sortie)
                throw std::runtime_error("écriture impossible : " + chemin.string());
        }
    } catch (const std::exception &erreur) {
        std::cerr << erreur.what() << '\n';
        return 1;
    }
    return 0;
}
