#pragma once

#include <QString>

// The day a reminder was sent, DD/MM/YYYY in local time, from its stored
// UTC instant; empty when the text is no instant.
QString dateRappel(const QString &envoyeLe);
