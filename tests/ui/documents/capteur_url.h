#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Takes what QDesktopServices::openUrl would hand the desktop for one
// scheme, through Qt's own handler, while it lives.
class CapteurUrl : public QObject
{
    Q_OBJECT

public:
    explicit CapteurUrl(const QString &schema) : _schema(schema)
    {
        QDesktopServices::setUrlHandler(_schema, this, "recevoir");
    }
    ~CapteurUrl() override { QDesktopServices::unsetUrlHandler(_schema); }

    const QList<QUrl> &recues() const { return _recues; }

public Q_SLOTS:
    void recevoir(const QUrl &adresse) { _recues.append(adresse); }

private:
    QString _schema;
    QList<QUrl> _recues;
};
