#pragma once

#include <QString>

#include <chrono>

// The outcome of a server test, with the sentence the server page shows.
struct ResultatTestServeur
{
    bool reussi = false;
    QString message{};

    static ResultatTestServeur ok(std::chrono::microseconds duree);
    static ResultatTestServeur echec(QString message);
};
