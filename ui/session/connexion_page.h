#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class BoutonOccupe;
class ChampTexte;
class OrvantisPasswordField;
class QLabel;
class QPushButton;
class SessionController;
struct SocieteChoix;

// The sign-in page: identifier and password, the company being recognised by
// the server or chosen by the user when the account belongs to several.
class ConnexionPage : public QWidget
{
public:
    explicit ConnexionPage(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    // Shows the busy flag, the error text and what depends on them.
    void _reconstruire();
    // The button and the Enter key, which start nothing while an attempt runs.
    void _lancerConnexion();
    QCoro::Task<> _connecter(std::optional<QString> codeSociete = std::nullopt);
    QCoro::Task<std::optional<QString>> _choisirSociete(std::vector<SocieteChoix> societes);
    QCoro::Task<> _proposerEmpreinte();
    QCoro::Task<> _parEmpreinte();
    QCoro::Task<> _reinitialiser();

    SessionController &_session;
    bool _occupe = false;
    std::optional<QString> _erreur;
    bool _empreinteOfferte = false;
    bool _montree = false;

    ChampTexte *_identifiant;
    OrvantisPasswordField *_motDePasse;
    QLabel *_texteErreur;
    QPushButton *_empreinte;
    BoutonOccupe *_seConnecter;
    QPushButton *_reinitialiserAppareil;
};
