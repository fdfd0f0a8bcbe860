#pragma once

#include <QWidget>

#include <optional>

class SessionController;

// The mandatory-update page: it covers every page once the server demands a
// newer version. Its button opens the update page on the version the server
// offers, or else the update address in the browser.
class MiseAJourPage : public QWidget
{
public:
    explicit MiseAJourPage(SessionController &controleur, QWidget *parent = nullptr);

private:
    void _mettreAJour();

    SessionController &_controleur;
    // As it was when the page was built.
    const std::optional<QString> _urlMiseAJour;
};
