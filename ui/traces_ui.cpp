/*
 * Defines the tracesUi logging category, which filter rules address as orvantis.ui.
 */
#include "ui/traces_ui.h"

Q_LOGGING_CATEGORY(tracesUi, "orvantis.ui")
