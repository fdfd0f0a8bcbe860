/*
 * Defines the logging category under which tracesCore messages are filtered.
 */
#include "core/traces_core.h"

Q_LOGGING_CATEGORY(tracesCore, "orvantis.core")
