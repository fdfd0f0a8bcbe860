#pragma once

#include <QString>

#include <optional>

// The rule every new password meets: at least 8 characters as typed, and the
// same text as its confirmation. Returns the refusal's text, or none.
std::optional<QString> controlerNouveauMotDePasse(const QString &nouveau, const QString &confirmation);
