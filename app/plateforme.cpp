#include "app/plateforme.h"

#include <QProcess>
#include <QUrl>

bool Plateforme::ouvrirUrl(const QString &adresse)
{
    const QUrl url(adresse.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString schema = url.scheme().toLower();
    if ((schema != QLatin1String("https") && schema != QLatin1String("http")) || url.host().isEmpty())
        return false;
#ifdef Q_OS_WIN
    const QString programme = QStringLiteral("rundll32");
    const QStringList arguments = {QStringLiteral("url.dll,FileProtocolHandler"), url.toString(QUrl::FullyEncoded)};
#else
    // The same hand-over on the free desktops, so that a developer's run behaves alike.
    const QString programme = QStringLiteral("xdg-open");
    const QStringList arguments = {url.toString(QUrl::FullyEncoded)};
#endif
    // Detached: a browser that takes its time to hand over must not hold the event loop.
    return QProcess::startDetached(programme, arguments);
}
