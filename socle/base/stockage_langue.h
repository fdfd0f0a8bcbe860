#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Where the chosen interface language is kept from one run to the next; the
// device's secure storage in the program.
class StockageLangue
{
public:
    virtual ~StockageLangue() = default;

    virtual QCoro::Task<std::optional<QString>> langue() = 0;
    virtual QCoro::Task<> definirLangue(QString langue) = 0;
};
