/*
 * Yields a single error event telling the user to install by package, then ends without using
 * network or disk.
 */
#include "core/installeur_mise_a_jour.h"

QCoro::AsyncGenerator<ProgressionMiseAJour> InstalleurOta::installer(InfoVersion)
{
    co_yield ProgressionMiseAJour{PhaseMiseAJour::erreur, 0,
                                  QStringLiteral("La mise à jour automatique n'est disponible que sous Windows : installez la nouvelle version avec le paquet de votre système.")};
}
