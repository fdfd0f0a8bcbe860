/*
 * Words the reset question according to what is known of the unsent operations and returns the
 * answer given to confirmer().
 */
#include "ui/session/confirmation_reinitialisation.h"

#include "domain/format_fr.h"
#include "socle/widgets/confirmer.h"

QCoro::Task<bool> confirmerReinitialisation(QWidget *contexte, std::optional<int> nonEnvoyees)
{
    QString texte = QStringLiteral("Toutes les données locales seront effacées, y compris les ventes qui "
                                   "n'auraient pas encore été envoyées.");
    // Three cases: no count adds the warning that all would be lost, 0 adds nothing, and 3 adds a
    // sentence built from the count and its plural wording.
    if (!nonEnvoyees)
        texte += QStringLiteral(" Le nombre d'opérations non envoyées ne peut pas être lu : toutes seraient perdues.");
    else if (*nonEnvoyees > 0)
        texte += QLatin1Char(' ')
                 + FormatFr::nombre(*nonEnvoyees, QStringLiteral("opération non envoyée au serveur sera perdue."),
                                    QStringLiteral("opérations non envoyées au serveur seront perdues."));
    return confirmer(contexte, QStringLiteral("Réinitialiser l'appareil ?"), texte, QStringLiteral("Tout effacer"));
}
