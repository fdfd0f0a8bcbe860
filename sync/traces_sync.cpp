/*
 * Defines the logging category that Qt's filter rules address as "orvantis.sync".
 */
#include "sync/traces_sync.h"

Q_LOGGING_CATEGORY(tracesSync, "orvantis.sync")
