#pragma once

#include <QWidget>

class SessionController;

// The withdrawal authorisations granted to the signed-in user, from which
// the user takes products out of the safe's reserve.
class MesAutorisationsPage : public QWidget {
public:
    explicit MesAutorisationsPage(SessionController &session, QWidget *parent = nullptr);
};
