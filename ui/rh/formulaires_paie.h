#pragma once

#include "data/tables/paie.h"
#include "domain/monnaie.h"
#include "ui/commun/dialogue_saisie.h"

#include <optional>

class ChampTexte;
class Interrupteur;
class QPushButton;
class SessionController;

// A bracket of the income-tax scale, new or as stored. Amounts read in the
// base currency, the rate in percent; what does not read stays unsent, refused
// under its field.
class FormTranche : public DialogueSaisie
{
public:
    FormTranche(QWidget *page, const Monnaie &monnaie, std::optional<BaremeItsLocal> existante);

    // Over page; "Enregistrer" saves through the payroll service.
    static void ouvrir(QWidget *page, SessionController &session, const Monnaie &monnaie,
                       std::optional<BaremeItsLocal> existante = std::nullopt);

private:
    bool _enregistrer(QWidget *page, SessionController &session);

    Monnaie _monnaie;
    std::optional<BaremeItsLocal> _existante;
    ChampTexte *_de;
    ChampTexte *_a;
    ChampTexte *_taux;
    ChampTexte *_partDeductible;
};

// A social contribution, new or as stored; what the form does not show (the
// allowance, the fixed amounts, the order) travels as stored. A rate or a
// ceiling that does not read stays unsent, refused under its field.
class FormCotisation : public DialogueSaisie
{
public:
    FormCotisation(QWidget *page, const Monnaie &monnaie, std::optional<CotisationLocale> existante);

    static void ouvrir(QWidget *page, SessionController &session, const Monnaie &monnaie,
                       std::optional<CotisationLocale> existante = std::nullopt);

private:
    bool _enregistrer(QWidget *page, SessionController &session);
    void _choisirBase(const QString &base);

    Monnaie _monnaie;
    std::optional<CotisationLocale> _existante;
    QString _base;
    ChampTexte *_code;
    ChampTexte *_libelle;
    ChampTexte *_tauxSalarie;
    ChampTexte *_tauxEmployeur;
    ChampTexte *_plafond;
    QPushButton *_surBrut;
    QPushButton *_surImposable;
    Interrupteur *_active = nullptr;
};
