/*
 * Supplies the two company databases the size benchmarks compare: a large one filled with a year
 * of sales and kept on disk between runs, and an empty one made afresh in a temporary folder. Both
 * get the same workstation rows from preparerPoste, so that they differ in volume alone. For the
 * large one, Remplisseur writes the catalogue first, then draws every sale's lines from the copy
 * it holds in memory. A version text beside the file, written once the filling is over, decides
 * whether the next run reuses the file or fills it again.
 */
#include "bench/taille_societe.h"

#include "caisse/caisse_service.h"
#include "bench/fichier_banc.h"
#include "bench/jeu_produits.h"
#include "domain/monnaie.h"
#include "data/ouverture_base.h"
#include "data/produits/etalement_ordre.h"
#include "domain/moyens_paiement.h"
#include "domain/payloads.h"
#include "gestion/droits.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <chrono>
#include <numeric>
#include <cstdio>

namespace {

// Moves on whenever the rows the filler writes change, so that a kept file
// of the former filler is filled again.
constexpr int versionRemplisseur = 3;
// Also the size used when the environment gives no usable number.
constexpr qsizetype ventesParDefaut = 1'000'000;
// A commit per sale would dominate the filling time, and a single transaction for all of them
// would grow with the whole run; this bounds both.
constexpr qsizetype ventesParTransaction = 20'000;
constexpr int lignesPanier = 20;
// Counted from the end: the newest sales are the ones still waiting to be sent.
constexpr int operationsEnAttente = 100;

// An unset variable or text that is no integer leaves ok false; zero and negative numbers are
// turned down too, so callers always get at least 1 and may divide by it.
qsizetype nombreVentes()
{
    bool ok = false;
    const int nombre = qEnvironmentVariableIntValue("ORVANTIS_BANC_TAILLE", &ok);
    return ok && nombre > 0 ? nombre : ventesParDefaut;
}

// Deterministic version-4 uuids, cheaper than name-based ones by the million.
QString uuidAuHasard(QRandomGenerator64 &hasard)
{
    // Clears bits 12 to 15, then sets them to 4: the third group printed below always reads 4xxx,
    // the version digit.
    const quint64 haut = (hasard.generate() & 0xffffffffffff0fffULL) | 0x4000ULL;
    // The two top bits become 10, the standard variant, so the fourth group starts with 8, 9, a or
    // b.
    const quint64 bas = (hasard.generate() & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
    // The fixed widths keep leading zeros: without them a small draw would give a shorter text
    // that is no uuid.
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(haut >> 32, 8, 16, QLatin1Char('0'))
        .arg((haut >> 16) & 0xffff, 4, 16, QLatin1Char('0'))
        .arg(haut & 0xffff, 4, 16, QLatin1Char('0'))
        .arg(bas >> 48, 4, 16, QLatin1Char('0'))
        .arg(bas & 0xffffffffffffULL, 12, 16, QLatin1Char('0'));
}

QString uuidPanier(int i)
{
    // The index in decimal, padded to twelve digits: 7 ends in 000000000007. Being computed, the
    // same keys come out in preparerPoste and in the SocieteTaille constructor, with no query to
    // find them again.
    return QStringLiteral("9b0c4d2e-7f31-4a8b-9c5d-%1").arg(i, 12, 10, QLatin1Char('0'));
}

// What every company of these benchmarks holds, the large one and the empty
// one alike: the workstation ready to sell once its session opens.
void preparerPoste(AppDatabase &base)
{
    base.transaction([&] {
        for (const auto &[cle, valeur] : std::initializer_list<std::pair<QString, QString>>{
                 {QStringLiteral("societe_code"), SocieteTaille::societeCode},
                 {QStringLiteral("premier_chargement_ok"), QStringLiteral("1")},
                 {QStringLiteral("utilisateur_uuid"), QStringLiteral("u-1")},
                 {QStringLiteral("utilisateur_nom"), QStringLiteral("Aïcha Koné")}})
            base.ecrireEtat(cle, valeur);
        base.inserer(base.societesLocales(),
                     SocietesLocalesCompanion::insert(SocieteTaille::societeCode, QStringLiteral("Boutique Awa")));
        base.inserer(base.magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Magasin du centre"),
                                                     {.code = SocieteTaille::magasinCode}));
        // Opened the day before, whenever the file is made. Its key differs from the
        // "session-<date>" keys the filled sales carry, so none of those belong to it.
        base.inserer(base.sessionsCaisseLocales(),
                     SessionCaisseLocale({.uuid = QStringLiteral("session-ouverte"),
                                          .magasinCode = SocieteTaille::magasinCode,
                                          .deviseCode = QStringLiteral("XOF"),
                                          .fondInitialMineur = 0,
                                          .statut = texteDe(SessionCaisseLocaleStatut::ouverte),
                                          .ouverteLe = QDateTime::currentDateTime().addDays(-1)}));
        base.insererOuMettreAJour(base.droitsLocaux(), DroitsLocauxCompanion::insert(droits::vente_create));
        base.inserer(base.moyensPaiementLocaux(),
                     MoyensPaiementLocauxCompanion::insert(moyens_paiement::especes, QStringLiteral("Espèces")));
        base.inserer(base.moyensPaiementLocaux(),
                     MoyensPaiementLocauxCompanion::insert(QStringLiteral("carte"), QStringLiteral("Carte")));
        // Prices run from 1000 to 5750, and stock is not tracked. These articles never enter the
        // filler's _catalogue, so no filled sale contains them.
        for (int i = 0; i < lignesPanier; ++i)
            base.inserer(base.produitsLocaux(),
                         ProduitsLocauxCompanion::insert(uuidPanier(i), QStringLiteral("Article de caisse n° %1").arg(i + 1),
                                                         {.prixVenteMineur = 1000 + 250 * i, .gestionStock = false}));
    });
}

// What a sale line needs of a product, kept in memory so that drawing one costs no query per line.
struct ProduitVendu
{
    QString uuid;
    QString libelle;
    qint64 prixMineur;
    // Decides whether a line of this product also writes a stock outflow.
    bool gestionStock;
};

// The till's sales, day after day over the twelve months up to today, in
// opening hours; each written as the till writes it (sale, lines, payments,
// stock outflows, outbox operation) and as the pull brings it back.
class Remplisseur
{
public:
    // Keeps a reference to the base, which must outlive the filler.
    Remplisseur(AppDatabase &base, qsizetype ventes) : _base(base), _ventes(ventes) {}

