#include "data/connexion.h"

#include "data/orvantis_exception.h"
#include "data/sqlite_exception.h"
#include "data/tour_ecriture.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <utility>

namespace {

// Statements built from varying shapes (IN lists, custom SQL) would grow the
// cache without end; past this size it starts again.
constexpr qsizetype tailleMaxCache = 512;

class ReinitialisationInstruction
{
public:
    explicit ReinitialisationInstruction(sqlite3_stmt *instruction) : _instruction(instruction) {}
    // Bindings stay: every use binds each parameter again before stepping.
    ~ReinitialisationInstruction() { sqlite3_reset(_instruction); }

private:
    sqlite3_stmt *_instruction;
};

ValeurSql lireColonne(sqlite3_stmt *instruction, int i)
{
    switch (sqlite3_column_type(instruction, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(instruction, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(instruction, i);
    case SQLITE_NULL:
        return {};
    default: {
        const auto *texte = static_cast<const QChar *>(sqlite3_column_text16(instruction, i));
        return QString(texte, sqlite3_column_bytes16(instruction, i) / qsizetype(sizeof(QChar)));
    }
    }
}

// A try each millisecond for five seconds, where SQLite's own timeout waits
// longer and longer: the lock a housekeeping writer leaves free for the
// event loop is taken at once, before that writer's next turn.
constexpr int essaisVerrou = 5000;

} // namespace

void verifierCleHex(const QString &cleHex)
{
    static const QRegularExpression cleValide(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{64}")));
    if (!cleValide.match(cleHex).hasMatch())
        throw OrvantisException(QStringLiteral("cle_invalide"),
                                QStringLiteral("La clé de chiffrement doit faire 64 caractères hexadécimaux."));
}

std::unique_ptr<Connexion> Connexion::ouvrir(const QString &chemin, const QString &cleHex, Mode mode)
{
    verifierCleHex(cleHex);

    sqlite3 *poignee = nullptr;
    const int acces = mode == Mode::lecture ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(chemin.toUtf8().constData(), &poignee, acces | SQLITE_OPEN_FULLMUTEX, nullptr);
    std::unique_ptr<Connexion> connexion(new Connexion(poignee));
    if (code != SQLITE_OK)
        connexion->echec(code);
    sqlite3_extended_result_codes(poignee, 1);
    sqlite3_busy_handler(poignee, &Connexion::attendreVerrou, connexion.get());

    // The key is pasted into the PRAGMA because SQLCipher takes no bound
    // parameter there; it was checked above to hold hexadecimal digits only.
    const QByteArray pragmaCle = "PRAGMA key = \"x'" + cleHex.toLatin1() + "'\";";
    const int codeCle = sqlite3_exec(poignee, pragmaCle.constData(), nullptr, nullptr, nullptr);
    if (codeCle != SQLITE_OK)
        connexion->echec(codeCle);
    if (connexion->versionChiffrement().isEmpty())
        throw OrvantisException(QStringLiteral("chiffrement_absent"),
                                QStringLiteral("Le moteur SQLite charge n'est pas SQLCipher : chiffrement indisponible."));
    // A wrong key or a file that is no database shows at the first read.
    connexion->requete(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return connexion;
}

Connexion::Connexion(sqlite3 *poignee) : _poignee(poignee)
{
    sqlite3_update_hook(_poignee, &Connexion::ligneEcrite, this);
}

void Connexion::ligneEcrite(void *connexion, int, const char *, const char *table, qint64 rowid)
{
    auto *moi = static_cast<Connexion *>(connexion);
    // Statements write one table many times over: its name is converted once.
    if (moi->_derniereTable != table) {
        moi->_derniereTable = table;
        moi->_nomDerniereTable = QString::fromUtf8(table);
    }
    ++moi->_lignesSignalees;
    moi->_lignesEcrites.lignes.ajouter(moi->_nomDerniereTable, rowid);
}

Connexion::~Connexion()
{
    for (const auto &preparee : std::as_const(_cache))
        sqlite3_finalize(preparee.instruction);
    sqlite3_close_v2(_poignee);
}

QString Connexion::versionChiffrement()
{
    const auto lignes = requete(QStringLiteral("PRAGMA cipher_version"));
    if (lignes.empty() || lignes.front().valeurs().empty() || estNul(lignes.front().valeurs().front()))
        return {};
    return texteDiagnostic(lignes.front().valeurs().front());
}

qint64 Connexion::pagesLues() const
{
    int lues = 0;
    int plusHaut = 0;
    sqlite3_db_status(_poignee, SQLITE_DBSTATUS_CACHE_MISS, &lues, &plusHaut, 0);
    return lues;
}

void Connexion::echec(int code)
{
    const int etendu = _poignee ? sqlite3_extended_errcode(_poignee) : code;
    const QString message = _poignee ? QString::fromUtf8(sqlite3_errmsg(_poignee)) : QString::fromUtf8(sqlite3_errstr(code));
    throw SqliteException(etendu != 0 ? etendu : code, message, _poignee ? sqlite3_system_errno(_poignee) : 0);
}

const Connexion::Preparee &Connexion::preparer(const QString &sql)
{
    if (const auto trouvee = _cache.constFind(sql); trouvee != _cache.cend())
        return *trouvee;
    sqlite3_stmt *instruction = nullptr;
    const int code = sqlite3_prepare16_v3(_poignee, sql.utf16(), int(sql.size() * sizeof(QChar)),
                                          SQLITE_PREPARE_PERSISTENT, &instruction, nullptr);
    // Reading the schema may have waited for the lock too.
    finirAttente();
    if (code != SQLITE_OK)
        echec(code);
    if (_cache.size() >= tailleMaxCache) {
        for (const auto &ancienne : std::as_const(_cache))
            sqlite3_finalize(ancienne.instruction);
        _cache.clear();
    }
    auto etiquettes = std::make_shared<LigneResultat::Etiquettes>();
    for (int i = 0; i < sqlite3_column_count(instruction); ++i)
        etiquettes->insert(QString::fromUtf8(sqlite3_column_name(instruction, i)), i);
    return *_cache.insert(sql, {instruction, std::move(etiquettes)});
}

void Connexion::lier(sqlite3_stmt *instruction, const ArgumentsSql &arguments)
{
    if (int(arguments.size()) != sqlite3_bind_parameter_count(instruction))
        throw SqliteException(SQLITE_RANGE, QStringLiteral("%1 arguments pour %2 paramètres : %3")
                                                .arg(arguments.size())
                                                .arg(sqlite3_bind_parameter_count(instruction))
                                                .arg(QString::fromUtf8(sqlite3_sql(instruction))));
    for (int i = 0; i < int(arguments.size()); ++i) {
        const auto &argument = arguments[i];
        int code = SQLITE_OK;
        if (const auto *entier = std::get_if<qint64>(&argument))
            code = sqlite3_bind_int64(instruction, i + 1, *entier);
        else if (const auto *reel = std::get_if<double>(&argument))
            code = sqlite3_bind_double(instruction, i + 1, *reel);
        else if (const auto *texte = std::get_if<QString>(&argument))
            // The arguments outlive the step that reads them.
            code = sqlite3_bind_text16(instruction, i + 1, texte->utf16(), int(texte->size() * sizeof(QChar)),
                                       SQLITE_STATIC);
        else if (const auto *utf8 = std::get_if<TexteUtf8>(&argument))
            code = sqlite3_bind_text(instruction, i + 1, utf8->octets.constData(), int(utf8->octets.size()), SQLITE_STATIC);
        else
            code = sqlite3_bind_null(instruction, i + 1);
        if (code != SQLITE_OK)
            echec(code);
    }
}

int Connexion::pas(sqlite3_stmt *instruction)
{
    const int code = sqlite3_step(instruction);
    finirAttente();
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        echec(code);
    return code;
}

int Connexion::executer(const QString &sql, const ArgumentsSql &arguments)
{
    auto *instruction = preparer(sql).instruction;
    ReinitialisationInstruction reinitialisation(instruction);
    lier(instruction, arguments);
    if (_trace)
        _trace(sql);
    const qint64 signaleesAvant = _lignesSignalees;
    const qint64 changeesAvant = sqlite3_total_changes64(_poignee);
    while (pas(instruction) == SQLITE_ROW) {
    }
    // Against the rows the statement wrote itself: those its triggers wrote in
    // a virtual table (the search index) are never reported, nor needed.
    // changes() keeps the last writing statement's count: only a statement
    // that wrote may be compared with it.
    const bool aEcrit = sqlite3_total_changes64(_poignee) != changeesAvant;
    if (aEcrit && _lignesSignalees - signaleesAvant < sqlite3_changes64(_poignee))
        _lignesEcrites.completes = false;
    return sqlite3_changes(_poignee);
}

std::vector<LigneResultat> Connexion::requete(const QString &sql, const ArgumentsSql &arguments)
{
    const Preparee &preparee = preparer(sql);
    ReinitialisationInstruction reinitialisation(preparee.instruction);
    lier(preparee.instruction, arguments);
    if (_trace)
        _trace(sql);
    const int nombre = sqlite3_column_count(preparee.instruction);
    std::vector<LigneResultat> lignes;
    while (pas(preparee.instruction) == SQLITE_ROW) {
        std::vector<ValeurSql> valeurs;
        valeurs.reserve(nombre);
        for (int i = 0; i < nombre; ++i)
            valeurs.push_back(lireColonne(preparee.instruction, i));
        lignes.emplace_back(preparee.etiquettes, std::move(valeurs));
    }
    return lignes;
}

qint64 Connexion::dernierRowid() const
{
    return sqlite3_last_insert_rowid(_poignee);
}

bool Connexion::enTransaction() const
{
    return sqlite3_get_autocommit(_poignee) == 0;
}

void Connexion::rejoindreTour(std::shared_ptr<TourEcriture> tour, Rang rang)
{
    _tour = std::move(tour);
    _rang = rang;
}

void Connexion::commencerEcriture()
{
    if (_tour && _rang == Rang::entretien)
        _tour->laisserPasser();
    executer(QStringLiteral("BEGIN IMMEDIATE"));
}

void Connexion::finirAttente()
{
    if (std::exchange(_annonce, false))
        _tour->retirer();
}

int Connexion::attendreVerrou(void *connexion, int essais)
{
    auto *moi = static_cast<Connexion *>(connexion);
    if (essais >= essaisVerrou)
        return 0;
    // A single statement waits too, not only a transaction's BEGIN.
    if (!moi->_annonce && moi->_tour && moi->_rang == Rang::premier) {
        moi->_tour->annoncer();
        moi->_annonce = true;
    }
    sqlite3_sleep(1);
    return 1;
}
