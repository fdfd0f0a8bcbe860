#pragma once

#include <QWidget>

#include <optional>

class SessionController;

// The mandatory-update page: it covers every page once the server demands a
// newer version, and sends the user to the update address.
class MiseAJourPage : public QWidget
{
public:
    explicit MiseAJourPage(SessionController &controleur, QWidget *parent = nullptr);

private:
    void _reconstruire();
    void _mettreAJour();

    SessionController &_controleur;
    std::optional<QString> _urlMiseAJour;
};
