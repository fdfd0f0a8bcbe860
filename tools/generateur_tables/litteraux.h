#pragma once

#include <string>

// A C++ string literal holding the text as written.
std::string litteral(const std::string &texte);
// The same text as a QStringLiteral.
std::string qs(const std::string &texte);
