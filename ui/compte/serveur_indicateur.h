#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SessionController;

// One line under a form: the server the device talks to and, when the
// application does not fix it, the button that opens the address dialog.
class ServeurIndicateur : public QWidget
{
public:
    explicit ServeurIndicateur(SessionController &session, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void _reconstruire();
    void _couper();
    void _ouvrirDialogue();

    SessionController &_session;
    QString _texte;
    QLabel *_icone;
    QLabel *_libelle;
    QPushButton *_modifier;
};
