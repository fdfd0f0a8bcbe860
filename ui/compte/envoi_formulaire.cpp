#include "ui/compte/envoi_formulaire.h"

#include "src/services/message_utilisateur.h"
#include "src/widgets/champ_texte.h"
#include "src/widgets/navigateur.h"

bool controlerFormulaire(QWidget *page, EtatFormulaire &etat, const std::function<void()> &reconstruire,
                         std::initializer_list<ControleChamp> controles)
{
    for (ChampTexte *champ : page->findChildren<ChampTexte *>())
        champ->definirErreur(std::nullopt);
    for (const ControleChamp &controle : controles) {
        if (!controle.refuse)
            continue;
        etat.erreur.reset();
        reconstruire();
        controle.champ->refuser(controle.message);
        return false;
    }
    return true;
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
    if (estAffichee(page)) {
        etat.occupe = false;
        reconstruire();
    }
}
