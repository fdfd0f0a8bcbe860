// A till killed at random moments while it sells, or whose power is cut:
// after every kill each sale in the file is whole or absent, no receipt number
// repeats, the day's counter never falls behind the numbers given, and the
// file is sound; after every power cut, each sale the till reported validated
// is there too.

#include "tests/caisse/banc_caisse.h"
#include "tests/support/graine_essai.h"
#include "tests/support/panne_courant.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <gmock/gmock.h>

#include <iostream>
#include <random>
#include <sstream>

namespace {

constexpr int nombreCoupures = 120;
constexpr int nombrePannes = 40;
// The kill moments and the power cuts follow from it; ORVANTIS_GRAINE draws
// others.
constexpr unsigned graineParDefaut = 20260329;
// A sale asks about 110 changes of the disk (writes, syncs…): the cuts fall
// from the opening to about the twenty-fifth sale, some after the log's
// checkpoint.
constexpr int dernierRangPanne = 3000;

// A till ready to sell the child's three products, with a promotion that
// takes 1000 off each of its sales.
class CoupureVente : public testing::Test, public BancCaisse
{
protected:
    CoupureVente()
    {
        pretAVendre();
        for (const char *moyen : {"especes", "carte"})
            base.inserer(base.moyensPaiementLocaux(),
                         MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(moyen), QString::fromUtf8(moyen)));
        for (const auto &[uuid, prix] : {std::pair{"p-1", 5000}, {"p-2", 500}, {"p-3", 2500}})
            produit({.uuid = uuid, .stockMilli = 1000000000000}, {.prixVenteMineur = prix});
        promotion(QStringLiteral("promo-r"), QStringLiteral("Mille de moins"), QStringLiteral("montant_atteint_reduction"),
                  {.typeReduction = QStringLiteral("fixe"), .valeurReduction = 1000, .seuilMontantMineur = 5000});
        app.fermer();
    }

    void demarrer(QProcess &enfant, int nombreVentes)
    {
        enfant.start(QStringLiteral(ENFANT_CAISSE), {app.chemin(), AppTemporaire::cle(),
                                                     app.maintenant.toString(Qt::ISODate), QString::number(nombreVentes)});
        ASSERT_TRUE(enfant.waitForStarted()) << enfant.errorString().toStdString();
    }

    // Until the child has read its till session; false when it ended first.
    static bool attendrePret(QProcess &enfant)
    {
        while (!enfant.canReadLine()) {
            if (!enfant.waitForReadyRead(-1))
                return false;
        }
        return enfant.readLine().trimmed() == "pret";
    }

    // Every sale whole, nothing left of a sale that is not there; the number
    // of sales.
    qsizetype verifierBase();
    // The uuids of the sales in the file.
    QSet<QString> ventesPresentes();

    // The counter at the end of a receipt number.
    static qint64 compteur(const QString &numero) { return numero.section(QLatin1Char('-'), -1).toLongLong(); }
};

