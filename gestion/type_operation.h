#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <optional>

struct TypesOperationGeneres;

// The type of an outbox operation, as the server reads it. Only the
// constants generated from gestion/types_operation.txt make one
// (types_operation::vente_creer), so that a misspelt type does not compile;
// it reads as its text wherever a text is wanted.
class TypeOperation
{
public:
    constexpr QLatin1String code() const { return _code; }
    operator QString() const { return _code; }

    friend bool operator==(TypeOperation a, TypeOperation b) { return a._code == b._code; }
    friend bool operator==(const QString &texte, TypeOperation type) { return texte == type._code; }

    // The type a stored text names; none for a text outside the list.
    static std::optional<TypeOperation> lire(QStringView texte);

private:
    friend struct TypesOperationGeneres;
    constexpr explicit TypeOperation(QLatin1String code)
        : _code(code)
    { }

    QLatin1String _code;
};
