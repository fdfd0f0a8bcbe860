/*
 * Lists the markdowns and records new ones. A new one goes through three steps: _nouvelle opens
 * the product picker, _saisir reads the chosen product and opens the dialog, and enregistrer
 * checks the quantity and calls the stock service. The list itself is not touched by that path: it
 * follows the local table, and is also rebuilt when a product changes, because the rows show names
 * from a cache.
 */
#include "ui/stocks/demarques_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "domain/quantite.h"
#include "gestion/gestion_exception.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "stocks/stocks_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/commun/dialogue_saisie.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/stocks_de.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>


namespace {

// Enforced by the line edit itself, so a longer text cannot be typed or pasted and enregistrer
// does not check the length.
constexpr int longueurMotif = 100;

// The product, its stored stock, the quantity and the reason as typed.
class DialogueDemarque : public DialogueSaisie
{
public:
    // The stock shown is the figure of the product as it was passed in and does not move while the
    // dialog is open.
    DialogueDemarque(const ProduitLocal &produit, QWidget *parent)
        : DialogueSaisie(QStringLiteral("dialogueDemarque"), produit.libelle(), parent)
        , _quantite(new ChampTexte(QStringLiteral("Quantité démarquée")))
        , _motif(new ChampTexte(QStringLiteral("Motif (casse, vol, périmé...)")))
    {
        ajouter(texteSimple(QStringLiteral("stock"), Role::petit,
                            QStringLiteral("Stock : ") + Quantite::formater(produit.stockMilli())));
        _quantite->setObjectName(QStringLiteral("quantite"));
        // Only a hint for on-screen keyboards: other characters can still arrive, so enregistrer
        // has to parse the text and handle a failure.
        _quantite->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        _motif->setObjectName(QStringLiteral("motif"));
        _motif->champ()->setMaxLength(longueurMotif);
        ajouter(_quantite);
        ajouter(_motif);
        _quantite->champ()->setFocus();
    }

    // Runs the markdown once the quantity reads; a refused quantity, by the
    // dialog or by the stock, keeps the dialog open with the field marked.
    bool enregistrer(QWidget *page, SessionController &session, const QString &produitUuid)
    {
        const auto quantite = Quantite::analyser(_quantite->texte());
        // Unreadable text, zero and negative amounts are all refused before the service is called.
        // The sign is added only for display, in _ligne.
        if (!quantite || *quantite <= 0) {
            refuser(_quantite, QStringLiteral("Quantité invalide."));
            return false;
        }
        const QString motif = _motif->texte();
        return executer(page, session, [&] {
            try {
                stocksDe(session).creerDemarque(produitUuid, *quantite, motif);
            } catch (const GestionException &refus) {
                // A lack of stock is the one refusal that concerns the quantity, so it marks that
                // field. It is thrown again like the other refusals so that executer sees the
                // failure and does not take the markdown as done.
                if (refus.code() == QLatin1String("stock_insuffisant"))
                    refuser(_quantite, refus.message());
                throw;
            }
        }, QStringLiteral("Démarque enregistrée."));
    }

private:
    ChampTexte *_quantite;
    ChampTexte *_motif;
};

} // namespace

DemarquesPage::DemarquesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("demarques"), QStringLiteral("Démarques"), QStringLiteral("Aucune démarque."),
                parent)
    , _session(session)
{
    BoutonFlottant *ajout = definirAjout(icones::Forme::ajout, QStringLiteral("Démarque"),
                                         [this] { _nouvelle(); });
    ajout->etendre(QStringLiteral("Démarque"));
    // Runs at each build of the list and makes new widgets from _demarques; the set holds the
    // uuids to be shown as waiting.
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const DemarqueLocale &demarque : _demarques)
            lignes.push_back(_ligne(demarque, enAttente.contains(demarque.uuid())));
        return lignes;
    });
    if (AppDatabase *db = session.db()) {
        suivre(*db, db->demarquesLocales(), {.ordre = {db->demarquesLocales().creeLe().decroissant()}}, _demarques);
        _noms.emplace(*db);
        // The product rows received are not used: the change is only the signal to reload the
        // names before building the rows again.
        garder(db->surveiller(db->produitsLocaux(), {}, [this](const std::vector<ProduitLocal> &) {
            _noms->charger();
            actualiser();
        }));
    }
    montrerSansCharger();
}

DemarquesPage::~DemarquesPage() = default;

QWidget *DemarquesPage::_ligne(const DemarqueLocale &demarque, bool enAttente)
{
    QStringList parties{demarque.numero().value_or(QStringLiteral("Nouvelle")),
                        demarque.motif().value_or(QStringLiteral("sans motif"))};
    const QString cree = demarque.creeLe().value_or(QString());
    // A missing or short creation text leaves the date out of the subtitle. From 2024-05-17T08:30
    // the first ten characters, 2024-05-17, are formatted.
    if (cree.size() >= 10)
        parties.append(FormatFr::dateIso(cree.left(10)));
    auto *ligne = new LigneCompte(QPixmap(), _noms->produit(demarque.produitUuid()), parties.join(QStringLiteral("  -  ")));
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->icone()->hide();
    // A waiting markdown shows the badge in place of its quantity, not beside it.
    if (enAttente) {
        ligne->ajouterFin(pastilleAttente());
    } else {
        QLabel *quantite = texteSimple(QStringLiteral("quantite"), Role::texte,
                                       QStringLiteral("- ") + Quantite::formater(demarque.quantiteMilli()));
        quantite->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(QColor(couleurs::rouge).name()));
        ligne->ajouterFin(quantite);
    }
    return ligne;
}

void DemarquesPage::_nouvelle()
{
    auto *choix = new ChoisirProduitPage(_session, QStringLiteral("Produit à démarquer"));
    // The picker only gives back a uuid. The test on this page keeps the dialog from opening over
    // another page if this one is no longer the one displayed when the choice arrives.
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        if (estAffichee(QPointer<QWidget>(this)))
            _saisir(uuid);
    });
    NavigationGlobale::empiler(choix);
}

void DemarquesPage::_saisir(const QString &produitUuid)
{
    // The picker gives only the uuid, so the row is read here for its label and current stock. If
    // the product is not found, nothing opens.
    const auto produit = _session.db()->produitsLocaux().trouver(produitUuid);
    if (!produit)
        return;
    auto *dialogue = new DialogueDemarque(*produit, window());
    // The result of enregistrer is handed back to the dialog, so it must be false whenever the
    // entry has to stay on screen. The uuid is copied because the callback runs after this method
    // has returned.
    dialogue->ouvrirPour(this, [this, dialogue, produitUuid] { return dialogue->enregistrer(this, _session, produitUuid); });
}
