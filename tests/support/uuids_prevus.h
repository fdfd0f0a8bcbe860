#pragma once

#include <QString>

#include <deque>

// The uuids a test queued, handed out first; past them "u-n", n counting
// every uuid handed out.
class UuidsPrevus : public std::deque<QString>
{
public:
    using std::deque<QString>::deque;
    using std::deque<QString>::operator=;

    QString prochain()
    {
        ++_compte;
        if (empty())
            return QStringLiteral("u-%1").arg(_compte);
        QString uuid = front();
        pop_front();
        return uuid;
    }

private:
    int _compte = 0;
};
