#pragma once

#include "commerciaux/ligne_saisie.h"
#include "domain/monnaie.h"
#include "ui/referentiels/dialogue_saisie.h"

#include <QCoro/QCoroTask>

#include <optional>

class ChampTexte;

// Enters or changes one document line: label, quantity, unit price including
// VAT and the VAT rate included in it; a comma reads as the decimal point.
class DialogueLigne : public DialogueSaisie
{
public:
    DialogueLigne(const LigneSaisie &ligne, bool nouvelle, const Monnaie &monnaie, QWidget *parent);

    // Accepted: the line as typed, or none when it does not read (the
    // caller says so). Left: none, and nothing to say.
    struct Resultat
    {
        bool accepte = false;
        std::optional<LigneSaisie> ligne{};
    };
    static QCoro::Task<Resultat> demander(QWidget *page, LigneSaisie ligne, bool nouvelle, Monnaie monnaie);

    // The amount in units as a person would type it back: "12.5", "1000".
    static QString enUnites(qint64 mineur, const Monnaie &monnaie);

private:
    void _valider() override;
    std::optional<LigneSaisie> _lire() const;

    LigneSaisie _ligne;
    Monnaie _monnaie;
    ChampTexte *_designation;
    ChampTexte *_quantite;
    ChampTexte *_prix;
    ChampTexte *_tva;
    std::optional<LigneSaisie> _resultat;
};
