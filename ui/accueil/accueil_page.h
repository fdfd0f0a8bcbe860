#pragma once

#include <QWidget>

class SessionController;

// The first page of the ready state. For now it names the signed-in company;
// the key figures and quick actions come with the home page itself.
class AccueilPage : public QWidget
{
public:
    explicit AccueilPage(SessionController &controleur, QWidget *parent = nullptr);
};
