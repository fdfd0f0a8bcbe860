#pragma once

#include <cstdint>
#include <optional>

// Whether the title bar is to be dark, from the user's "AppsUseLightTheme"
// value: 0 (dark applications) gives true, any other value false. Without a
// value (absent or unreadable) nothing is to be set and the system draws the
// title bar as it would.
std::optional<bool> barreTitreSombre(std::optional<std::uint32_t> appsUseLightTheme);
