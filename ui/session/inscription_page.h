#pragma once

#include "socle/widgets/page_titree.h"

#include <QCoro/QCoroTask>

#include <optional>

class BoutonOccupe;
class ChampTexte;
class OrvantisPasswordField;
class QComboBox;
class QLabel;
class SessionController;

// The company sign-up: the form whose code request leads to the code check.
class InscriptionPage : public PageTitree
{
public:
    explicit InscriptionPage(SessionController &session, QWidget *parent = nullptr);

private:
    // "Champ obligatoire" when the trimmed value is shorter than minimum.
    static std::optional<QString> _requis(const QString &valeur, int minimum = 2);
    // Shows each field's check under it; true when all pass.
    bool _valider();
    QString _devise() const;
    void _reconstruire();
    void _lancerEnvoi();
    QCoro::Task<> _envoyer();

    SessionController &_session;
    bool _occupe = false;
    std::optional<QString> _erreur;

    ChampTexte *_nomSociete;
    ChampTexte *_nomResponsable;
    ChampTexte *_email;
    ChampTexte *_telephone;
    QComboBox *_devises;
    OrvantisPasswordField *_motDePasse;
    OrvantisPasswordField *_confirmation;
    QLabel *_texteErreur;
    BoutonOccupe *_recevoir;
};
