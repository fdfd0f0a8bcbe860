/*
 * Shows one batch and rebuilds its view whenever the stored row changes. The constructor starts a
 * watch that alone writes _preparation, while charger() reads the rights, the currency and the
 * component lines. Once the page is loaded, each delivery of the watch rereads those lines and
 * rebuilds the body. The buttons call the suite service through executer() and leave _preparation
 * alone, so a new status reaches the screen by way of the stored row.
 */
#include "ui/resto/preparation_detail_page.h"

#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "data/resto/resto_preparations_etats.h"
#include "domain/quantite.h"
#include "gestion/droits.h"
#include "resto/resto_suite_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/disposition_flux.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/commun/dialogue_saisie.h"
#include "ui/resto/resto_de.h"
#include "ui/commun/avec_monnaie.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using E = RestoPreparationsEtats;

const QString titreParDefaut = QStringLiteral("Préparation");

QLabel *texteGras(const QString &nom, const QString &contenu)
{
    QLabel *texte = texteSimple(nom, Role::texte, contenu);
    texte->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return texte;
}

// The portions sold, asked when a batch closes.
class DialogueCloture : public DialogueSaisie
{
public:
    explicit DialogueCloture(QWidget *parent)
        : DialogueSaisie(QStringLiteral("dialogueCloture"), QStringLiteral("Clôturer : portions vendues"), parent,
                         {QStringLiteral("Clôturer"), QStringLiteral("cloturer")})
        , _vendues(new ChampTexte(QStringLiteral("Quantité vendue")))
    {
        _vendues->setObjectName(QStringLiteral("vendues"));
        // The hint only steers on-screen keyboards; it does not filter what is typed or pasted, so
        // vendues() still has to parse the text.
        _vendues->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
        ajouter(_vendues);
        _vendues->champ()->setFocus();
    }

    // None for a text that is no whole number: the service says what it wants.
    std::optional<qint64> vendues() const
    {
        bool lu = false;
        // lu ends up false for an empty text, for letters or decimals and for a number beyond 64
        // bits. " 12 " gives 12 and "12,5" gives none, while "0" is a real answer, distinct from
        // none.
        const qint64 valeur = _vendues->champ()->text().trimmed().toLongLong(&lu);
        return lu ? std::optional(valeur) : std::nullopt;
    }

private:
    ChampTexte *_vendues;
};

} // namespace

PreparationDetailPage::PreparationDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageFiche(titreParDefaut, parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("preparationDetail"));
    AppDatabase &db = *session.db();
    const auto &preparations = db.preparationsLocales();
    // The callback captures this, so the page owns the watch. _surveillance is the last member
    // declared and therefore the first destroyed, before the fields the callback writes.
    _surveillance = db.surveiller(preparations, {.condition = preparations.uuid().egal(_uuid)},
                                  [this](const std::vector<PreparationLocale> &lignes) {
                                      // An empty result, as after a deletion, clears the batch,
                                      // and construireCorps() then shows the not-found screen.
                                      _preparation = lignes.empty() ? std::nullopt : std::optional(lignes.front());
                                      // Before the first load the row is only stored: the rights
                                      // and the currency that the body needs are not read yet, and
                                      // charger() reads the lines itself.
                                      if (!estChargee())
                                          return;
                                      // The lines come before the rebuild because _corps() draws
                                      // from _lignes and _libelles; in the other order it would
                                      // show the former components.
                                      _lireLignes();
                                      reconstruire();
                                  });
}

// Defined here, where RequeteSurveillee is a complete type: the header only forward-declares it,
// and the unique_ptr needs its destructor.
PreparationDetailPage::~PreparationDetailPage() = default;

QCoro::Task<> PreparationDetailPage::charger()
{
    // The rights are read at load and not on each change of the row, so _actions() works from the
    // set taken here.
    _droits = suiteDe(_session).mesDroits();
    _monnaie = monnaieSession(_session);
    _lireLignes();
    // Nothing is awaited, but this statement is what makes the function a coroutine able to return
    // a Task.
    co_return;
}

