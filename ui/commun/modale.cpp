/*
 * Opens the dialog and suspends the caller until it finishes, checking a guarded pointer before
 * reading the result as a FinModale.
 */
#include "ui/commun/modale.h"

#include <QDialog>
#include <QPointer>

#include <QCoro/QCoroSignal>

QCoro::Task<FinModale> modale(QDialog *dialogue)
{
    const QPointer<QDialog> garde(dialogue);
    garde->open();
    co_await qCoro(garde.data(), &QDialog::finished);
    if (!garde)
        co_return FinModale::disparue;
    garde->deleteLater();
    co_return garde->result() == QDialog::Accepted ? FinModale::acceptee : FinModale::refusee;
}
