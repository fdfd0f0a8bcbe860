/*
 * Writes the rows of an undo snapshot back into their tables. A static map links each restorable
 * table's SQL name to a rule, whose preparer checks an entry and returns a closure holding the
 * writes. restaurer runs these closures one entry at a time and remembers which rows are done,
 * while restaurerEntree handles a single entry and lets its failure through. The general rule
 * deletes by key and then inserts, with a replaceable insertion function for tables that need
 * more; sales have a rule that only updates. Reading is kept apart from writing so that a
 * malformed entry fails before it has changed anything.
 */
#include "data/restauration_annulation.h"
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/cles_naturelles.h"
#include "data/compta/compta_configuration.h"
#include "data/donnees_exception.h"
#include "data/instantane_annulation.h"
#include "data/rh/rh_presences.h"
#include "data/ventes/ventes_ligne_unique.h"

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// The value must already be known to be a string: on another kind nlohmann throws its own
// exception, which restaurer's catch of OrvantisException would not stop.
QString texte(const Json &valeur)
{
    return QString::fromStdString(valeur.get<std::string>());
}

// One table of the restore: reads the entry's row, then deletes the row of
// the key and writes the row back.
class RegleRestauration
{
public:
    virtual ~RegleRestauration() = default;
    // Nothing is written before the returned step runs.
    virtual std::function<void()> preparer(AppDatabase &base, const QString &cle, const Json &ligne) const = 0;
};

// The rule keeps a member pointer rather than a table, so the one static map serves whichever
// database preparer is handed.
template<class T>
using Accesseur = const T &(AppDatabaseGeneree::*)() const;

// How a row goes back once the row of its key is gone.
template<class T>
using Remise = void (*)(AppDatabase &, const T &, const typename T::Ligne &);

template<class T>
void insererSimple(AppDatabase &base, const T &table, const typename T::Ligne &ligne)
{
    base.inserer(table, ligne);
}

// The natural-key and one-row tables keep their writers' rule: the row
// written back replaces the one holding its natural key.
void remettrePresence(AppDatabase &base, const PresencesLocalesTable &table, const PresenceLocale &ligne)
{
    RhPresences(base, table).appliquerServeur(ligne);
}

void remettreComptaConfig(AppDatabase &base, const ComptaConfigsLocalesTable &table, const ComptaConfigLocale &ligne)
{
    ComptaConfiguration(base, table).appliquerServeur(ligne);
}

template<class T>
void remettreLigneUnique(AppDatabase &base, const T &table, const typename T::Ligne &ligne)
{
    remplacerLigneUnique(base, table, ligne);
}

// A sale's outflow comes back unconfirmed only while the sale's operation
// still waits: an answer that came while the outflow was gone would have
// confirmed it, and the server's stock counts it then.
void remettreSortieStock(AppDatabase &base, const MouvementsStockLocauxTable &table, const MouvementStockLocal &ligne)
{
    // Asks whether the operation that wrote this movement is still among the pending ones; one row
    // is enough to know.
    const auto &outbox = base.outboxOps();
    const bool enAttente
        = !base.selectionner(outbox, {.condition = outbox.opUuid().egal(ligne.opUuid())
                                                   && operationsEnAttente(outbox),
                                      .limite = 1})
               .empty();
    // A movement saved as unconfirmed returns unconfirmed if its operation is pending and
    // confirmed if it is not. One saved as confirmed stays so in both cases.
    base.inserer(table, MouvementsStockLocauxCompanion::insert(
                            ligne.uuid(), ligne.produitUuid(), ligne.quantiteMilli(), ligne.venteUuid(), ligne.opUuid(),
                            {.confirme = ligne.confirme() || !enAttente, .prepare = ligne.prepare()}));
}

// The general rule: deletes the row of the key, then hands the saved row to the table's insertion
// function. It holds two pointers and no state of a restore, so one instance can be used again and
// again.
template<class T>
class RestaurationParCle final : public RegleRestauration
{
public:
    RestaurationParCle(Accesseur<T> accesseur, Remise<T> remise)
        : _accesseur(accesseur)
        , _remise(remise)
    {
    }

