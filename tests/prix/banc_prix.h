#pragma once

#include "tests/support/app_temporaire.h"
#include "prix/regles_prix.h"

#include <gtest/gtest.h>

#include <QStringList>

// A company database on the test clock (2026-03-29 at 10:00, local time),
// two clients, one with the price category "k1", and the text of every
// statement run once the file is open.
class BancPrix : public testing::Test
{
protected:
    BancPrix();

    void regle(const ReglesPrixLocalesCompanion &valeurs);
    // A stored setting, as its JSON text.
    void parametre(const QString &cle, const QString &valeurJson);
    // The statements that read the table since the last reset.
    qsizetype lectures(const QString &table) const;

    AppTemporaire app;
    AppDatabase &base = app.base();
    QStringList instructions;
    ReglesPrix regles{base, [this] { return app.maintenant; }};
};

// Prices as plain amounts, so that a failure prints them.
std::vector<std::optional<qint64>> montants(const std::vector<std::optional<ResultatPrix>> &prix);
