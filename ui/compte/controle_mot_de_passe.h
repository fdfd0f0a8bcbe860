#pragma once

#include <QString>

#include <optional>

// What a new password was refused for, and on which of its two fields.
struct RefusMotDePasse
{
    enum class Champ { nouveau, confirmation };

    Champ champ;
    QString message;

    bool operator==(const RefusMotDePasse &) const = default;
};

// The rule every new password meets: at least 8 characters as typed, and the
// same text as its confirmation. Returns the refusal, or none.
std::optional<RefusMotDePasse> controlerNouveauMotDePasse(const QString &nouveau, const QString &confirmation);
