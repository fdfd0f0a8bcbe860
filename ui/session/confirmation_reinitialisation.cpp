#include "ui/session/confirmation_reinitialisation.h"

#include "src/widgets/confirmer.h"

QCoro::Task<bool> confirmerReinitialisation(QWidget *contexte, std::optional<int> nonEnvoyees)
{
    QString texte = QStringLiteral("Toutes les données locales seront effacées, y compris les ventes qui "
                                   "n'auraient pas encore été envoyées.");
    if (!nonEnvoyees)
        texte += QStringLiteral(" Le nombre d'opérations non envoyées ne peut pas être lu : toutes seraient perdues.");
    else if (*nonEnvoyees > 0)
        texte += QStringLiteral(" %1 opération(s) non envoyée(s) au serveur seront perdues.").arg(*nonEnvoyees);
    return confirmer(contexte, QStringLiteral("Réinitialiser l'appareil ?"), texte, QStringLiteral("Tout effacer"));
}
