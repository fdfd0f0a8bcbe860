// The first load of a company of 100,000 changes: every report on the way,
// a database equal to the data set at the end, and a kill in the middle that
// the next load resumes without loss; and first loads of a smaller company
// whose power is cut, from the file's creation to its last page, after which
// the file holds exactly the pages its cursor has passed.

#include "tests/sync/reprise/processus_enfant.h"
#include "tests/serveur/changements_catalogue.h"
#include "tests/serveur/serveur_synchro.h"
#include "tests/support/graine_essai.h"
#include "tests/support/panne_courant.h"

#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "data/ouverture_base.h"
#include "sync/premier_chargement.h"
#include "sync/sync_service.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <random>

namespace {

using Json = nlohmann::ordered_json;

constexpr int nombreChangements = 100'000;
const QString cle = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

void definirSociete(ServeurSynchro &serveur, const Json &changements)
{
    serveur.definirReferentiels({
        {"societe", {{"code", "DEMO"}, {"nom", "Boutique Essai"}, {"devise_base", "XOF"}}},
        {"devises", {{{"code_iso", "XOF"}, {"symbole", "F"}, {"libelle", "Franc CFA"}, {"decimales", 0}}}},
    });
    serveur.ajouterChangements(changements);
}

// One row per change of the data set: the tables it writes, counted.
qint64 lignesEcrites(AppDatabase &base)
{
    qint64 total = 0;
    for (const char *table :
         {"magasins_locaux", "familles_locales", "produits_locaux", "stocks_magasins_locaux", "clients_locaux"})
        total += std::get<qint64>(
            base.requeteSql(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).at(0).valeurs().at(0));
    return total;
}

class ChargementVolume : public testing::Test
{
protected:
    static void SetUpTestSuite() { _changements = new Json(changementsCatalogue(nombreChangements, 42)); }
    static void TearDownTestSuite() { delete std::exchange(_changements, nullptr); }

    void SetUp() override { definirSociete(_serveur, *_changements); }

    QString fichier() const { return _dossier.filePath(QStringLiteral("poste.db")); }

