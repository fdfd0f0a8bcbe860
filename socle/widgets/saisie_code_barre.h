#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

// The barcode input of the workstation: a hand scanner types the code and
// Enter into its field, or the user types it and validates.
class SaisieCodeBarre : public QWidget
{
public:
    // enContinu: ready for the next code after each one.
    SaisieCodeBarre(std::function<void(const QString &)> surCode, bool enContinu, QWidget *parent = nullptr);

    QLineEdit *champ() const { return _champ; }
    QToolButton *boutonValider() const { return _valider; }

    static constexpr int largeurMax = 460;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _validerCode(std::optional<QString> soumis = std::nullopt);

    std::function<void(const QString &)> _surCode;
    bool _enContinu;
    QLineEdit *_champ;
    QToolButton *_valider;
};
