#pragma once

#include "rapports/catalogue_rapports.h"
#include "socle/widgets/icones.h"

#include <QWidget>

#include <functional>

class LigneCompte;
class SessionController;

// The shell's drawing that stands for a report's icon.
icones::Forme formeRapport(IconeRapport icone);

// Builds the report page of that entry, which outlives the call.
std::function<QWidget *()> ouvrirRapport(SessionController &session, const EntreeRapport &entree);

// A row that opens the report page of that catalogue entry, with the
// entry's icon, title and subtitle; named after its key.
LigneCompte *ligneRapport(SessionController &session, const EntreeRapport &entree);
