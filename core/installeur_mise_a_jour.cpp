#include "installeur_mise_a_jour.h"

QCoro::AsyncGenerator<ProgressionMiseAJour> InstalleurOta::installer(InfoVersion)
{
    co_yield ProgressionMiseAJour{PhaseMiseAJour::erreur, 0,
                                  QStringLiteral("La mise a jour automatique est disponible sur Android uniquement.")};
}
