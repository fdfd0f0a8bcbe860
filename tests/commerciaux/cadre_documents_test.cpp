/*
 * Checks what the documents service offers around its operations: rights, snapshot entries,
 * ordered lists, observation and the order of lines. Some rows are inserted straight into the
 * tables to stand for pulled data, others are created through the service. The observation tests
 * collect what the callback receives and compare it right after each write, so they depend on
 * notifications arriving before the write returns.
 */
#include "gestion/droits.h"
#include "tests/commerciaux/banc_documents.h"
#include "data/requete_surveillee.h"

#include <gmock/gmock.h>

namespace {

class CadreDocuments : public BancDocuments
{
protected:
    // A pulled document, as the server may send it.
    void document(const char *uuid, const char *type, const char *date)
    {
        // Writes past the service: no right is checked, no uuid is drawn and no date is taken from
        // the clock, so a test chooses the key and the date that decide the order.
        base.inserer(base.documentsLocaux(),
                     DocumentsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(type),
                                                      QString::fromUtf8(date), QStringLiteral("valide")));
    }
    static QStringList uuidsDe(const std::vector<DocumentLocal> &lignes)
    {
        QStringList uuids;
        for (const DocumentLocal &ligne : lignes)
            uuids << ligne.uuid();
        return uuids;
    }
};

} // namespace

TEST_F(CadreDocuments, lesDroitsSeLisentAChaqueAppelEtUnSeulDesCodesSuffit)
{
    // The fixture grants devis_view but not clients_view, so a true answer shows that one matching
    // code is enough.
    const QStringList codes = {droits::clients_view, droits::devis_view};
    EXPECT_TRUE(service.aUnDroit(codes));
    EXPECT_TRUE(service.mesDroits().contains(droits::devis_edit));
    // The right is checked before the document: an absent one is refused
    // for what it is only while the right is held.
    verifierRefus([&] { service.annuler(QStringLiteral("absent")); }, "introuvable");

    // The rights are deleted behind the service's back; the same service object must then answer
    // differently, which it could not do from a list kept since construction.
    base.supprimerTout(base.droitsLocaux());
    EXPECT_TRUE(service.mesDroits().isEmpty());
    EXPECT_FALSE(service.aUnDroit(codes));
    verifierRefus([&] { service.annuler(QStringLiteral("absent")); }, "droit_insuffisant");
    // Codes are exact texts: no prefix stands for its codes.
    accorder({QStringLiteral("devis")});
    EXPECT_FALSE(service.aUnDroit(codes));
}

TEST_F(CadreDocuments, lInstantaneDUneLigneAbsenteGardeLaCleLigneANull)
{
    const QString uuid = creer(QStringLiteral("devis"), {ligne("Riz", 1000, 500)});
    const DocumentLocal devis = lire(uuid);
    EXPECT_EQ(DocumentsService::_snap(base.documentsLocaux(), uuid, devis).dump(),
              Json({{"table", "documents_locaux"}, {"uuid", uuid.toStdString()}, {"ligne", devis.toJson()}}).dump());
    // Without a row the key stays, with null as its value. Creation snapshots carry the same form,
    // and restoring them takes the new rows away again.
    const Json sans = DocumentsService::_snap(base.documentLignesLocales(), QStringLiteral("l-1"), std::nullopt);
    EXPECT_EQ(sans.dump(), R"({"table":"document_lignes_locales","uuid":"l-1","ligne":null})");
}

TEST_F(CadreDocuments, lesListesSuiventLaTableParDateDecroissantePuisUuidDecroissant)
{
    // The insertion order differs from the expected one. Documents b and c share a date, so the
    // greater uuid, c, comes first; z has the latest date but is an invoice and must not be
    // listed.
    document("b", "devis", "2026-03-01");
    document("a", "devis", "2026-03-02");
    document("c", "devis", "2026-03-01");
    document("z", "facture", "2026-03-05");
    std::vector<QStringList> recus;
    // The callback runs once on registration, before any change. The vector is declared before the
    // handle and so outlives it, since locals are destroyed in reverse order.
    const auto surveillance = service.observer(
        QStringLiteral("devis"), [&](const std::vector<DocumentLocal> &l) { recus.push_back(uuidsDe(l)); });
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus.back(), QStringList({"a", "c", "b"}));

    document("d", "devis", "2026-03-03");
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus.back(), QStringList({"d", "a", "c", "b"}));
}

TEST_F(CadreDocuments, unDocumentSuiviApparaitChangeEtDisparait)
{
    // The first uuid drawn goes to the document, so it can be observed before it exists; the first
    // value received is therefore nullopt.
    const QString uuid = uuidNumero(1);
    std::vector<std::optional<QString>> statuts;
    auto surveillance = service.observerUn(uuid, [&](const std::optional<DocumentLocal> &d) {
        statuts.push_back(d ? std::optional(d->statut()) : std::nullopt);
    });
    // Creation also writes a line and an operation, yet the observer must receive a single value
    // for it, as the exact list below requires.
    creer(QStringLiteral("devis"), {ligne("Riz", 1000, 500)});
    service.annuler(uuid);
    base.supprimerTout(base.documentsLocaux());
    EXPECT_EQ(statuts, (std::vector<std::optional<QString>>{std::nullopt, QStringLiteral("valide"),
                                                            QStringLiteral("annule"), std::nullopt}));

    surveillance.reset();
    creer(QStringLiteral("devis"), {ligne("Riz", 1000, 500)});
    EXPECT_EQ(statuts.size(), 4u);
    // Reading an absent document gives nullopt, whereas annuler refuses one with introuvable.
    EXPECT_EQ(service.document(QStringLiteral("absent")), std::nullopt);
}

TEST_F(CadreDocuments, lesLignesRestentDansLOrdreDeSaisieQuelsQueSoientLeursUuid)
{
    // The document draws first, then each line in turn. Sorted by uuid, the lines would read Deux,
    // Trois, Un, so the expected order can only come from the entry order. The operation draws a
    // fifth uuid, which falls back to the numbered form.
    uuidsPrevus = {QStringLiteral("d-1"), QStringLiteral("l-z"), QStringLiteral("l-a"), QStringLiteral("l-m")};
    const QString uuid
        = creer(QStringLiteral("devis"), {ligne("Un", 1000, 1), ligne("Deux", 1000, 2), ligne("Trois", 1000, 3)});
    QStringList libelles;
    for (const DocumentLigneLocale &l : service.lignes(uuid))
        libelles << l.libelle();
    EXPECT_EQ(libelles, QStringList({"Un", "Deux", "Trois"}));
    EXPECT_TRUE(service.lignes(QStringLiteral("autre")).empty());
}
