/*
 * Defines the logging category under which the treasury code writes its warnings.
 */
#include "tresorerie/traces_tresorerie.h"

Q_LOGGING_CATEGORY(tracesTresorerie, "orvantis.tresorerie")
