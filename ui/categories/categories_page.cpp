/*
 * Lists the company's categories from the local database and lets the user add, edit or delete
 * them according to two rights. A watch on the categories table fills _categories and
 * _nomsFamilles, then calls actualiser(), which redraws the rows through the function given to
 * listerLignes(). _form() and _supprimer() never touch those members: they go through the
 * management service inside executer(), and a change reaches the screen by way of the watch.
 */
#include "ui/categories/categories_page.h"

#include "gestion/droits.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/confirmer.h"
#include "ui/categories/formulaire_categorie.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "ui/gestion/gestion_de.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/commun/lignes_referentiels.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

const QString droitEdition = droits::prodducts_categorie_edit;
const QString droitSuppression = droits::products_categorie_delete;

// Code "C12" in the family "Boissons" gives "C12  -  Boissons". A category without a code yet says
// so, one without a family shows its code alone, and a family uuid absent from the names falls
// back to "Famille".
QString sousTitre(const CategorieLocale &categorie, const QHash<QString, QString> &nomsFamilles)
{
    QString texte = categorie.code().value_or(QStringLiteral("Code en attente"));
    if (const auto &famille = categorie.familleUuid())
        texte += QStringLiteral("  -  ") + nomsFamilles.value(*famille, QStringLiteral("Famille"));
    return texte;
}

// The badge right after the title, in the line's column of texts.
void marquerEnAttente(LigneCompte *ligne)
{
    QLabel *titre = ligne->titre();
    // Relies on LigneCompte keeping its column of texts as the second item of its layout. The cast
    // checks nothing, so a change of order there must be followed here.
    auto *textes = static_cast<QBoxLayout *>(ligne->layout()->itemAt(1)->layout());
    // Taken before the title is removed: afterwards indexOf() would give -1, and insertLayout()
    // would put the row at the bottom of the column instead of in the title's place.
    const int place = textes->indexOf(titre);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(6);
    textes->removeWidget(titre);
    rangee->addWidget(titre);
    rangee->addWidget(pastilleAttente(), 0, Qt::AlignVCenter);
    rangee->addStretch();
    textes->insertLayout(place, rangee);
}

} // namespace

CategoriesPage::CategoriesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("categories"), QStringLiteral("Catégories"),
                QStringLiteral("Aucune catégorie. Une catégorie range des produits dans une famille."), parent)
    , _session(session)
{
    // The rights are read once, when the page is built. They decide on the add button here and, in
    // _ligne(), on the delete button and the click that edits.
    if (ServicesSociete *services = session.services()) {
        const QSet<QString> droits = services->gestion.mesDroits();
        _peutModifier = droits.contains(droitEdition);
        _peutSupprimer = droits.contains(droitSuppression);
    }

    page()->placerSousTitre(new BandeauSynchro(session));
    if (_peutModifier) {
        BoutonFlottant *ajout = definirAjout(icones::Forme::ajout, QString(), [this] { _form(std::nullopt); });
        ajout->etendre(QStringLiteral("Catégorie"));
    }
    // Given before the watch is set up, because the watch's callback ends in actualiser(), which
    // needs a way to build the rows.
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const CategorieLocale &categorie : _categories)
            lignes.push_back(_ligne(categorie, enAttente.contains(categorie.uuid())));
        return lignes;
    });
    if (AppDatabase *db = session.db()) {
        const auto &table = db->categoriesLocales();
        // The callback keeps this and db as plain pointers, so the watch must not outlive either
        // of them. Family names are read again on each delivery and before the redraw, since
        // sousTitre() looks them up.
        garder(db->surveiller(table, {.ordre = {table.libelle().croissant()}},
                              [this, db](const std::vector<CategorieLocale> &categories) {
                                  _categories = categories;
                                  _nomsFamilles.clear();
                                  for (const FamilleLocale &famille : db->selectionner(db->famillesLocales()))
                                      _nomsFamilles.insert(famille.uuid(), famille.nom());
                                  actualiser();
                              }));
    }
    montrerSansCharger();
}

CategoriesPage::~CategoriesPage() = default;

QWidget *CategoriesPage::_ligne(const CategorieLocale &categorie, bool enAttente)
{
    // Any status other than the active one gives the grey icon.
    const bool active = categorie.statut() == texteDe(CategorieLocaleStatut::ac);
    auto *ligne = new LigneCompte(
        icones::dessin(icones::Forme::etiquette, 24, QColor(active ? couleurs::vert : couleurs::gris)),
        categorie.libelle(), sousTitre(categorie, _nomsFamilles));
    ligne->setObjectName(QStringLiteral("ligne"));
    if (enAttente)
        marquerEnAttente(ligne);
    if (_peutSupprimer) {
        auto *suppression =
            lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
        // The uuid is copied, because the row and the category it was drawn from may be replaced
        // before the click is handled.
        connect(suppression, &QToolButton::clicked, this, [this, uuid = categorie.uuid()] {
            lancerAction(this, [this, uuid] { return _supprimer(uuid); });
        });
        ligne->ajouterFin(suppression);
    }
    // The whole category is captured by value: each delivery of the watch replaces _categories,
    // and a reference into it would dangle. The form thus opens on the values the row was drawn
    // with.
    if (_peutModifier)
        connect(ligne, &LigneCompte::clicked, this, [this, categorie] { _form(categorie); });
    else
        ligne->setCursor(Qt::ArrowCursor);
    return ligne;
}

void CategoriesPage::_form(const std::optional<CategorieLocale> &categorie)
{
    // The form is offered active families only, by name; without an open database the list stays
    // empty.
    std::vector<FamilleLocale> actives;
    if (AppDatabase *db = _session.db()) {
        const auto &familles = db->famillesLocales();
        actives = db->selectionner(familles, {.condition = familles.statut().egal(texteDe(FamilleLocaleStatut::ac)),
                                              .ordre = {familles.nom().croissant()}});
    }
    // Chooses between the two service calls below: a uuid modifies that category, none creates
    // one. Only the modification passes a status.
    const std::optional<QString> uuid = categorie ? std::optional(categorie->uuid()) : std::nullopt;
    auto *formulaire = new FormulaireCategorie(categorie, actives, window());
    formulaire->ouvrirPour(this, [this, formulaire, uuid] {
        // The result goes back to the form, which asked for the saving. The inner lambda captures
        // by reference, which holds only as long as executer() runs it before returning.
        return executer(
            this, _session,
            [&] {
                GestionService &gestion = gestionDe(_session);
                if (uuid)
                    gestion.modifierCategorie(*uuid, formulaire->actif(), formulaire->description(),
                                              formulaire->famille(), formulaire->libelle());
                else
                    gestion.creerCategorie(formulaire->description(), formulaire->famille(), formulaire->libelle());
            },
            QStringLiteral("Catégorie enregistrée"));
    });
}

// The uuid is taken by value so that the coroutine owns it while the question is open, even if the
// row that started it is gone.
QCoro::Task<> CategoriesPage::_supprimer(QString uuid)
{
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer la catégorie ?"),
                                             QStringLiteral("Une catégorie qui contient des produits ne peut pas être "
                                                            "supprimée."));
    // The page may have gone while the user was deciding, so moi is tested before _session or any
    // other member is used.
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(
        this, _session, [&] { gestionDe(_session).supprimerCategorie(uuid); }, QStringLiteral("Catégorie supprimée"));
}
