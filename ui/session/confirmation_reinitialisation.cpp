#include "confirmation_reinitialisation.h"

#include "confirmer.h"

QCoro::Task<bool> confirmerReinitialisation(QWidget *contexte)
{
    return confirmer(contexte, QStringLiteral("Reinitialiser l'appareil ?"),
                     QStringLiteral("Toutes les donnees locales seront effacees, y compris les ventes qui "
                                    "n'auraient pas encore ete envoyees."),
                     QStringLiteral("Tout effacer"));
}
