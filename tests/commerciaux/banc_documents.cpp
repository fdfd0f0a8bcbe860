/*
 * Prepares the database the document tests run on and gives them short ways to write and read it.
 * The constructor seeds currencies, company and rights; the tests then mostly go through the
 * service, which asks _prochainUuid for its identifiers, so that expected rows can be written down
 * in advance. verifierRefus reads the tables before and after an action to check that a refusal
 * left them alone.
 */
#include "tests/commerciaux/banc_documents.h"

#include "data/orvantis_exception.h"
#include "gestion/droits.h"
#include "tests/support/devises_essai.h"

BancDocuments::BancDocuments()
{
    // EUR is seeded beside XOF, so baseEnEuros has only the company row to change.
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    accorder({droits::devis_create, droits::devis_edit, droits::devis_delete,
              droits::devis_view});
}

QString BancDocuments::uuidNumero(int n)
{
    // For n = 10 the uuid begins with 0ac1e2b7. From 256 on, the number takes three digits and the
    // first group outgrows its eight characters.
    return QStringLiteral("%1c1e2b7-1111-4222-8333-444455556666").arg(n, 2, 16, QLatin1Char('0'));
}

LigneSaisie BancDocuments::ligne(const char *libelle, qint64 quantiteMilli, qint64 prixMineur, qint64 tvaCentiemes,
                                 std::optional<QString> produitUuid)
{
    return {.produitUuid = std::move(produitUuid),
            .libelle = QString::fromUtf8(libelle),
            .quantiteMilli = quantiteMilli,
            .prixUnitaireMineur = prixMineur,
            .tvaCentiemes = tvaCentiemes};
}

void BancDocuments::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancDocuments::retirer(const QString &code)
{
    base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(code));
}

void BancDocuments::baseEnEuros()
{
    // Only the company row changes, so call this before creating the document that should be in
    // EUR.
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancDocuments::client(const QString &uuid, const QString &nom, std::optional<QString> telephone,
                           std::optional<QString> email, std::optional<QString> adresse)
{
    base.inserer(base.clientsLocaux(), ClientsLocauxCompanion::insert(
                                           uuid, nom, {.telephone = telephone, .email = email, .adresse = adresse}));
}

QString BancDocuments::creer(const QString &type, const std::vector<LigneSaisie> &lignes)
{
    // The empty arguments are, in order, the customer's uuid, name, telephone, email and address,
    // then the comment and the due date.
    return service.creer(type, std::nullopt, {}, {}, {}, {}, {}, std::nullopt, lignes);
}

DocumentLocal BancDocuments::lire(const QString &uuid)
{
    const auto document = service.document(uuid);
    if (!document)
        throw std::runtime_error("document absent: " + uuid.toStdString());
    return *document;
}

BancDocuments::Json BancDocuments::entree(const char *table, const QString &uuid, Json ligne)
{
    // A list of pairs becomes a JSON object, and the ordered type keeps the keys in this order,
    // which matters once the dumped text is compared.
    return {{"table", table}, {"uuid", uuid.toStdString()}, {"ligne", std::move(ligne)}};
}

std::string BancDocuments::multi(std::vector<Json> entrees)
{
    Json instantane = Json::object();
    instantane["multi"] = std::move(entrees);
    return instantane.dump();
}

void BancDocuments::verifierRefus(const std::function<void()> &action, const char *code)
{
    const auto documentsAvant = documents();
    const auto lignesAvant = lignes();
    const auto rappelsAvant = rappels();
    const auto operationsAvant = operations().size();
    try {
        action();
        // ADD_FAILURE does not leave the function, so the tables are still compared after an
        // action that went through. An exception of an unrelated type is not caught here and fails
        // the test.
        ADD_FAILURE() << "accepte";
    } catch (const OrvantisException &refus) {
        EXPECT_EQ(refus.code(), QLatin1String(code)) << refus.message().toStdString();
    }
    EXPECT_EQ(documents(), documentsAvant);
    EXPECT_EQ(lignes(), lignesAvant);
    EXPECT_EQ(rappels(), rappelsAvant);
    EXPECT_EQ(operations().size(), operationsAvant);
}

QString BancDocuments::_prochainUuid()
{
    // The counter moves even when a queued uuid is handed out: after four queued ones, the next is
    // uuidNumero(5).
    ++uuids;
    if (uuidsPrevus.empty())
        return uuidNumero(uuids);
    QString uuid = uuidsPrevus.front();
    uuidsPrevus.pop_front();
    return uuid;
}
