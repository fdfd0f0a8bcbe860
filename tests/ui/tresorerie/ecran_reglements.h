#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

// A signed-in session on a company in XOF with the payment and expense
// rights, the means "especes" (first) and "mobile" active, and the ways a
// test writes the rows the pull would bring.
class EcranReglements : public EcranReferentiels
{
public:
    EcranReglements();

    bool attendreChargement();
    void client(const QString &uuid, const QString &nom);
    void fournisseur(const QString &uuid, const QString &nom);
    void creance(const QString &uuid, const QString &client, qint64 montant, qint64 regle,
                 const QString &dateVente = QStringLiteral("2024-03-01T09:30:00"));
    void bon(const QString &uuid, const QString &fournisseur, const QString &statut, qint64 ttc, qint64 paye,
             const QString &dateValidation = QStringLiteral("2024-03-01"));
    QString type(const QString &libelle);
    void depense(const QString &uuid, const QString &type, qint64 montant, const QString &jour,
                 const std::optional<QString> &numero = QStringLiteral("DEP-1"),
                 const std::optional<QString> &mode = std::nullopt);
    // The text of the label of that name inside dans, empty without one.
    static QString texte(QWidget *dans, const char *nom);
    // The texts of the shown labels of that name on the page on top.
    QStringList textes(const char *nom) const;
    // The lines of that name on the page on top, in order.
    std::vector<LigneCompte *> lignesNommees(const char *nom) const;
};
