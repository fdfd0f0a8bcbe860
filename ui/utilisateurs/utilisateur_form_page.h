#pragma once

#include "data/tables/societe.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

class ChampTexte;
class OrvantisPasswordField;
class PageTitree;
class QLabel;
class SessionController;

// A user account: a new one with its identifier and first password, or an
// existing one's name, contact, group and active state, and a new password.
class UtilisateurFormPage : public QWidget
{
public:
    explicit UtilisateurFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                                 QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    QCoro::Task<> _init();
    void _reconstruire();
    QWidget *_construireCorps();
    ChampTexte *_champ(const QString &nom, const QString &label, QString &valeur);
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
    bool _charge = false;
    bool _introuvable = false;
    bool _montree = false;

    PageTitree *_page;
    QLabel *_titre;
    ChampTexte *_champNom = nullptr;
    ChampTexte *_champIdentifiant = nullptr;
    ChampTexte *_champEmail = nullptr;
    OrvantisPasswordField *_motDePasse = nullptr;
};
