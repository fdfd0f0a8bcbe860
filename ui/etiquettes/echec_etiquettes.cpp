/*
 * Puts the label wording in front of a failure before signalerEchec shows it.
 */
#include "ui/etiquettes/echec_etiquettes.h"

#include "socle/widgets/action_page.h"

#include <QString>

void signalerEchecEtiquettes(QWidget *page, const std::exception_ptr &echec)
{
    signalerEchec(page, echec, QStringLiteral("Impossible de générer les étiquettes : "));
}
