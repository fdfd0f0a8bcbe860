#pragma once

#include <QString>

#include <optional>

// The answer of the cancellation-reason chooser, as the removal of a sent
// line and the cancellation of an order read it.
struct MotifChoisi
{
    // The chosen reason; none when no active reason was offered.
    std::optional<QString> motifUuid{};
    // What was typed, whatever the reason.
    std::optional<QString> detail{};
    // The typed text, only when no reason was chosen.
    std::optional<QString> libre{};
};
