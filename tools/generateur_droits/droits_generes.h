#pragma once

#include <string>

// The C++ name of a right code: its dotted parts joined by underscores
// ("products.famille_edit" gives products_famille_edit).
std::string nomConstante(const std::string &code);

// The header declaring one constant per code of the rights catalogue (the
// JSON text of its sections); throws std::runtime_error on a code that would
// not make a name, or on two codes making the same one.
std::string enteteDroits(const std::string &catalogue, const std::string &nomAffiche);
