#include "ui/etiquettes/echec_etiquettes.h"

#include "src/widgets/action_page.h"
#include "src/widgets/snack.h"

void signalerEchecEtiquettes(QWidget *page, const std::exception_ptr &echec)
{
    afficherSnack(page, QStringLiteral("Impossible de générer les étiquettes : ") + texteEchec(echec), Role::erreur);
}
