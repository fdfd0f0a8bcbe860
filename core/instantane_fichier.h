#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A small file as it was when the snapshot was taken, to put back whole.
class InstantaneFichier
{
public:
    explicit InstantaneFichier(QString chemin);

    // Writes the bytes back, or deletes the file when there was none.
    void restaurer() const;

private:
    QString _chemin;
    std::optional<QByteArray> _octets;
};
