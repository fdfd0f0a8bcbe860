#pragma once

#include <QWidget>

class SessionController;

class TvaPage : public QWidget
{
public:
    explicit TvaPage(SessionController &session, QWidget *parent = nullptr);

private:
    SessionController &_session;
};
