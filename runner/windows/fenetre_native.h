#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

// The Windows side of the main window: placed in physical pixels, its title
// bar following the user's theme, again each time the system's colours change.
class FenetreNative : public QAbstractNativeEventFilter
{
public:
    explicit FenetreNative(QWidget &fenetre);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *resultat) override;

private:
    WId _fenetre;
};
