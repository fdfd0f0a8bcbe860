/*
 * Defines the Qt logging category that filter rules select by name.
 */
#include "biens/traces_biens.h"

Q_LOGGING_CATEGORY(tracesBiens, "orvantis.biens")
