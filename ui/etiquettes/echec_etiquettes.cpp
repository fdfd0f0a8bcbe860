#include "echec_etiquettes.h"

#include "action_page.h"
#include "snack.h"

void signalerEchecEtiquettes(QWidget *page, const std::exception_ptr &echec)
{
    afficherSnack(page, QStringLiteral("Impossible de générer les étiquettes : ") + texteEchec(echec), Role::erreur);
}
