#pragma once

#include <exception>

class QWidget;

// The red bar of a label run that failed: "Impossible de generer les
// etiquettes : " and the failure's French text.
void signalerEchecEtiquettes(QWidget *page, const std::exception_ptr &echec);
