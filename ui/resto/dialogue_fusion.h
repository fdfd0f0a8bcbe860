#pragma once

#include "data/tables/resto_tables.h"

#include <QDialog>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

// The free tables to merge into one: a box each, none ticked at first.
class DialogueFusion : public QDialog
{
public:
    // The ticked tables' uuids in the order they were ticked (one ticked
    // again goes last), or none when "Annuler" or the dialog is dismissed.
    static QCoro::Task<std::optional<QStringList>> demander(QWidget *page, TableRestoLocale principale,
                                                            std::vector<TableRestoLocale> candidates);

private:
    DialogueFusion(const TableRestoLocale &principale, const std::vector<TableRestoLocale> &candidates,
                   QWidget *parent);

    QStringList _cochees;
};
