#pragma once

#include <QString>

#include <vector>

// A kind of reward a tier gives, with its label on the tier form.
struct TypeRecompense
{
    QString code;
    QString libelle;
};

// The four kinds, in the order the tier form lists them.
const std::vector<TypeRecompense> &typesRecompense();
bool estTypeRecompense(const QString &code);
