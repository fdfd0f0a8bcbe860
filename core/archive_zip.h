#pragma once

#include <QString>

#include <stdexcept>

// A ZIP archive that cannot be read or would write outside its folder.
class ArchiveZipException : public std::runtime_error
{
public:
    explicit ArchiveZipException(const QString &message);
    QString message() const;
};

// Extracts every entry (stored or deflated) of the archive under the folder,
// one buffer at a time. Refused before anything is written: names that climb
// out of the folder or that Windows would not write as given (its reserved
// device names, a trailing dot or space, two names equal but for case),
// encrypted entries, ZIP64 archives, and more than tailleMax bytes unpacked.
void extraireZip(const QString &fichierZip, const QString &dossier, qint64 tailleMax);
