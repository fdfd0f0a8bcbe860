#pragma once

#include <string>
#include <vector>

// One subsystem's rights file: its name as messages show it, and its JSON
// text, an object of sections each holding its rank and its codes
// ({"Produits": {"rang": 10, "droits": {"products.view": "Voir les produits"}}}).
struct FichierDroits
{
    std::string nom;
    std::string texte;
};

// What the build makes of every subsystem's rights file: the catalogue
// installed with the application (the sections by rank, each an object of
// codes and their labels) and the header declaring one constant per code.
struct DroitsGeneres
{
    std::string catalogue;
    std::string entete;
};

// The C++ name of a right code: its dotted parts joined by underscores
// ("products.famille_edit" gives products_famille_edit).
std::string nomConstante(const std::string &code);

// Throws std::runtime_error, naming the file, on a file that does not read as
// an object of sections, a key written twice in one object, a code that would
// not make a name, or a section, a rank, a code or a name found twice across
// the files.
DroitsGeneres genererDroits(const std::vector<FichierDroits> &fichiers);
