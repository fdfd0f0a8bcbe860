/*
 * Defines the logging category that filter rules address as "orvantis.rh".
 */
#include "rh/traces_rh.h"

Q_LOGGING_CATEGORY(tracesRh, "orvantis.rh")
