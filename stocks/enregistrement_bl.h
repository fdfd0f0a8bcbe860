#pragma once

#include "data/app_database.h"
#include "gestion/contexte_local.h"
#include "stocks/saisie_livraison.h"

#include <QDate>
#include <QHash>

#include <optional>
#include <vector>

class LecturesStock;

// One save of a delivery note draft, step by step: the form's values, the
// note and its supplier, the order it takes up, the lines as they will be
// stored and sent, then the one transaction. A draft holds one line per
// product; a new note from a validated order keeps the order's lines it was
// not given, with nothing delivered.
class EnregistrementBl
{
public:
    using Json = ContexteLocal::Json;

    struct Saisie
    {
        std::optional<QString> uuid{};
        QString fournisseurUuid{};
        std::optional<QString> commandeUuid{};
        QString numbl{};
        QString dateBl{};
        std::optional<QString> commentaire{};
        std::vector<LigneBlSaisie> lignes{};
    };

    EnregistrementBl(const ContexteLocal &contexte, const LecturesStock &lectures, Saisie saisie);

    // Gives the note's uuid.
    QString executer();

private:
    // The number, the date and each line, with the products they name.
    void _verifierSaisie();
    // A draft only, from a known supplier, its number not taken this year.
    void _verifierBon();
    // A new note from an order takes up a validated one with its lines.
    void _reprendreCommande();
    // The last line entered for a product wins, at its first line's place.
    void _regrouperSaisies();
    // The stored lines and the sent ones, the order's first.
    void _construireLignes();
    Json _payload() const;
    // The snapshot, the note, its lines and its order in one transaction.
    void _ecrire(const Json &payload);

    // The line's uuid: the stored line's for a product it has, else a new one.
    QString _cle(const QString &produitUuid);
    // The product's VAT rate in basis points; 0 without one.
    qint64 _tvaBp(const ProduitLocal &produit) const;
    // The line row of an entered line: the previous line's uuid, ordered and
    // remaining quantities when there is one, its prices and totals.
    AchatLocal _construireAchat(const ProduitLocal &produit, const LigneBlSaisie &saisie,
                                const std::optional<AchatLocal> &precedente, const std::optional<QString> &proposee);

    const ContexteLocal &_contexte;
    const LecturesStock &_lectures;
    AppDatabase &_db;
    const Saisie _saisie;

    QString _numero;
    QDate _jour;
    QHash<QString, ProduitLocal> _produits;
    std::optional<BonLivraisonLocal> _existant;
    QString _uuid;
    QString _fournisseur;
    std::optional<CommandeLocale> _reprise;
    std::vector<CommandeDetailLocal> _lignesCommande;
    std::vector<LigneBlSaisie> _saisies;
    QHash<QString, size_t> _placeSaisie;
    std::vector<AchatLocal> _lignesAvant;
    // Into _lignesAvant, which does not change once read.
    QHash<QString, const AchatLocal *> _stockeeParProduit;
    QHash<QString, QString> _cles;
    std::vector<AchatLocal> _construites;
    Json _lignesPayload = Json::array();
};
