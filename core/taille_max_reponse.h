#pragma once

#include <QString>

// The most bytes a server reply's body may hold on that path of "/api/v1":
// well above the largest legitimate reply, so that a hostile or broken
// server cannot fill the memory. Past it the request is dropped.
qint64 tailleMaxReponse(const QString &chemin);
