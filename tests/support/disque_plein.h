#pragma once

#include <QString>

#include <optional>

// A small tmpfs mounted over an empty folder, which the test fills to its
// last byte and frees again: a real full file system, with the errors the
// kernel gives. Mounting needs the right to (root, or CAP_SYS_ADMIN); where
// it is refused, refus() says why and the test skips.
class DisquePlein
{
public:
    explicit DisquePlein(QString dossier, qint64 taille = 16 * 1024 * 1024);
    ~DisquePlein();

    DisquePlein(const DisquePlein &) = delete;
    DisquePlein &operator=(const DisquePlein &) = delete;

    const std::optional<QString> &refus() const { return _refus; }
    // Writes a filler file until the kernel answers ENOSPC.
    void remplir();
    void liberer();

private:
    QString _dossier;
    std::optional<QString> _refus;
};