    static Json *_changements;
    ServeurSynchro _serveur;
    QTemporaryDir _dossier;
};

Json *ChargementVolume::_changements = nullptr;

TEST_F(ChargementVolume, chaquePageEstSignaleeEtLaBaseEgaleLeJeuDeDonnees)
{
    const auto base = ouvrirBaseChiffree(fichier(), cle);
    ApiV1 api(_serveur.adresse());
    const Garde::Source source;
    std::vector<Progression> rapports;
    attendre(PremierChargement(api, *base, SyncService::taillePage, source.garde())
                 .executer([&](const Progression &progression) { rapports.push_back(progression); }));

    std::vector<Progression> attendus{{QStringLiteral("referentiels"), 0}};
    for (int recus = 0; recus < nombreChangements; recus += SyncService::taillePage)
        attendus.push_back({QStringLiteral("catalogue"), recus});
    attendus.push_back({QStringLiteral("termine"), nombreChangements});
    EXPECT_EQ(rapports, attendus);
    EXPECT_EQ(lignesEcrites(*base), nombreChangements);
    EXPECT_EQ(base->lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
}

TEST_F(ChargementVolume, unChargementTueEnRouteReprendSansPerte)
{
    ProcessusEnfant enfant(fichier(), cle, _serveur.adresse(), QStringLiteral("chargement"));
    enfant.demarrer();
    enfant.attendreLigne([](const QString &ligne) {
        return ligne.startsWith(QStringLiteral("catalogue ")) && ligne.mid(10).toLongLong() >= 40'000;
    });
    enfant.tuer();
    {
        const auto base = ouvrirBaseChiffree(fichier(), cle);
        EXPECT_NE(base->lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
        EXPECT_GE(base->curseur(), 40'000);
    }

    enfant.demarrer();
    ASSERT_EQ(enfant.attendreFin(), 0);
    const auto base = ouvrirBaseChiffree(fichier(), cle);
    EXPECT_EQ(lignesEcrites(*base), nombreChangements);
    EXPECT_EQ(base->lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
    const auto integrite = base->requeteSql(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(std::get<QString>(integrite.at(0).valeurs().at(0)), QStringLiteral("ok"));
}

constexpr int nombrePannes = 30;
constexpr int nombrePannesCreation = 20;
// Three pages: the cuts fall in the reference data, each page and the end
// mark.
constexpr int changementsPetiteSociete = 3 * SyncService::taillePage - 100;

// First loads of a small company whose power is cut, at changes drawn among
// those an uncut load asks.
class PanneChargement : public testing::Test
{
protected:
    PanneChargement() : _graine(20260331), _hasard(_graine.valeur())
    {
        definirSociete(_serveur, changementsCatalogue(changementsPetiteSociete, 7));
    }

    ProcessusEnfant enfant(const QProcessEnvironment &environnement = QProcessEnvironment::systemEnvironment()) const
    {
        return ProcessusEnfant(_fichier, cle, _serveur.adresse(), QStringLiteral("chargement"), environnement);
    }

    // The changes of the disk a whole load asks from the file as it is; the
    // file is then forgotten.
    int mesurerChargement()
    {
        ProcessusEnfant mesure = enfant(environnementPanneCourant(0, std::numeric_limits<int>::max()));
        int changements = 0;
        mesure.demarrer();
        mesure.attendreLigne([&](const QString &ligne) {
            if (ligne.startsWith(QStringLiteral("changements ")))
                changements = ligne.mid(12).toInt();
            return false;
        });
        EXPECT_EQ(mesure.attendreFin(), 0);
        oublierFichier();
        return changements;
    }

    // A load that ends starts again on a new file, so that every cut falls in
    // one.
    void creerFichier() const { ouvrirBaseChiffree(_fichier, cle)->curseur(); }

    void oublierFichier() const
    {
        for (const char *suffixe : {"", "-wal", "-shm"})
            QFile::remove(_fichier + QLatin1String(suffixe));
    }

    // One run cut at that change, then what the file holds checked; true
    // when the load had ended.
    bool couperAu(int rang)
    {
        ProcessusEnfant coupe = enfant(environnementPanneCourant(_hasard(), rang));
        coupe.demarrer();
        const int code = coupe.attendreFin();
        if (coupe.tue()) {
            ++_coupees;
        } else {
            EXPECT_EQ(code, 0);
        }
        // The cut may take back the file's very creation.
        if (!QFile::exists(_fichier))
            return false;
        const auto base = ouvrirBaseChiffree(_fichier, cle);
        std::vector<LigneResultat> integrite;
        try {
            integrite = base->requeteSql(QStringLiteral("PRAGMA integrity_check"));
        } catch (const OrvantisException &erreur) {
            ADD_FAILURE() << "le fichier laissé par la coupure ne s'ouvre plus : " << erreur.what();
            return false;
        }
        EXPECT_EQ(std::get<QString>(integrite.at(0).valeurs().at(0)), QStringLiteral("ok"));
        const bool fini = base->lireEtat(QStringLiteral("premier_chargement_ok")) == QStringLiteral("1");
        // The rows of a page and the cursor past it are written together.
        EXPECT_EQ(lignesEcrites(*base), fini ? changementsPetiteSociete : base->curseur());
        return fini;
    }

    // The load that follows the cuts, uncut, ends with the whole company.
    void terminer()
    {
        ProcessusEnfant dernier = enfant();
        dernier.demarrer();
        ASSERT_EQ(dernier.attendreFin(), 0);
        const auto base = ouvrirBaseChiffree(_fichier, cle);
        EXPECT_EQ(lignesEcrites(*base), changementsPetiteSociete);
        EXPECT_EQ(base->lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
    }

    ServeurSynchro _serveur;
    const QTemporaryDir _dossier;
    const QString _fichier = _dossier.filePath(QStringLiteral("poste.db"));
    const GraineEssai _graine;
    std::mt19937 _hasard;
    int _coupees = 0;
};

TEST_F(PanneChargement, laBaseNeTientQueLesPagesDeSonCurseurMalgreTrenteCoupuresDeCourant)
{
    // The file made beforehand: the cut of its creation is the case below.
    creerFichier();
    std::uniform_int_distribution<int> rang(1, mesurerChargement());
    creerFichier();
    int terminees = 0;
    for (int panne = 0; panne < nombrePannes && !HasFailure(); ++panne) {
        SCOPED_TRACE(testing::Message() << "panne " << panne);
        if (couperAu(rang(_hasard))) {
            ++terminees;
            oublierFichier();
            creerFichier();
        }
    }
    if (HasFailure())
        return;
    std::cout << "coupures : " << _coupees << " sur " << nombrePannes << " ; chargements finis entre : " << terminees
              << std::endl;
    EXPECT_GE(_coupees * 3, nombrePannes * 2);
    terminer();
}

TEST_F(PanneChargement, uneCreationCoupeeLaisseUnFichierQuiSOuvreOuAucun)
{
    // Evenly over the logarithm: the first changes, where the file is made,
    // are cut as often as the hundreds after them.
    std::uniform_real_distribution<double> exposant(0, std::log(mesurerChargement()));
    int creationsDefaites = 0;
    for (int panne = 0; panne < nombrePannesCreation && !HasFailure(); ++panne) {
        SCOPED_TRACE(testing::Message() << "panne " << panne);
        couperAu(int(std::exp(exposant(_hasard))));
        if (!QFile::exists(_fichier))
            ++creationsDefaites;
        oublierFichier();
    }
    if (HasFailure())
        return;
    std::cout << "coupures : " << _coupees << " sur " << nombrePannesCreation << " ; créations du fichier défaites : "
              << creationsDefaites << std::endl;
    EXPECT_EQ(_coupees, nombrePannesCreation);
    terminer();
}

} // namespace
