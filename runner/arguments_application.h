#pragma once

#include <string>
#include <vector>

// The argc/argv pair the Qt application keeps for its whole life: the program
// followed by its arguments, in UTF-8, ending with a null pointer.
class ArgumentsApplication
{
public:
    ArgumentsApplication(std::string programme, const std::vector<std::string> &arguments);
    ArgumentsApplication(const ArgumentsApplication &) = delete;
    ArgumentsApplication &operator=(const ArgumentsApplication &) = delete;

    int &argc() { return _nombre; }
    char **argv() { return _pointeurs.data(); }

private:
    std::vector<std::string> _textes;
    std::vector<char *> _pointeurs;
    int _nombre;
};
