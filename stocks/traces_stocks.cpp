/*
 * Defines the Qt logging category declared for the stock traces.
 */
#include "stocks/traces_stocks.h"

Q_LOGGING_CATEGORY(tracesStocks, "orvantis.stocks")
