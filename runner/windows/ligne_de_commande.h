#pragma once

#include <string>
#include <vector>

// The process's arguments in UTF-8, without the program name; none when the
// command line cannot be split.
std::vector<std::string> CommandLineArgumentsUtf8();
