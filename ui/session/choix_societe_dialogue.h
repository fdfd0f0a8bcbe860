#pragma once

#include "core/societe_a_choisir_exception.h"

#include <QDialog>

#include <optional>
#include <vector>

// Asks which of the account's companies to open, one option per company in
// the server's order; choosing one closes the dialog.
class ChoixSocieteDialogue : public QDialog
{
public:
    ChoixSocieteDialogue(const std::vector<SocieteChoix> &societes, QWidget *parent = nullptr);

    // The chosen company's code; none while nothing was chosen.
    const std::optional<QString> &codeChoisi() const { return _code; }

private:
    std::optional<QString> _code;
};