    std::function<void()> preparer(AppDatabase &base, const QString &cle, const Json &ligne) const override
    {
        const T &table = (base.*_accesseur)();
        // Stays empty when the entry's row is null. The step then only deletes, which is how a row
        // that did not exist before the change disappears again.
        std::optional<typename T::Ligne> lue;
        if (!ligne.is_null()) {
            // A row under another key would replace a row the change never touched.
            const auto champCle = table.descriptionTable().cle().champ.toStdString();
            const auto cleLigne = ligne.find(champCle);
            // The order of the tests matters: the iterator is dereferenced only once the member is
            // found, and texte needs a string.
            if (cleLigne == ligne.end() || !cleLigne->is_string() || texte(*cleLigne) != cle)
                throw InstantaneAnnulation::invalide(QStringLiteral("la ligne ne porte pas la clé « %1 »").arg(cle));
            // Parsed here rather than in the step, so a row that does not decode is refused before
            // the current one is deleted.
            lue = T::Ligne::fromJson(ligne);
        }
        // The key, the parsed row and the insertion function are held by value, so the step needs
        // neither the JSON entry nor the rule. The database and its table are held by reference
        // and must outlive it.
        return [&base, &table, cle, lue = std::move(lue), remise = _remise] {
            // Compares the first primary key column only, as text, so a table registered with this
            // rule must be keyed by a single text column. The deletion comes first because the
            // saved row carries the same key.
            base.supprimer(table, ColonneDe<QString>(table.primaryKey().front()).egal(cle));
            if (lue)
                remise(base, table, *lue);
        };
    }

private:
    Accesseur<T> _accesseur;
    Remise<T> _remise;
};

// A sale is never deleted nor inserted back: only its state returns.
class RestaurationVente final : public RegleRestauration
{
public:
    std::function<void()> preparer(AppDatabase &base, const QString &cle, const Json &ligne) const override
    {
        // The empty step still counts as a restore: restaurer marks the sale as done, and a later
        // entry for it is passed over.
        if (ligne.is_null())
            return [] {};
        const auto statut = _texteOuNul(ligne, "statut");
        // A snapshot with no "statut", or a null one, puts the sale back to valide.
        auto valeurs = VentesLocalesCompanion{.statut = statut.value_or(texteDe(VenteLocaleStatut::valide)),
                                              .motifAnnulation = _texteOuNul(ligne, "motifAnnulation")};
        // An update by key: if the sale is no longer there, no row matches and none is created.
        return [&base, cle, valeurs = std::move(valeurs)] {
            base.mettreAJour(base.ventesLocales(), valeurs, base.ventesLocales().uuid().egal(cle));
        };
    }

private:
    static std::optional<QString> _texteOuNul(const Json &ligne, const char *membre)
    {
        // An absent member and a JSON null both give no value. Any other kind than text is
        // refused, which happens while the entry is prepared and so before the update.
        const auto trouve = ligne.find(membre);
        if (trouve == ligne.end() || trouve->is_null())
            return std::nullopt;
        if (!trouve->is_string())
            throw DonneesException::json(QStringLiteral("« %1 » n'est pas un texte").arg(QString::fromUtf8(membre)));
        return texte(*trouve);
    }
};

using Regles = QHash<QString, std::shared_ptr<const RegleRestauration>>;

template<class T>
void ajouter(Regles &regles, Accesseur<T> accesseur, Remise<T> remise = &insererSimple<T>)
{
    // The key is the table's SQL name, the same text a snapshot carries in "table". A table whose
    // rows must replace others by something besides their key needs its own remise here.
    regles.insert(T::declaration().nomSql, std::make_shared<RestaurationParCle<T>>(accesseur, remise));
}

