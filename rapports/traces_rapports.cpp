/*
 * Defines the logging category that receives the warnings of the report code.
 */
#include "rapports/traces_rapports.h"

Q_LOGGING_CATEGORY(tracesRapports, "orvantis.rapports")
