/*
 * Checks a form, then runs its request, following its changes to the page's state with
 * reconstruire so that the page shows the busy flag and the error.
 */
#include "ui/compte/envoi_formulaire.h"

#include "socle/base/message_utilisateur.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"

bool controlerFormulaire(QWidget *page, EtatFormulaire &etat, const std::function<void()> &reconstruire,
                         std::initializer_list<ControleChamp> controles)
{
    const ControleChamp *refus = premierRefus(page, controles);
    if (!refus)
        return true;
    etat.erreur.reset();
    reconstruire();
    refus->champ->refuser(refus->message);
    return false;
}

QCoro::Task<> envoyerFormulaire(QPointer<QWidget> page, EtatFormulaire &etat, std::function<void()> reconstruire,
                                std::function<QCoro::Task<>()> requete)
{
    etat.occupe = true;
    etat.erreur.reset();
    reconstruire();
    try {
        co_await requete();
    } catch (const std::exception &erreur) {
        if (estAffichee(page))
            etat.erreur = messageUtilisateur(erreur);
    }
    // etat refers to a member of the page, so writing to it after the page is destroyed would
    // touch freed memory.
    if (estAffichee(page)) {
        etat.occupe = false;
        reconstruire();
    }
}
