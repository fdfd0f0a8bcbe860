#pragma once

#include "data/orvantis_exception.h"

#include <vector>

// One company the account may open.
struct SocieteChoix
{
    QString code;
    QString nom;

    bool operator==(const SocieteChoix &) const = default;
};

// The account belongs to several companies and none was chosen: the sign-in
// page asks the user, in the server's order.
class SocieteAChoisirException : public OrvantisException
{
public:
    explicit SocieteAChoisirException(std::vector<SocieteChoix> societes);

    const std::vector<SocieteChoix> &societes() const { return _societes; }

private:
    std::vector<SocieteChoix> _societes;
};