const Regles &regles()
{
    // Built once, on the first call, and only read afterwards. A table left out of this list is
    // skipped silently by a restore, not reported as a failure.
    static const Regles liste = [] {
        using B = AppDatabaseGeneree;
        Regles r;
        ajouter(r, &B::famillesLocales);
        ajouter(r, &B::produitsLocaux);
        ajouter(r, &B::categoriesLocales);
        ajouter(r, &B::clientsLocaux);
        ajouter(r, &B::groupesLocaux);
        ajouter(r, &B::utilisateursLocaux);
        ajouter(r, &B::magasinsLocaux);
        ajouter(r, &B::parametresLocaux);
        ajouter(r, &B::societesLocales);
        ajouter(r, &B::tvasLocales);
        ajouter(r, &B::moyensPaiementLocaux);
        ajouter(r, &B::devisesLocales);

        // Inserted directly because ajouter would register the rule that deletes and inserts.
        r.insert(VentesLocalesTable::declaration().nomSql, std::make_shared<RestaurationVente>());
        ajouter(r, &B::documentsLocaux);
        ajouter(r, &B::documentLignesLocales);
        ajouter(r, &B::rappelsClientsLocaux);
        ajouter(r, &B::promotionsLocales);
        ajouter(r, &B::promotionProduitsLocaux);
        ajouter(r, &B::promotionConditionsLocales);
        ajouter(r, &B::parametresFideliteLocaux, &remettreLigneUnique<ParametresFideliteLocauxTable>);
        ajouter(r, &B::paliersFideliteLocaux);
        ajouter(r, &B::fneParametresLocaux, &remettreLigneUnique<FneParametresLocauxTable>);
        ajouter(r, &B::fneCertificationsLocales);

        ajouter(r, &B::fournisseursLocaux);
        ajouter(r, &B::commandesLocales);
        ajouter(r, &B::commandeDetailsLocaux);
        ajouter(r, &B::bonsLivraisonLocaux);
        ajouter(r, &B::achatsLocaux);
        ajouter(r, &B::inventairesLocaux);
        ajouter(r, &B::inventaireDetailsLocaux);
        ajouter(r, &B::demarquesLocales);
        ajouter(r, &B::motifsAnnulationLocaux);
        ajouter(r, &B::avoirsRestoLocaux);
        ajouter(r, &B::reservationsLocales);
        ajouter(r, &B::reservationPaiementsLocaux);
        ajouter(r, &B::preparationsLocales);
        ajouter(r, &B::preparationDetailsLocaux);
        ajouter(r, &B::tablesRestoLocales);
        ajouter(r, &B::commandesRestoLocales);
        ajouter(r, &B::commandeRestoLignesLocales);
        ajouter(r, &B::compositionsLocales);
        ajouter(r, &B::mouvementsStockLocaux, &remettreSortieStock);

        ajouter(r, &B::typesDepenseLocaux);
        ajouter(r, &B::depensesLocales);
        ajouter(r, &B::creancesClientsLocales);
        ajouter(r, &B::paiementsClientsLocaux);
        ajouter(r, &B::paiementsFournisseursLocaux);
        ajouter(r, &B::comptaConfigsLocales, &remettreComptaConfig);
        ajouter(r, &B::employesLocaux);
        ajouter(r, &B::remunerationsLocales);
        ajouter(r, &B::congesLocaux);
        ajouter(r, &B::presencesLocales, &remettrePresence);
        ajouter(r, &B::cotisationsLocales);
        ajouter(r, &B::baremesItsLocaux);
        ajouter(r, &B::ajustementsPaieLocaux);
        ajouter(r, &B::bulletinsLocaux);
        ajouter(r, &B::bulletinLignesLocales);

        ajouter(r, &B::biensLocaux);
        ajouter(r, &B::proprietairesLocaux);
        ajouter(r, &B::reversementsLocaux);
        ajouter(r, &B::locationsBiensLocales);
        ajouter(r, &B::echeancesLoyerLocales);
        ajouter(r, &B::ventesBiensLocales);
        ajouter(r, &B::reservationsBiensLocales);
        ajouter(r, &B::chauffeursLocaux);
        ajouter(r, &B::interventionsBiensLocales);
        ajouter(r, &B::projetsLocaux);
        ajouter(r, &B::projetMouvementsLocaux);
        ajouter(r, &B::tachesLocales);
        ajouter(r, &B::tacheCommentairesLocaux);
        return r;
    }();
    return liste;
}

