#pragma once

#include "session/session_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The workstation's keys around the whole application: F1 home, F2 till,
// F5 synchronise now, Ctrl+T open the cash drawer. They fire from any
// control of the window that does not take the key itself, and only once a
// company is open.
class RaccourcisBureau : public QWidget
{
public:
    struct Operations
    {
        // The till page F2 opens; none, and F2 does nothing.
        std::function<QWidget *()> pageCaisse{};
        // Opens the drawer and shows nothing, whatever the outcome; none, and
        // Ctrl+T does nothing.
        std::function<void()> ouvrirTiroir{};
    };

    RaccourcisBureau(SessionController &controleur, QWidget *enfant, Operations operations,
                     QWidget *parent = nullptr);

private:
    void _lier(const QKeySequence &touche, std::function<void()> operation, bool repetee = true);
    bool _pret() const;
    void _synchroniser();
    void _ouvrirCaisse();

    // The controller may go first when the application quits.
    QPointer<SessionController> _controleur;
    Operations _operations;
};
