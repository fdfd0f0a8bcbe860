/*
 * Turns a JSON number into a signed 64-bit position, testing unsigned first because
 * is_number_integer is true of unsigned values too.
 */
#include "sync/position_serveur.h"

#include <limits>

std::optional<qint64> positionServeur(const nlohmann::ordered_json &valeur)
{
    if (valeur.is_number_unsigned())
        return valeur.get<quint64>() > quint64(std::numeric_limits<qint64>::max())
                   ? std::nullopt
                   : std::optional(qint64(valeur.get<quint64>()));
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    if (!valeur.is_number_float())
        return std::nullopt;
    const double reel = valeur.get<double>();
    // 2^63 and beyond have no int64 value; NaN fails both tests.
    if (!(reel >= -9223372036854775808.0 && reel < 9223372036854775808.0))
        return std::nullopt;
    // Truncates toward zero: 12.9 gives 12, -0.5 gives 0.
    return qint64(reel);
}
