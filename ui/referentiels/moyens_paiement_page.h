#pragma once

#include <QWidget>

class SessionController;

class MoyensPaiementPage : public QWidget
{
public:
    explicit MoyensPaiementPage(SessionController &session, QWidget *parent = nullptr);

private:
    SessionController &_session;
};
