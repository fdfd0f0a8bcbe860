#pragma once

#include <QCoro/QCoroTask>

class QDialog;

// How a window-modal dialog ended.
enum class FinModale {
    // Deleted before its end, with the window under it: nothing to read.
    disparue,
    refusee,
    acceptee,
};

// Opens the dialog over its window and waits for its end. An ended dialog
// goes at the next turn of the event loop: what it holds can still be read
// right after.
QCoro::Task<FinModale> modale(QDialog *dialogue);
