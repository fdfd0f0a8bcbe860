#pragma once

#include <string>
#include <vector>

// The arguments of a Windows command line in UTF-8, split as CommandLineToArgvW
// splits it, without the program name; none when the line cannot be split.
std::vector<std::string> argumentsDeLaLigne(const wchar_t *ligne);

// The process's arguments in UTF-8, without the program name.
std::vector<std::string> CommandLineArgumentsUtf8();
