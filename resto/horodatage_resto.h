#pragma once

#include <QDateTime>
#include <QString>

// Local, to the millisecond, without zone: the form of the dates of a
// booking's payment and of a credit note.
QString momentIsoLocal(const QDateTime &moment);
