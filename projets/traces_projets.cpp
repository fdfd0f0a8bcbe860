/*
 * Defines the Qt logging category by which project traces are filtered.
 */
#include "projets/traces_projets.h"

Q_LOGGING_CATEGORY(tracesProjets, "orvantis.projets")
