#include "data/traces_data.h"

#include "data/orvantis_exception.h"

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(tracesData, "orvantis.data")

QString codeEchec(const std::exception &erreur)
{
    if (const auto *refus = dynamic_cast<const OrvantisException *>(&erreur))
        return refus->code();
    if (const auto *json = dynamic_cast<const nlohmann::json::exception *>(&erreur))
        return QStringLiteral("json_%1").arg(json->id);
    return QString::fromUtf8(erreur.what());
}
