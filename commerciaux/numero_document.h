#pragma once

#include <QString>

class AppDatabase;

// The number of a document made on the workstation: the prefix ("DEV" or
// "FAC"), a hyphen and the first six hexadecimal digits of its uuid in upper
// case. Six digits alone give even odds of a clash by about 5,000 documents, so
// while another document of the workstation bears the number, one more digit
// of the uuid is added.
QString numeroLocal(AppDatabase &db, const QString &prefixe, const QString &uuid);
