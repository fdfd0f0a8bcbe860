#pragma once

#include <QWidget>

#include <functional>

class SaisieCodeBarre;

// The barcode input of the system; on the workstation it is the
// SaisieCodeBarre, centred in the space it is given.
class OrvantisScanner : public QWidget
{
public:
    OrvantisScanner(std::function<void(const QString &)> surCode, bool enContinu, QWidget *parent = nullptr);

    SaisieCodeBarre *saisie() const { return _saisie; }

private:
    SaisieCodeBarre *_saisie;
};
