#pragma once

#include "data/tables/societe.h"
#include "socle/widgets/page_chargee.h"

#include <QPointer>

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

class ChampTexte;
class OrvantisPasswordField;
class SessionController;

// A user account: a new one with its identifier and first password, or an
// existing one's name, contact, group and active state, and a new password.
class UtilisateurFormPage : public PageChargee
{
public:
    explicit UtilisateurFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                                 QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    bool _valider();
    void _enregistrer();
    void _reinitialiser();

    SessionController &_session;
    std::optional<QString> _uuid;
    QString _nom;
    QString _identifiant;
    QString _email;
    QString _telephone;
    std::optional<QString> _groupeChoisi;
    bool _actif = true;
    std::vector<GroupeLocal> _groupes;
    bool _introuvable = false;

    ChampTexte *_champNom = nullptr;
    ChampTexte *_champIdentifiant = nullptr;
    ChampTexte *_champEmail = nullptr;
    OrvantisPasswordField *_motDePasse = nullptr;
};
