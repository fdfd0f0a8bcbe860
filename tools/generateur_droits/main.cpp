// Turns every subsystem's rights file into the catalogue installed with the
// application and one C++ constant per code.
//   generateur_droits <rights file>... <header> <catalogue>

#include "tools/generateur_droits/droits_generes.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string lire(const std::string &chemin)
{
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree)
        throw std::runtime_error(chemin + ": fichier illisible");
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    return contenu.str();
}

// Rewritten only when it changed, so that a relabelled code alone does not
// rebuild every user of the rights.
void ecrireSiChange(const std::filesystem::path &chemin, const std::string &texte)
{
    std::filesystem::create_directories(chemin.parent_path());
    if (std::filesystem::exists(chemin) && lire(chemin.string()) == texte)
        return;
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie << texte;
    if (!sortie)
        throw std::runtime_error("écriture impossible : " + chemin.string());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::cerr << "usage : generateur_droits <fichier de droits>... <entête> <catalogue>\n";
        return 2;
    }
    try {
        std::vector<FichierDroits> fichiers;
        for (int i = 1; i < argc - 2; ++i)
            fichiers.push_back({.nom = argv[i], .texte = lire(argv[i])});
        const DroitsGeneres genere = genererDroits(fichiers);
        ecrireSiChange(argv[argc - 2], genere.entete);
        ecrireSiChange(argv[argc - 1], genere.catalogue);
    } catch (const std::exception &erreur) {
        std::cerr << erreur.what() << '\n';
        return 1;
    }
    return 0;
}
