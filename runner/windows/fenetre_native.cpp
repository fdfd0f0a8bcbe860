/*
 * Places and themes the native window once, then watches the application's native messages to
 * theme it again.
 */
#include "runner/windows/fenetre_native.h"

#include "runner/windows/barre_titre.h"
#include "runner/windows/placement_fenetre.h"

#include <QCoreApplication>

// winId() creates the native window if there is none yet, so the handle can be used at once. The
// application object must already exist to take the filter.
FenetreNative::FenetreNative(QWidget &fenetre)
    : _fenetre(fenetre.winId())
{
    const auto hwnd = reinterpret_cast<HWND>(_fenetre);
    placerFenetre(hwnd);
    ApplyTitleBarTheme(hwnd);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool FenetreNative::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "windows_generic_MSG")
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->hwnd == reinterpret_cast<HWND>(_fenetre) && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
        ApplyTitleBarTheme(msg->hwnd);
    // False even after theming, so that Qt still handles the message.
    return false;
}
