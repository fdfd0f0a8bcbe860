/*
 * Shows the expense categories as a list that follows the local table, and runs their creation,
 * renaming and deletion. The constructor gives the base page a row builder and has suivre fill
 * _types, which _ligne turns into clickable rows. _saisir serves both creation and renaming
 * through one dialogue, while _supprimer asks for confirmation first. Writes go through the
 * service obtained from depensesDe; none of these methods changes _types itself.
 */
#include "ui/tresorerie/categories_depense_page.h"

#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/commun/dialogue_saisie.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/commun/compteur_longueur.h"
#include "tresorerie/depenses_service.h"
#include "ui/tresorerie/reglements_de.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Shared by the field's limit and the counter under it, so that both state the same maximum.
constexpr int libelleMax = 150;

// One label to type, the category's own when renaming.
class DialogueCategorie : public DialogueSaisie
{
public:
    DialogueCategorie(const std::optional<TypeDepenseLocal> &type, QWidget *parent)
        : DialogueSaisie(QStringLiteral("dialogueCategorie"),
                         type ? QStringLiteral("Renommer la catégorie") : QStringLiteral("Nouvelle catégorie"), parent)
        , _libelle(new ChampTexte(QStringLiteral("Libellé")))
    {
        _libelle->setObjectName(QStringLiteral("libelle"));
        // Set before the text: the limit also applies to text placed by code, so a stored label of
        // more than 150 characters shows its first 150 only.
        _libelle->champ()->setMaxLength(libelleMax);
        if (type)
            _libelle->champ()->setText(type->libelle());
        ajouter(_libelle);
        ajouter(compteurLongueur(_libelle->champ(), libelleMax));
        _libelle->champ()->setFocus();
    }

    QString libelle() const { return _libelle->champ()->text(); }

private:
    ChampTexte *_libelle;
};

} // namespace

CategoriesDepensePage::CategoriesDepensePage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("categoriesDepense"), QStringLiteral("Catégories de dépenses"),
                QStringLiteral("Aucune catégorie.\nCliquez sur + pour en créer (Loyer, Électricité...)."), parent)
    , _session(session)
{
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouvelle catégorie"), [this] { _saisir(); });
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const TypeDepenseLocal &type : _types)
            lignes.push_back(_ligne(type, enAttente.contains(type.uuid())));
        return lignes;
    });
    // Without a database nothing is followed: _types stays empty and the builder above returns no
    // rows.
    if (AppDatabase *db = session.db()) {
        const auto &types = db->typesDepenseLocaux();
        suivre(*db, types, {.ordre = {types.libelle().croissant()}}, _types);
    }
    montrerSansCharger();
}

QWidget *CategoriesDepensePage::_ligne(const TypeDepenseLocal &type, bool enAttente)
{
    LigneCompte *ligne = lignes_referentiels::ligne(icones::dessin(icones::Forme::etiquette, 24, QColor(couleurs::marine)),
                                                    type.libelle(), QString(), true, enAttente);
    ligne->setObjectName(QStringLiteral("categorie"));
    ligne->setProperty("uuid", type.uuid());
    QToolButton *supprimer = lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer,
                                                         QStringLiteral("Supprimer"));
    // Copied because type refers to an element of _types, which the followed table can refill
    // while the row still exists.
    const QString uuid = type.uuid();
    connect(supprimer, &QToolButton::clicked, this,
            [this, uuid] { lancerAction(this, [this, uuid] { return _supprimer(uuid); }); });
    ligne->ajouterFin(supprimer);
    connect(ligne, &LigneCompte::clicked, this, [this, type] { _saisir(type); });
    return ligne;
}

void CategoriesDepensePage::_saisir(const std::optional<TypeDepenseLocal> &type)
{
    auto *dialogue = new DialogueCategorie(type, this);
    // Its presence alone picks the write on confirmation: with a uuid the category is modified,
    // without one a new category is created.
    const std::optional<QString> uuid = type ? std::optional(type->uuid()) : std::nullopt;
    dialogue->ouvrirPour(this, [this, dialogue, uuid] {
        // Read when the callback runs, not when the dialogue opens, so it is the text as finally
        // typed.
        const QString libelle = dialogue->libelle();
        SessionController &session = _session;
        return executer(this, session, [&] {
            if (uuid)
                depensesDe(session).modifierType(*uuid, libelle);
            else
                depensesDe(session).creerType(libelle);
        });
    });
}

QCoro::Task<> CategoriesDepensePage::_supprimer(QString uuid)
{
    // uuid is taken by value, so it lives in the coroutine frame and the lambda's reference to it
    // stays valid while the confirmation is awaited.
    SessionController &session = _session;
    co_await confirmerPuisExecuter(
        this, session, QStringLiteral("Supprimer cette catégorie ?"),
        QStringLiteral("Les dépenses déjà saisies sont conservées."),
        [&session, &uuid] { depensesDe(session).supprimerType(uuid); }, QStringLiteral("Catégorie supprimée."));
}
