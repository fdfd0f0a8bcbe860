#pragma once

#include <QWidget>

// The program's main window, in which the application builds itself; closing
// it ends the program.
class HostWindow : public QWidget
{
public:
    HostWindow();

protected:
    void closeEvent(QCloseEvent *evenement) override;
};