qsizetype CoupureVente::verifierBase()
{
    // Not the bench's base: that one went with the first close.
    AppDatabase &db = app.base();
    const auto ventes = db.selectionner(db.ventesLocales());
    QSet<QString> uuidsVentes;
    QSet<QString> opsVentes;
    for (const VenteLocale &vente : ventes) {
        uuidsVentes.insert(vente.uuid());
        opsVentes.insert(vente.opUuid());
    }

    QHash<QString, std::vector<VenteLigneLocale>> lignesParVente;
    for (VenteLigneLocale &ligne : db.selectionner(db.venteLignesLocales())) {
        EXPECT_TRUE(uuidsVentes.contains(ligne.venteUuid())) << "ligne orpheline " << ligne.uuid().toStdString();
        lignesParVente[ligne.venteUuid()].push_back(std::move(ligne));
    }
    QHash<QString, std::vector<VentePaiementLocal>> paiementsParVente;
    for (VentePaiementLocal &paiement : db.selectionner(db.ventePaiementsLocaux())) {
        EXPECT_TRUE(uuidsVentes.contains(paiement.venteUuid())) << "paiement orphelin " << paiement.uuid().toStdString();
        paiementsParVente[paiement.venteUuid()].push_back(std::move(paiement));
    }
    QHash<QString, int> reductionsParVente;
    for (const VenteReductionLocale &reduction : db.selectionner(db.venteReductionsLocales())) {
        EXPECT_TRUE(uuidsVentes.contains(reduction.venteUuid()))
            << "reduction orpheline " << reduction.uuid().toStdString();
        ++reductionsParVente[reduction.venteUuid()];
    }
    QHash<QString, std::vector<MouvementStockLocal>> sortiesParVente;
    for (MouvementStockLocal &sortie : db.selectionner(db.mouvementsStockLocaux())) {
        EXPECT_TRUE(uuidsVentes.contains(sortie.venteUuid())) << "sortie orpheline " << sortie.uuid().toStdString();
        sortiesParVente[sortie.venteUuid()].push_back(std::move(sortie));
    }
    QHash<QString, std::vector<OutboxOp>> operationsParOp;
    for (OutboxOp &operation : db.selectionner(db.outboxOps())) {
        EXPECT_EQ(operation.type(), QStringLiteral("vente.creer"));
        EXPECT_TRUE(opsVentes.contains(operation.opUuid())) << "operation orpheline " << operation.opUuid().toStdString();
        operationsParOp[operation.opUuid()].push_back(std::move(operation));
    }

    QSet<QString> numeros;
    qint64 plusHaut = 0;
    for (const VenteLocale &vente : ventes) {
        SCOPED_TRACE(vente.numero().toStdString());
        EXPECT_FALSE(numeros.contains(vente.numero())) << "numero repete";
        numeros.insert(vente.numero());
        plusHaut = std::max(plusHaut, compteur(vente.numero()));

        const auto &lignes = lignesParVente.value(vente.uuid());
        EXPECT_EQ(lignes.size(), 3u);
        const auto &paiements = paiementsParVente.value(vente.uuid());
        EXPECT_EQ(paiements.size(), 2u);
        qint64 paye = 0;
        for (const VentePaiementLocal &paiement : paiements)
            paye += paiement.montantMineur();
        EXPECT_EQ(paye, vente.totalMineur());
        EXPECT_EQ(reductionsParVente.value(vente.uuid()), 1);

        // Every product is kept in stock: each line took its quantity out,
        // under the sale's operation.
        qint64 vendu = 0;
        for (const VenteLigneLocale &ligne : lignes)
            vendu += ligne.quantiteMilli();
        const auto &sorties = sortiesParVente.value(vente.uuid());
        EXPECT_EQ(sorties.size(), 3u);
        qint64 sorti = 0;
        for (const MouvementStockLocal &sortie : sorties) {
            sorti += sortie.quantiteMilli();
            EXPECT_EQ(sortie.opUuid(), vente.opUuid());
        }
        EXPECT_EQ(sorti, vendu);

        const auto &operations = operationsParOp.value(vente.opUuid());
        EXPECT_EQ(operations.size(), 1u);
        if (!operations.empty()) {
            EXPECT_EQ(CaisseService::Json::parse(operations[0].payload().toStdString())["numero"],
                      vente.numero().toStdString());
        }
    }

    const QString jour = app.maintenant.date().toString(QStringLiteral("yyMMdd"));
    EXPECT_GE(db.lireEtat(QStringLiteral("seq_ticket_") + jour).value_or(QString()).toLongLong(), plusHaut);
    const auto integrite = db.requeteSql(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(std::get<QString>(integrite.at(0).valeurs().at(0)), QStringLiteral("ok"));
    return ventes.size();
}

QSet<QString> CoupureVente::ventesPresentes()
{
    QSet<QString> uuids;
    for (const VenteLocale &vente : app.base().selectionner(app.base().ventesLocales()))
        uuids.insert(vente.uuid());
    return uuids;
}

TEST_F(CoupureVente, chaqueVenteSignaleeSurvitAQuaranteCoupuresDeCourant)
{
    const GraineEssai graine(graineParDefaut);
    std::mt19937 hasard(graine.valeur());
    std::uniform_int_distribution<int> rang(1, dernierRangPanne);
    QSet<QString> signalees;
    int apresOuverture = 0;

    for (int panne = 0; panne < nombrePannes; ++panne) {
        SCOPED_TRACE(testing::Message() << "panne " << panne);
        QProcess enfant;
        enfant.setProcessEnvironment(environnementPanneCourant(hasard(), rang(hasard)));
        demarrer(enfant, 0);
        ASSERT_TRUE(enfant.waitForFinished(-1));
        // A child that stopped by itself failed: the cut kills it.
        ASSERT_EQ(enfant.exitStatus(), QProcess::CrashExit) << enfant.readAllStandardError().toStdString();
        const QList<QByteArray> lignes = enfant.readAllStandardOutput().split('\n');
        for (const QByteArray &ligne : lignes)
            if (ligne.startsWith("vendue "))
                signalees.insert(QString::fromUtf8(ligne.mid(7)));
        if (lignes.contains("pret"))
            ++apresOuverture;

        app.rouvrir();
        verifierBase();
        const QSet<QString> presentes = ventesPresentes();
        for (const QString &vente : std::as_const(signalees))
            EXPECT_TRUE(presentes.contains(vente)) << "vente signalée perdue " << vente.toStdString();
        app.fermer();
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    std::cout << "ventes signalées : " << signalees.size() << " ; pannes après l'ouverture : " << apresOuverture
              << " sur " << nombrePannes << std::endl;
    EXPECT_GE(apresOuverture * 2, nombrePannes);
}

TEST_F(CoupureVente, chaqueVenteResteEntiereOuAbsenteMalgreCentVingtCoupures)
{
    const GraineEssai graine(graineParDefaut);
    std::mt19937 hasard(graine.valeur());
    // Kills from the first statement of a sale to well into a run of them.
    std::uniform_int_distribution<int> delai(0, 200);
    std::ostringstream delais;

    for (int coupure = 0; coupure < nombreCoupures; ++coupure) {
        SCOPED_TRACE(testing::Message() << "coupure " << coupure);
        QProcess enfant;
        demarrer(enfant, 0);
        ASSERT_TRUE(attendrePret(enfant)) << enfant.readAllStandardError().toStdString();
        const int attente = delai(hasard);
        delais << ' ' << attente;
        QThread::msleep(static_cast<unsigned long>(attente));
        // A child that stopped by itself failed a sale.
        ASSERT_EQ(enfant.state(), QProcess::Running) << enfant.readAllStandardError().toStdString();
        enfant.kill();
        enfant.waitForFinished(-1);

        app.rouvrir();
        verifierBase();
        app.fermer();
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }

    std::cout << "délais avant chaque coupure (ms) :" << delais.str() << std::endl;

    // The till sells on from what the kills left.
    app.rouvrir();
    const qsizetype avant = verifierBase();
    app.fermer();
    QProcess enfant;
    demarrer(enfant, 5);
    ASSERT_TRUE(enfant.waitForFinished(-1));
    ASSERT_EQ(enfant.exitCode(), 0) << enfant.readAllStandardError().toStdString();
    app.rouvrir();
    EXPECT_EQ(verifierBase(), avant + 5);
}

} // namespace
