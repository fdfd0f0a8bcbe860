/*
 * Defines the logging category that the header declares, in one place for the whole library.
 */
#include "socle/widgets/traces_widgets.h"

Q_LOGGING_CATEGORY(tracesWidgets, "orvantis.widgets")
