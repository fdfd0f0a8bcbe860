#include "ui/compte/envoi_formulaire.h"

#include "src/services/message_utilisateur.h"
#include "src/widgets/navigateur.h"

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
    if (estAffichee(page)) {
        etat.occupe = false;
        reconstruire();
    }
}
