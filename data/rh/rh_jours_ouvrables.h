#pragma once

#include <QDate>

// The working days of a leave from its first to its last day, both included:
// every day but Sundays (Monday to Saturday count). 0 when the last day comes
// before the first or either is invalid.
qint64 joursOuvrables(const QDate &premier, const QDate &dernier);
