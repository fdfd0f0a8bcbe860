/*
 * Looks a word up in a fixed set of reserved words. The comparison is exact and case-sensitive, so
 * "class" is found while "Class" is not.
 */
#include "tools/generateur_tables/mots_cles.h"

#include <set>

bool estMotCleCpp(const std::string &mot)
{
    // Built on the first call and kept for the later ones. The contextual words import and module
    // are listed beside the full keywords, so they are refused as names too.
    static const std::set<std::string> motsCles = {
        "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char", "class",
        "co_await", "co_return", "co_yield", "compl", "concept", "const", "consteval", "constexpr", "constinit",
        "continue", "decltype", "default", "delete", "do", "double", "else", "enum", "explicit", "export",
        "extern", "false", "float", "for", "friend", "goto", "if", "import", "inline", "int", "long", "module",
        "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
        "private", "protected", "public", "register", "requires", "return", "short", "signed", "sizeof",
        "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typeid",
        "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor", "xor_eq",
    };
    return motsCles.count(mot) > 0;
}
