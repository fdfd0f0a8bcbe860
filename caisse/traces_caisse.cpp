/*
 * Defines the Qt logging category under which till traces can be filtered.
 */
#include "caisse/traces_caisse.h"

Q_LOGGING_CATEGORY(tracesCaisse, "orvantis.caisse")
