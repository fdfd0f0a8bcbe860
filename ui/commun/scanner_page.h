#pragma once

#include <QWidget>

// A page that reads one barcode: the validated code (trimmed, never empty)
// is announced and the page closes; going back announces nothing.
class ScannerPage : public QWidget
{
    Q_OBJECT

public:
    explicit ScannerPage(QWidget *parent = nullptr);

Q_SIGNALS:
    void codeLu(const QString &code);
};
