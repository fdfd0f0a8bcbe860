/*
 * Defines the tracesTheme logging category, which logging rules address as orvantis.theme.
 */
#include "socle/theme/traces_theme.h"

Q_LOGGING_CATEGORY(tracesTheme, "orvantis.theme")
