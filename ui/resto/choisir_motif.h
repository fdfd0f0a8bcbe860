#pragma once

#include "data/tables/resto_avoirs.h"
#include "resto/motif_choisi.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class QWidget;
class SessionController;

// Asks why something already sent to the kitchen, or already paid, is
// cancelled: one of the active reasons, with a precision for "autre", or a
// typed text when no reason is active. None when dismissed, or when contexte
// has gone meanwhile. It refuses nothing: the operation given the answer
// does.
QCoro::Task<std::optional<MotifChoisi>> choisirMotif(QWidget *contexte, SessionController &session, QString titre);

// The same dialog over reasons already read.
QCoro::Task<std::optional<MotifChoisi>> choisirParmi(QWidget *contexte, QString titre,
                                                    std::vector<MotifAnnulationLocal> motifs);
