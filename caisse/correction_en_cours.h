#pragma once

#include <QString>

// The correction request of a session still open: asked or last changed, and
// neither approved, refused nor withdrawn since.
struct CorrectionEnCours
{
    QString uuid;
    // The corrected declared amount asked for, minor units.
    qint64 montantMineur = 0;
    // The request or its last change still waits in the outbox.
    bool enAttente = false;

    bool operator==(const CorrectionEnCours &) const = default;
};