    // Must run before ventes(), and with at least one product: _vente draws an index into
    // _catalogue without checking that it is empty.
    void produits(qsizetype nombre)
    {
        _catalogue.reserve(std::size_t(nombre));
        _base.transaction([&] {
            produireProduits(nombre, [&](ProduitBanc::Champs p) {
                _base.inserer(_base.produitsLocaux(), insertionProduit(p));
                // The copy is taken from the very fields inserted, so the uuids, labels and prices
                // in the sales match the product rows.
                _catalogue.push_back({p.uuid, p.libelle, p.prixMineur, p.gestionStock});
            });
        });
        // As the housekeeping leaves a catalogue that came in no label order.
        while (!_base.transaction([&] { return EtalementOrdre::etape(_base, 20'000).finie; })) {
        }
    }

    void ventes()
    {
        const QString code = CaisseService::codeAppareil(SocieteTaille::appareilUuid);
        // Read once, so that a filling that runs past midnight keeps the same 365 days throughout.
        const QDate aujourdhui = QDate::currentDate();
        // 364 days back, since today counts as the last of the 365.
        const QDate premier = aujourdhui.addDays(-364);
        for (qsizetype debut = 0; debut < _ventes; debut += ventesParTransaction) {
            _base.transaction([&] {
                for (qsizetype i = debut; i < std::min(_ventes, debut + ventesParTransaction); ++i) {
                    // Integer division maps the sale's index to a day from 0 to 364. With
                    // 1,000,000 sales, index 2739 is still day 0 and index 2740 is day 1.
                    const qsizetype jour = i * 365 / _ventes;
                    // The smallest index that the division above gives to this day, hence the
                    // rounding up: for day 1 of 1,000,000 sales, (1,000,000 + 364) / 365 = 2740.
                    // The two formulas must change together, or ranks would go negative or skip.
                    const qsizetype premiereDuJour = (jour * _ventes + 364) / 365;
                    // The next day's first index less this one's: 5480 - 2740 = 2740 sales on day
                    // 1.
                    const qsizetype duJour = ((jour + 1) * _ventes + 364) / 365 - premiereDuJour;
                    // Counted from 0 within the day, it sets both the time and the number. With
                    // 2740 sales in the day, rank 1 falls 15 seconds after opening and rank 2739
                    // at 19:59:44.
                    const qsizetype rang = i - premiereDuJour;
                    const QDate date = premier.addDays(jour);
                    // Twelve hours from 08:00, the day's sales evenly through them.
                    const QDateTime moment(date, QTime(8, 0).addSecs(int(rang * 43'200 / std::max<qsizetype>(duJour, 1))));
                    // The rank starts again each day, so the date is what keeps numbers apart:
                    // rank 41 ends in 0042. Padding never cuts, so a day past 9999 sales simply
                    // gets five digits.
                    const QString numero = SocieteTaille::magasinCode + QLatin1Char('-') + code + QLatin1Char('-')
                                           + date.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-')
                                           + QString::number(rang + 1).rightJustified(4, QLatin1Char('0'));
                    // True for the last hundred indexes, from 999,900 on at the default size; a
                    // company of a hundred sales or fewer has them all pending.
                    _vente(numero, moment, QStringLiteral("session-") + date.toString(Qt::ISODate),
                           _ventes - i <= operationsEnAttente);
                }
            });
        }
    }

private:
    // Every draw comes from the one generator, in a fixed order. Adding, removing or moving a draw
    // changes all the rows after it, which calls for a new versionRemplisseur.
    void _vente(const QString &numero, const QDateTime &moment, const QString &session, bool enAttente)
    {
        const QString venteUuid = uuidAuHasard(_hasard);
        const QString opUuid = uuidAuHasard(_hasard);
        // About three in a hundred. A cancelled sale still gets its lines, payments, stock
        // outflows and operation; only its status and reason differ.
        const bool annulee = _hasard.bounded(100) < 3;
        std::vector<VenteLigneLocale> lignes;
        // Runs parallel to lignes, one flag per line at the same index; both must be appended to
        // in the same turn of the loop.
        std::vector<bool> suivis;
        qint64 total = 0;
        qint64 tva = 0;
        const int nombreLignes = 1 + int(_hasard.bounded(5));
        for (int l = 0; l < nombreLignes; ++l) {
            // Drawn with replacement: a product can come twice in a sale, as two lines with uuids
            // of their own.
            const ProduitVendu &produit = _catalogue[std::size_t(_hasard.bounded(quint64(_catalogue.size())))];
            // In thousandths, so 1, 2 or 3 whole units; the division by 1000 below therefore loses
            // nothing.
            const qint64 quantite = 1000 * (1 + qint64(_hasard.bounded(3)));
            const qint64 montant = produit.prixMineur * quantite / 1000;
            total += montant;
            suivis.push_back(produit.gestionStock);
            // The tax contained in a tax-included amount at 18 %, the rate tvaBp states as 1800:
            // 2500 holds 2500 × 18 / 118 = 381, rounded down. It is rounded per line and then
            // summed, so the sale's tax equals the sum over its lines.
            tva += montant * 18 / 118;
            lignes.emplace_back(VenteLigneLocale::Champs{.uuid = uuidAuHasard(_hasard),
                                                         .venteUuid = venteUuid,
                                                         .produitUuid = produit.uuid,
                                                         .libelle = produit.libelle,
                                                         .quantiteMilli = quantite,
                                                         .prixUnitaireMineur = produit.prixMineur,
                                                         .remiseMineur = 0,
                                                         .tvaBp = 1800,
                                                         .totalMineur = montant,
                                                         .offerte = false});
        }
        // Cash handed over, rounded up to the next multiple of 500: 2600 gives 3000, while 2500
        // stays 2500.
        const qint64 arrondi = (total + 499) / 500 * 500;
        std::vector<VentePaiementLocal> paiements;
        qint64 especes = arrondi;
        // One sale in five splits its payment: half by card, rounded down, and the rest in cash.
        // For 2600, the card takes 1300 and the cash for the other 1300 rounds up to 1500.
        if (_hasard.bounded(100) < 20) {
            const qint64 carte = total / 2;
            paiements.emplace_back(VentePaiementLocal::Champs{
                .uuid = uuidAuHasard(_hasard), .venteUuid = venteUuid, .moyenCode = QStringLiteral("carte"),
                .montantMineur = carte, .reference = QStringLiteral("T-%1").arg(_hasard.bounded(10'000))});
            especes = (total - carte + 499) / 500 * 500;
        }
        paiements.emplace_back(VentePaiementLocal::Champs{.uuid = uuidAuHasard(_hasard),
                                                          .venteUuid = venteUuid,
                                                          .moyenCode = moyens_paiement::especes,
                                                          .montantMineur = especes});
        // What was paid beyond the total: 400 for 2600 paid with 3000 in cash, 200 in the split
        // example. Never negative, since the cash is rounded up from what remains due.
        const qint64 rendu = std::accumulate(paiements.begin(), paiements.end(), qint64(0),
                                             [](qint64 s, const VentePaiementLocal &p) { return s + p.montantMineur(); })
                             - total;
        const VenteLocale vente({.uuid = venteUuid,
                                 .numero = numero,
                                 .sessionUuid = session,
                                 .magasinCode = SocieteTaille::magasinCode,
                                 .deviseCode = QStringLiteral("XOF"),
                                 .tauxDevise = 1.0,
                                 .vendeurNom = QStringLiteral("Aïcha Koné"),
                                 .totalMineur = total,
                                 .montantHtMineur = total - tva,
                                 .montantTvaMineur = tva,
                                 .monnaieRendueMineur = rendu,
                                 .remiseMineur = 0,
                                 .statut = annulee ? texteDe(VenteLocaleStatut::annulee) : texteDe(VenteLocaleStatut::valide),
                                 .motifAnnulation = annulee ? std::optional(QStringLiteral("Erreur de saisie"))
                                                            : std::nullopt,
                                 .venduLe = moment,
                                 .opUuid = opUuid});
        _base.inserer(_base.ventesLocales(), vente);
        for (const VenteLigneLocale &ligne : lignes)
            _base.inserer(_base.venteLignesLocales(), ligne);
        for (const VentePaiementLocal &paiement : paiements)
            _base.inserer(_base.ventePaiementsLocaux(), paiement);
        // By index rather than by element, to read the matching flag in suivis. Lines of untracked
        // products write no movement.
        for (std::size_t l = 0; l < lignes.size(); ++l)
            if (suivis[l])
                _base.inserer(_base.mouvementsStockLocaux(),
                          MouvementsStockLocauxCompanion::insert(uuidAuHasard(_hasard), lignes[l].produitUuid(),
                                                                 lignes[l].quantiteMilli(), venteUuid, opUuid,
                                                                 {.confirme = !enAttente}));
        // Built from the same objects as the rows just inserted, so the operation's text and the
        // tables tell the same sale.
        const QString payload = QString::fromStdString(
            payloadVente(lignes, _monnaie, paiements, {}, vente).dump());
        // The operation's state goes with the movements' confirme flag above: pending means no
        // attempt and no end time, confirmed means one attempt, ended 20 seconds after the sale.
        _base.inserer(_base.outboxOps(),
                      OutboxOpsCompanion::insert(opUuid, QStringLiteral("vente.creer"), payload, moment,
                                                 {.etat = enAttente ? texteDe(OutboxOpEtat::en_attente)
                                                                    : texteDe(OutboxOpEtat::confirme),
                                                  .tentatives = enAttente ? 0 : 1,
                                                  .termineLe = enAttente ? std::nullopt
                                                                         : std::optional(moment.addSecs(20))}));
        // Called for every sale, so the till's tables and the company's grow by the same number of
        // sales, lines and payments.
        _miroir(vente, lignes, paiements);
    }

    // The pull's copy of the same sale in the company tables.
    void _miroir(const VenteLocale &vente, const std::vector<VenteLigneLocale> &lignes,
                 const std::vector<VentePaiementLocal> &paiements)
    {
        // Takes the till's uuids over unchanged, so a sale can be matched between the two sets of
        // tables. The user is the one preparerPoste records as signed in.
        _base.inserer(_base.ventesSocieteLocales(),
                      VentesSocieteLocalesCompanion::insert(
                          vente.uuid(), vente.numero(), vente.totalMineur(), vente.venduLe(),
                          {.magasinCode = vente.magasinCode(),
                           .userUuid = QStringLiteral("u-1"),
                           .vendeurNom = vente.vendeurNom(),
                           .deviseCode = vente.deviseCode(),
                           .montantHtMineur = vente.montantHtMineur(),
                           .montantTvaMineur = vente.montantTvaMineur(),
                           .monnaieRendueMineur = vente.monnaieRendueMineur(),
                           .statut = vente.statut(),
                           .typeCaisse = QStringLiteral("normale"),
                           .sessionUuid = vente.sessionUuid()}));
        for (const VenteLigneLocale &ligne : lignes)
            _base.inserer(_base.venteLignesSocieteLocales(),
                          VenteLignesSocieteLocalesCompanion::insert(
                              ligne.uuid(), ligne.venteUuid(), ligne.libelle(), ligne.quantiteMilli(),
                              ligne.prixUnitaireMineur(), ligne.totalMineur(),
                              {.produitUuid = ligne.produitUuid(), .tvaBp = ligne.tvaBp()}));
        for (const VentePaiementLocal &paiement : paiements)
            _base.inserer(_base.ventePaiementsSocieteLocaux(),
                          VentePaiementsSocieteLocauxCompanion::insert(paiement.uuid(), paiement.venteUuid(),
                                                                       paiement.moyenCode(), paiement.montantMineur(),
                                                                       {.reference = paiement.reference()}));
    }

    AppDatabase &_base;
    qsizetype _ventes;
    // A fixed seed: two fillings of the same size draw the same uuids, quantities and payments,
    // though the dates follow the day of filling.
    QRandomGenerator64 _hasard{20261227};
    Monnaie _monnaie = Monnaie::parDefaut();
    // Filled by produits(), read by _vente.
    std::vector<ProduitVendu> _catalogue;
};

// Compared as a whole, so a change of schema, filler or size is enough to refill. The day of
// filling is not in it: a kept file's sales still end on the day it was filled.
QString versionAttendue(qsizetype produits, qsizetype ventes)
{
    return QStringLiteral("schema %1, remplisseur %2, %3 produits, %4 ventes\n")
        .arg(AppDatabase::schemaVersion)
        .arg(versionRemplisseur)
        .arg(produits)
        .arg(ventes);
}

// A missing or unreadable file reads as empty text, which never equals an expected version and so
// leads to a refill.
QString lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

void remplir(const QString &chemin, qsizetype produits, qsizetype ventes)
{
    const auto debut = std::chrono::steady_clock::now();
    std::fprintf(stderr, "remplissage de la société : %lld produits, %lld ventes…\n", qlonglong(produits),
                 qlonglong(ventes));
    // The rows preparerPoste inserts have fixed keys, so the filling has to start from no file
    // rather than add to a former one.
    QFile::remove(chemin);
    const auto base = ouvrirBaseChiffree(chemin, FichierBanc::cle);
    // The filler's own connection only: a crash leaves a file the next run
    // fills again, since the version is written after it.
    base->executerSql(QStringLiteral("PRAGMA synchronous = OFF"));
    // A negative size is in KiB, here about 1 GB: inserts under random keys touch index pages
    // everywhere, and a small cache would keep rereading them.
    base->executerSql(QStringLiteral("PRAGMA cache_size = -1000000"));
    preparerPoste(*base);
    Remplisseur remplisseur(*base, ventes);
    remplisseur.produits(produits);
    remplisseur.ventes();
    std::fprintf(stderr, "société remplie en %.0f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
}

} // namespace

// These three codes end up in the rows written, the device's through the sale numbers. Changing
// one calls for a new versionRemplisseur, or a kept large file would still hold the former value.
const QString SocieteTaille::societeCode = QStringLiteral("SOC");
const QString SocieteTaille::appareilUuid = QStringLiteral("c41a7e20-5b3d-4f6e-8a9b-0d1c2e3f4a5b");
const QString SocieteTaille::magasinCode = QStringLiteral("MAG-1");

// Records the place and sizes only; nothing is opened or created here, which is why grande() can
// ask for chemin() before the file exists.
SocieteTaille::SocieteTaille(QString dossier, qsizetype produits, qsizetype ventes)
    : _dossier(std::move(dossier))
    , _produits(produits)
    , _ventes(ventes)
{
    for (int i = 0; i < lignesPanier; ++i)
        _produitsPanier.push_back(uuidPanier(i));
}

// The first call may fill the whole file and take long; later calls return the same object at
// once.
const SocieteTaille &SocieteTaille::grande()
{
    static const SocieteTaille societe = [] {
        const qsizetype ventes = nombreVentes();
        // Three products for ten sales, 300,000 at the default size. The floor of 1 matters below
        // four sales, where the division gives 0 and _vente would have nothing to draw.
        const qsizetype produits = std::max<qsizetype>(1, ventes * 3 / 10);
        // One folder per size, so that trying another size does not discard the file already
        // filled for this one.
        const QString dossier =
            QDir(QStringLiteral(ORVANTIS_BANC_CACHE)).filePath(QStringLiteral("societe_%1_ventes").arg(ventes));
        QDir().mkpath(dossier);
        SocieteTaille s(dossier, produits, ventes);
        const QString version = s.chemin() + QStringLiteral(".version");
        const QString attendue = versionAttendue(produits, ventes);
        if (!QFile::exists(s.chemin()) || lire(version) != attendue) {
            // Removed before the filling, not just overwritten after it: if only the database had
            // gone, its version would still match, and an interrupted filling would then pass for
            // a complete one.
            QFile::remove(version);
            remplir(s.chemin(), produits, ventes);
            // Reached only once remplir has returned, its connection closed. If the version cannot
            // be written, this run goes on with the file and the next one fills it again.
            QFile sortie(version);
            if (sortie.open(QIODevice::WriteOnly))
                sortie.write(attendue.toUtf8());
        }
        return s;
    }();
    return societe;
}

const SocieteTaille &SocieteTaille::vide()
{
    // Static, so that the folder lasts as long as the process: inside the lambda it would be
    // deleted on return, with the database in it.
    static QTemporaryDir dossier;
    static const SocieteTaille societe = [] {
        SocieteTaille s(dossier.path(), 0, 0);
        // The connection is a temporary, closed at the end of the statement; measures open their
        // own through ouvrir().
        preparerPoste(*s.ouvrir());
        return s;
    }();
    return societe;
}

QString SocieteTaille::chemin() const
{
    // The same file name for both companies, the folder telling them apart. Neighbouring files,
    // such as the version, take this path plus a suffix.
    return QDir(_dossier).filePath(QStringLiteral("orvantis.db"));
}

std::unique_ptr<AppDatabase> SocieteTaille::ouvrir() const
{
    // A new database object at each call, owned by the caller. The key must be the one remplir
    // uses, or the filled file could not be read.
    return ouvrirBaseChiffree(chemin(), FichierBanc::cle);
}
