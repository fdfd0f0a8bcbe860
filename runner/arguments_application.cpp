/*
 * Owns the argument texts and lays over them the pointer array that argv needs.
 */
#include "runner/arguments_application.h"

#include <utility>

ArgumentsApplication::ArgumentsApplication(std::string programme, const std::vector<std::string> &arguments)
{
    _textes.push_back(std::move(programme));
    _textes.insert(_textes.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once _textes is complete: further growth could move the strings and
    // leave them dangling.
    for (std::string &texte : _textes)
        _pointeurs.push_back(texte.data());
    _pointeurs.push_back(nullptr);
    _nombre = static_cast<int>(_textes.size());
}
