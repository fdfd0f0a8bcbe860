#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// A dialog listing libelles under its title, one row each (plain text): the
// rank of the row tapped, none when it is closed without a choice.
QCoro::Task<std::optional<int>> choisirDansListe(QWidget *page, QString nom, QString titre, QStringList libelles);