void PreparationDetailPage::_lireLignes()
{
    // When the service has no detail for this batch, the component list becomes empty rather than
    // keeping the previous lines.
    const std::optional<DetailPreparation> detail = suiteDe(_session).detailPreparation(_uuid);
    _lignes = detail ? detail->details : std::vector<PreparationDetailLocal>();
    // Cleared first so that a product gone from the table loses its label too. One query then
    // fills the whole map, instead of one query for each component line.
    _libelles.clear();
    AppDatabase &db = *_session.db();
    for (const ProduitLocal &produit : db.selectionner(db.produitsLocaux()))
        _libelles.insert(produit.uuid(), produit.libelle());
}

QWidget *PreparationDetailPage::construireCorps()
{
    if (!_preparation) {
        // The title may still carry the designation of a batch that has since disappeared, so it
        // goes back to the default.
        definirTitre(titreParDefaut);
        return ecranVide(QStringLiteral("Préparation introuvable."));
    }
    definirTitre(_preparation->designation());
    return _corps(*_preparation);
}

QWidget *PreparationDetailPage::_corps(const PreparationLocale &preparation)
{
    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);

    auto *grille = new QGridLayout;
    int rang = 0;
    // Adds one row to the grid and moves rang on. The value takes nom as its object name and its
    // label takes the same with a suffix: "statut" and "statutLibelle".
    const auto ligne = [&](const QString &nom, const QString &libelle, const QString &valeur, bool enGras) {
        grille->addWidget(texteSimple(nom + QStringLiteral("Libelle"), Role::texte, libelle), rang, 0);
        QLabel *droite = enGras ? texteGras(nom, valeur) : texteSimple(nom, Role::texte, valeur);
        droite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grille->addWidget(droite, rang, 1);
        ++rang;
    };
    ligne(QStringLiteral("statut"), QStringLiteral("Statut"), preparation.statut(), true);
    ligne(QStringLiteral("portions"), QStringLiteral("Portions à préparer"),
          QString::number(preparation.quantiteAPreparer()), false);
    // The test is on presence, not on the amount: a cost of 0 is shown, and a batch without a cost
    // has no such row.
    if (const std::optional<qint64> cout = preparation.coutTotalMineur())
        ligne(QStringLiteral("cout"), QStringLiteral("Coût des composants (CMUP)"), _monnaie.formater(*cout), false);
    // Appears once a sold quantity is stored. With 12 sold and no unsold count the row reads "12 /
    // 0".
    if (const std::optional<qint64> vendues = preparation.quantiteVendue())
        ligne(QStringLiteral("vendues"), QStringLiteral("Vendues / non vendues"),
              QString::number(*vendues) + QStringLiteral(" / ")
                  + QString::number(preparation.quantiteNonVendue().value_or(0)),
              false);
    colonne->addLayout(grille);

    colonne->addWidget(separateur());
    for (const PreparationDetailLocal &detail : _lignes) {
        auto *rangee = new QWidget;
        rangee->setObjectName(QStringLiteral("composant"));
        auto *disposition = new QHBoxLayout(rangee);
        disposition->setContentsMargins(0, 0, 0, 0);
        // A product missing from the local table still gets its row, under a generic label.
        const QString libelle = _libelles.value(detail.produitUuid(), QStringLiteral("Produit"));
        disposition->addWidget(texteSimple(QStringLiteral("produit"), Role::texte, libelle), 1);
        // The quantity for one portion always shows; the total for the batch follows it only when
        // the line holds one.
        QString quantite = Quantite::formater(detail.quantiteUnitaireMilli()) + QStringLiteral(" / portion");
        if (const std::optional<qint64> totale = detail.quantiteTotaleMilli())
            quantite += QStringLiteral("  =  ") + Quantite::formater(*totale);
        disposition->addWidget(texteSimple(QStringLiteral("quantite"), Role::secondaire, quantite));
        colonne->addWidget(rangee);
    }
    colonne->addWidget(_actions(preparation));
    colonne->addStretch(1);
    return corps;
}

