#include "ui/session/confirmation_reinitialisation.h"

#include "src/widgets/confirmer.h"

QCoro::Task<bool> confirmerReinitialisation(QWidget *contexte)
{
    return confirmer(contexte, QStringLiteral("Réinitialiser l'appareil ?"),
                     QStringLiteral("Toutes les données locales seront effacées, y compris les ventes qui "
                                    "n'auraient pas encore été envoyées."),
                     QStringLiteral("Tout effacer"));
}
