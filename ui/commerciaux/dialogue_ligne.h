#pragma once

#include "commerciaux/ligne_saisie.h"
#include "domain/monnaie.h"
#include "ui/commun/dialogue_saisie.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class ChampTexte;

// Enters or changes one document line: label, quantity, unit price including
// VAT and the VAT rate included in it; a comma reads as the decimal point.
class DialogueLigne : public DialogueSaisie
{
public:
    DialogueLigne(const LigneSaisie &ligne, bool nouvelle, const Monnaie &monnaie, std::vector<LigneSaisie> autres,
                  QWidget *parent);

    // The line as typed once it reads and the document's totals, with the
    // other lines autres, still hold in an amount; otherwise the faulty
    // field is refused under it with the dialog left open. None when the
    // dialog is left.
    static QCoro::Task<std::optional<LigneSaisie>> demander(QWidget *page, LigneSaisie ligne, bool nouvelle,
                                                            Monnaie monnaie, std::vector<LigneSaisie> autres = {});

    // The amount in units as a person would type it back: "12.5", "1000".
    static QString enUnites(qint64 mineur, const Monnaie &monnaie);

private:
    void _valider() override;

    LigneSaisie _ligne;
    Monnaie _monnaie;
    std::vector<LigneSaisie> _autres;
    ChampTexte *_designation;
    ChampTexte *_quantite;
    ChampTexte *_prix;
    ChampTexte *_tva;
    std::optional<LigneSaisie> _resultat;
};
