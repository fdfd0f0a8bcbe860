#pragma once

#include "socle/widgets/page_titree.h"

#include <QCoro/QCoroTask>

#include <optional>

class BoutonOccupe;
class QLabel;
class QLineEdit;
class QPushButton;
class SessionController;

// The check of the six-digit code mailed for a sign-up; an accepted code
// opens the new company's session.
class VerificationPage : public PageTitree
{
public:
    VerificationPage(SessionController &session, const QString &email, QWidget *parent = nullptr);

private:
    void _reconstruire();
    void _lancerVerification();
    QCoro::Task<> _verifier();
    QCoro::Task<> _renvoyer();

    SessionController &_session;
    bool _occupe = false;
    std::optional<QString> _erreur;
    std::optional<QString> _information;

    QLineEdit *_code;
    QLabel *_texteErreur;
    QLabel *_texteInformation;
    BoutonOccupe *_valider;
    QPushButton *_renvoi;
};