// Each button needs both a status and a right. A batch in progress can be validated or deleted, a
// validated one closed or cancelled, and a closed one only cancelled, under a right of its own.
// With any other status the row stays empty.
QWidget *PreparationDetailPage::_actions(const PreparationLocale &preparation)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("actions"));
    auto *flux = new DispositionFlux(rangee, 8);
    const auto bouton = [&](const QString &nom, const QString &libelle, Role role, auto action) {
        QPushButton *cible = boutonRole(nom, libelle, role);
        // With the page as context object, the connection ends when the page is destroyed, so the
        // captured this is not called afterwards.
        connect(cible, &QPushButton::clicked, this, action);
        flux->addWidget(cible);
    };
    const QString &statut = preparation.statut();
    if (statut == E::encours && _droits.contains(droits::resto_preparation_valider))
        bouton(QStringLiteral("valider"), QStringLiteral("Valider"), Role::primaire, [this] {
            const QString uuid = _uuid;
            executer(this, _session, [&] { suiteDe(_session).validerPreparation(uuid); },
                     QStringLiteral("Préparation validée"));
        });
    if (statut == E::encours && _droits.contains(droits::resto_preparation_create))
        bouton(QStringLiteral("supprimer"), QStringLiteral("Supprimer"), Role::contour, [this] { _supprimer(); });
    if (statut == E::validee && _droits.contains(droits::resto_preparation_cloturer))
        bouton(QStringLiteral("cloturer"), QStringLiteral("Clôturer"), Role::primaire, [this] { _cloturer(); });
    if ((statut == E::validee && _droits.contains(droits::resto_preparation_annuler))
        || (statut == E::cloturee && _droits.contains(droits::resto_preparation_annuler_cloturee)))
        bouton(QStringLiteral("annuler"), QStringLiteral("Annuler la préparation"), Role::contour,
               [this] { lancerAction(this, [this] { return _annuler(); }); });
    return rangee;
}

void PreparationDetailPage::_supprimer()
{
    const QString uuid = _uuid;
    // The page closes only when executer() reports success; after a refusal it stays open on the
    // batch.
    if (executer(this, _session, [&] { suiteDe(_session).supprimerPreparation(uuid); },
                 QStringLiteral("Préparation supprimée")))
        fermerPage(this);
}

void PreparationDetailPage::_cloturer()
{
    auto *dialogue = new DialogueCloture(this);
    // The uuid is copied into the callback, which runs later, when the dialogue is confirmed. Its
    // return value tells the dialogue whether the closing went through.
    dialogue->ouvrirPour(this, [this, dialogue, uuid = _uuid] {
        const std::optional<qint64> vendues = dialogue->vendues();
        return executer(this, _session, [&] { suiteDe(_session).cloturerPreparation(uuid, vendues); },
                        QStringLiteral("Préparation clôturée"));
    });
}

QCoro::Task<> PreparationDetailPage::_annuler()
{
    const QString uuid = _uuid;
    // This reference and the copied uuid live in the coroutine's frame, which survives the wait.
    // The action below captures them by reference, so it can run without going through the page's
    // members.
    SessionController &session = _session;
    // Named, not temporaries: g++ 12 destroys a temporary argument of a co_await twice.
    const QString titre = QStringLiteral("Annuler la préparation ?");
    const QString message = QStringLiteral("Les composants sont restitués au stock.");
    const QString succes = QStringLiteral("Préparation annulée");
    const QString bouton = QStringLiteral("Annuler la préparation");
    const std::function<void()> annulation = [&session, &uuid] { suiteDe(session).annulerPreparation(uuid); };
    co_await confirmerPuisExecuter(this, session, titre, message, annulation, succes, bouton);
}
