#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

// How the till opens the cash drawer: empty until the desktop entry point
// sets it to the workstation drawer's opening (tests set their own). The
// opening answers the text to show, or throws the reason it could not.
using OuvertureTiroir = std::function<QCoro::Task<QString>()>;
OuvertureTiroir &ouvrirTiroirCaisse();

// A failed opening as the till shows it: "Tiroir-caisse non ouvert : " and its reason.
QString texteEchecTiroir(const std::exception_ptr &echec);
