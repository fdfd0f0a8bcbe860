#include "tests/commerciaux/banc_documents.h"

#include <gmock/gmock.h>

namespace {

class NumeroDocument : public BancDocuments
{
protected:
    // A document of the workstation or from the server bearing the number.
    void numeroPris(const QString &numero)
    {
        base.inserer(base.documentsLocaux(),
                     DocumentsLocauxCompanion::insert(QStringLiteral("pris-") + numero, QStringLiteral("facture"),
                                                      QStringLiteral("2026-01-01"), QStringLiteral("emise"),
                                                      {.numero = numero}));
    }
};

const QString uuid = QStringLiteral("9c1e2b7a-5d3f-4a1b-8c2d-0e4f6a8b0c1d");

} // namespace

TEST_F(NumeroDocument, lePrefixeDuTypePuisLesChiffresDeLUuidEnMajusculesAutantQuIlFautPourEtreLibre)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        QStringList pris;
        const char *attendu;
    };
    const Cas cas[] = {
        {"devis", "devis", {}, "DEV-9C1E2B"},
        {"facture", "facture", {}, "FAC-9C1E2B"},
        // The prefix makes the number: a quote's does not take an invoice's.
        {"le meme uuid sous l'autre prefixe", "facture", {"DEV-9C1E2B"}, "FAC-9C1E2B"},
        {"six chiffres pris", "facture", {"FAC-9C1E2B"}, "FAC-9C1E2B7"},
        // Past the first group the hyphen is not a digit.
        {"huit chiffres pris", "devis", {"DEV-9C1E2B", "DEV-9C1E2B7", "DEV-9C1E2B7A"}, "DEV-9C1E2B7A5"},
        {"un numero plus long pris ne gene pas", "devis", {"DEV-9C1E2B7"}, "DEV-9C1E2B"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.documentsLocaux());
        for (const QString &numero : c.pris)
            numeroPris(numero);
        uuidsPrevus = {uuid};
        const QString cree = creer(QString::fromUtf8(c.type), {ligne("Riz", 1000, 500)});
        EXPECT_EQ(lire(cree).numero(), QString::fromUtf8(c.attendu));
    }
}

TEST_F(NumeroDocument, laFactureDUnDevisPrendAussiUnNumeroLibre)
{
    const QString devis = creer(QStringLiteral("devis"), {ligne("Riz", 1000, 500)});
    numeroPris(QStringLiteral("FAC-9C1E2B"));
    uuidsPrevus = {uuid};
    const QString facture = service.facturer(devis);
    EXPECT_EQ(facture, uuid);
    EXPECT_EQ(lire(facture).numero(), QStringLiteral("FAC-9C1E2B7"));
    // The number travels in no payload: the server gives its own.
    for (const OutboxOp &op : operations())
        EXPECT_THAT(op.payload().toStdString(), testing::Not(testing::HasSubstr("FAC-")));
}
