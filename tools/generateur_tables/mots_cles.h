#pragma once

#include <string>

// Whether the word is a C++ keyword (or one of the contextual ones), which no
// generated name may be.
bool estMotCleCpp(const std::string &mot);
