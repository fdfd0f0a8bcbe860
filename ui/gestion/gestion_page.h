#pragma once

#include <QWidget>

class PageTitree;
class SessionController;

// The entry of the management screens: one tile per area the user's codes
// open, read again each time the page shows and whenever the rights are
// written, so that refreshed rights apply.
class GestionPage : public QWidget
{
public:
    explicit GestionPage(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _reconstruire();
    QWidget *_construireCorps() const;

    SessionController &_session;
    PageTitree *_page;
};
