#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class StockageLangue;

// The interface language, "fr" or "en"; "fr" until the stored choice is
// loaded. One for the whole application, since the translation lookup is
// called from everywhere without context.
class Langue : public QObject
{
    Q_OBJECT

public:
    static Langue &instance();

    const QString &code() const { return _code; }
    QLocale locale() const { return QLocale(_code); }
    bool anglais() const;

    // Takes the stored choice, "fr" for anything else; notifies even when
    // nothing changed.
    QCoro::Task<> charger(StockageLangue &stockage);
    // A code other than "fr" or "en", or the current one, changes nothing and
    // stores nothing. Otherwise notifies, then stores the choice.
    QCoro::Task<> definir(QString code, StockageLangue &stockage);

Q_SIGNALS:
    // The application rebuilds every screen from scratch on it, so that texts
    // computed once are computed again.
    void changee();

private:
    Langue();

    QString _code;
};
