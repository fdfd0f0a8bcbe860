#pragma once

#include <QWidget>

class SessionController;

class DevisesPage : public QWidget
{
public:
    explicit DevisesPage(SessionController &session, QWidget *parent = nullptr);

private:
    SessionController &_session;
};
