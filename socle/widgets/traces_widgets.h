#pragma once

#include <QLoggingCategory>

// The category under which this library logs its unexpected failures.
Q_DECLARE_LOGGING_CATEGORY(tracesWidgets)
