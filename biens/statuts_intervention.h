#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A kind of intervention and its statuses in order: the first is the status
// of every new one, the closed ones are final.
struct GenreIntervention
{
    QString genre;
    QStringList statuts;
    QStringList clotures;
};

const std::vector<GenreIntervention> &statutsIntervention();
// None for a kind outside the list.
const GenreIntervention *genreIntervention(const QString &genre);