// The "table" member as the journal shows it: null when absent.
QString tableJournal(const Json &entree)
{
    // Also called for entries that are not objects, on which find returns end() and the result is
    // "null". A "table" of another kind is shown as its JSON, so 5 gives "5".
    const auto table = entree.find("table");
    if (table == entree.end())
        return QStringLiteral("null");
    return table->is_string() ? texte(*table) : QString::fromStdString(table->dump());
}

} // namespace

RestaurationAnnulation::RestaurationAnnulation(AppDatabase &base)
    : _base(base)
{
}

int RestaurationAnnulation::restaurer(const QString &texteInstantane)
{
    // Kept outside the try: an unreadable text ends the whole call, whereas an unreadable entry
    // only adds to the count.
    const auto entrees = InstantaneAnnulation::entrees(texteInstantane);
    QSet<QString> restaurees;
    int echecs = 0;
    for (const auto &entree : entrees) {
        try {
            auto etape = _preparer(entree);
            // An unknown table and a row already restored are both passed over without counting as
            // failures. Two entries for the same table and uuid share a mark, so only the first is
            // written once it has succeeded.
            if (!etape || etape->lignes.intersects(restaurees))
                continue;
            _base.transaction(etape->ecrire);
            // Marked only after the transaction has gone through. If an entry fails, its row stays
            // open to a later entry that names it.
            restaurees += etape->lignes;
        } catch (const OrvantisException &erreur) {
            ++echecs;
            _base.journaliser(QStringLiteral("Instantané d'annulation illisible (") + tableJournal(entree)
                                  + QStringLiteral(") : ") + erreur.message(),
                              QStringLiteral("erreur"));
        }
    }
    return echecs;
}

void RestaurationAnnulation::restaurerEntree(const nlohmann::ordered_json &entree)
{
    // An entry for a table without a rule does nothing and raises nothing, so the caller cannot
    // tell it from a restored one.
    if (auto etape = _preparer(entree))
        _base.transaction(etape->ecrire);
}

std::optional<RestaurationAnnulation::Etape> RestaurationAnnulation::_preparer(const nlohmann::ordered_json &entree)
{
    if (!entree.is_object())
        throw InstantaneAnnulation::invalide(QStringLiteral("l'entrée n'est pas un objet"));
    const auto table = entree.find("table");
    if (table == entree.end() || !table->is_string())
        throw InstantaneAnnulation::invalide(QStringLiteral("« table » est absent ou n'est pas un texte"));
    const auto cle = entree.find("uuid");
    if (cle == entree.end() || !cle->is_string())
        throw InstantaneAnnulation::invalide(QStringLiteral("« uuid » est absent ou n'est pas un texte"));
    // Gives the reference below something lasting to bind to when "ligne" is absent. Such an entry
    // is treated like an explicit null.
    static const Json nul;
    const auto trouvee = entree.find("ligne");
    const Json &ligne = trouvee == entree.end() ? nul : *trouvee;
    if (!ligne.is_null() && !ligne.is_object())
        throw InstantaneAnnulation::invalide(QStringLiteral("« ligne » n'est ni null ni un objet"));

    const QString nomTable = texte(*table);
    const auto regle = regles().find(nomTable);
    if (regle == regles().end())
        return std::nullopt;
    // The separator keeps the table name from running into the key. Natural keys use a different
    // one, so a uuid and a natural key with the same text do not produce the same mark.
    Etape etape{(*regle)->preparer(_base, texte(*cle), ligne), {nomTable + QChar(0x1f) + texte(*cle)}};
    if (auto naturelle = ClesNaturelles::deLigne(nomTable, ligne))
        etape.lignes.insert(nomTable + QChar(0x1e) + *naturelle);
    return etape;
}
