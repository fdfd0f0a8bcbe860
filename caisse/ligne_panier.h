#pragma once

#include <QString>

#include <optional>
#include <ostream>

// One line of the basket as screens and calculations see it: the stored
// line, a restaurant order line, a free article of a promotion or a direct
// sale line. Amounts in minor units, VAT included; quantities in thousandths.
class LignePanier
{
public:
    struct Champs
    {
        QString uuid;
        QString produitUuid;
        QString libelle;
        qint64 quantiteMilli = 0;
        qint64 prixMineur = 0;
        qint64 remiseMineur = 0;
        // Hundredths of a percent: 1800 is 18 %.
        qint64 tvaBp = 0;
        bool offerte = false;
        std::optional<QString> promotionUuid{};

        bool operator==(const Champs &) const = default;
    };

    explicit LignePanier(Champs champs) : _champs(std::move(champs)) {}

    const QString &uuid() const { return _champs.uuid; }
    const QString &produitUuid() const { return _champs.produitUuid; }
    const QString &libelle() const { return _champs.libelle; }
    qint64 quantiteMilli() const { return _champs.quantiteMilli; }
    qint64 prixMineur() const { return _champs.prixMineur; }
    qint64 remiseMineur() const { return _champs.remiseMineur; }
    qint64 tvaBp() const { return _champs.tvaBp; }
    bool offerte() const { return _champs.offerte; }
    const std::optional<QString> &promotionUuid() const { return _champs.promotionUuid; }
    const Champs &champs() const { return _champs; }

    // Quantity times price, halves of a minor unit rounded up, less the
    // discount; never below 0.
    qint64 totalMineur() const;

    bool operator==(const LignePanier &autre) const { return _champs == autre._champs; }

private:
    Champs _champs;
};

void PrintTo(const LignePanier &ligne, std::ostream *flux);
