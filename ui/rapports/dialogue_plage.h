#pragma once

#include "ui/rapports/periode_rapport.h"

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

// Opens the range picker "choixPlage" over parent's window: two calendars,
// "debut" and "fin", limited from premier to dernier and set on initial
// (dernier alone when none), with "OK" and "Annuler". choisi gets the range,
// its ends in order, when it is accepted; nothing happens on a cancel.
void choisirPlage(QWidget *parent, const std::optional<PlageDates> &initial, QDate premier, QDate dernier,
                  std::function<void(PlageDates)> choisi);
