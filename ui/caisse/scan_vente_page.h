#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class SessionController;

// Products added to the till basket one scan after another: each code the
// barcode input delivers is looked up and added, and the status line says
// what came of it; the button closes the page.
class ScanVentePage : public QWidget
{
public:
    explicit ScanVentePage(SessionController &session, QWidget *parent = nullptr);

    // One code of the barcode input, already trimmed and never empty.
    void _code(const QString &code);

private:
    void _signaler(const QString &texte, bool enErreur, bool ajoute = false);
    void _afficher();

    SessionController &_session;
    std::optional<QString> _message;
    bool _enErreur = false;
    int _ajoutes = 0;
    QLabel *_statut;
    QPushButton *_terminer;
};
