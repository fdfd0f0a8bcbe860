#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <optional>
#include <vector>

enum class Encodage { utf16, utf8 };

// The two ways a raw caller can hand a QString to SQLite and take one back.
// UTF-16 points at the QString's own buffer and lets SQLite convert to the
// file's UTF-8; UTF-8 converts first, into buffers kept until the row's step
// has read them. Inline, as a raw caller's own loop would be.
class TextesBruts
{
public:
    explicit TextesBruts(Encodage encodage) : _encodage(encodage) {}

    void lier(sqlite3_stmt *instruction, int parametre, const QString &texte)
    {
        if (_encodage == Encodage::utf16) {
            sqlite3_bind_text16(instruction, parametre, texte.utf16(), int(texte.size() * sizeof(QChar)), SQLITE_STATIC);
            return;
        }
        if (size_t(parametre) >= _octets.size())
            _octets.resize(size_t(parametre) + 1);
        auto &octets = _octets[size_t(parametre)];
        octets = texte.toUtf8();
        sqlite3_bind_text(instruction, parametre, octets.constData(), int(octets.size()), SQLITE_STATIC);
    }

    void lier(sqlite3_stmt *instruction, int parametre, const std::optional<QString> &texte)
    {
        if (texte)
            lier(instruction, parametre, *texte);
        else
            sqlite3_bind_null(instruction, parametre);
    }

    QString lire(sqlite3_stmt *instruction, int colonne) const
    {
        if (_encodage == Encodage::utf16)
            return QString(static_cast<const QChar *>(sqlite3_column_text16(instruction, colonne)),
                           sqlite3_column_bytes16(instruction, colonne) / qsizetype(sizeof(QChar)));
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(instruction, colonne)),
                                 sqlite3_column_bytes(instruction, colonne));
    }

private:
    Encodage _encodage;
    // By parameter number.
    std::vector<QByteArray> _octets;
};
