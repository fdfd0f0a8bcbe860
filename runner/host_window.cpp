#include "runner/host_window.h"

#include "runner/geometrie_fenetre.h"

#include <QCloseEvent>
#include <QCoreApplication>

HostWindow::HostWindow()
{
    setWindowTitle(QStringLiteral("orvantis_desktop_cloud"));
    // Logical pixels: Qt scales them by the DPI of the window's monitor.
    setGeometry(geometrieLogique.x, geometrieLogique.y, geometrieLogique.largeur, geometrieLogique.hauteur);
}

void HostWindow::closeEvent(QCloseEvent *evenement)
{
    QWidget::closeEvent(evenement);
    if (evenement->isAccepted())
        QCoreApplication::quit();
}
