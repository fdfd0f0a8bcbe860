#pragma once

#include "tests/support/app_temporaire.h"
#include "parametres/parametres_service.h"

#include <QStringList>

#include <gmock/gmock.h>

#include <optional>

// A company database with the settings service over it, on a fixed clock
// and operation uuids in sequence.
class EssaiParametres : public testing::Test
{
protected:
    using Json = nlohmann::ordered_json;

    EssaiParametres();

    AppDatabase &base() { return app.base(); }
    void catalogue(const QString &texte);
    void catalogue(const Json &definitions) { catalogue(QString::fromStdString(definitions.dump())); }
    // A stored value, written as its JSON text.
    void stocker(const QString &cle, const QString &valeur);
    void accorder(const QStringList &droits);
    // Every settings row, key to stored text, in key order.
    std::vector<std::pair<QString, QString>> lignes();

    AppTemporaire app;
    int uuids = 0;
    ParametresService service;
};
