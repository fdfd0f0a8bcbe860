/*
 * Asks for a new password in a single field and hands the field's text to the caller, with a note
 * that the user's devices will have to sign in again.
 */
#include "ui/utilisateurs/dialogue_nouveau_mot_de_passe.h"

#include "socle/widgets/orvantis_password_field.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>

// The field's callback accepts the dialog and ignores the text it receives, since the caller reads
// it through motDePasse().
DialogueNouveauMotDePasse::DialogueNouveauMotDePasse(QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueMotDePasse"), QStringLiteral("Nouveau mot de passe"), parent)
    , _champ(new OrvantisPasswordField(QStringLiteral("Mot de passe (8 caractères minimum)"),
                                       OrvantisPasswordField::ActionClavier::termine, [this](const QString &) { accept(); }))
{
    _champ->setObjectName(QStringLiteral("motDePasse"));
    ajouter(_champ);
    ajouter(texteSimple(QStringLiteral("noteReconnexion"), Role::petit,
                        QStringLiteral("Tous les appareils de cet utilisateur devront se reconnecter.")));
}

QString DialogueNouveauMotDePasse::motDePasse() const
{
    return _champ->texte();
}
