/*
 * Shows one sale as a page that follows its row in the local database, with the two actions that
 * can change it. A watched query stores the latest row in _vente and asks for a reload; charger
 * then reads the property, names and rights around that row, and construireCorps builds either a
 * not-found screen or the full body. Both actions go through biensDe and leave _vente alone, so
 * what the page shows changes when the watch delivers the row again.
 */
#include "ui/biens/vente_bien_page.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/saisie_montant.h"
#include "ui/biens/vocabulaire_contrats.h"
#include "ui/commun/pastille.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The title and currency start as placeholders because the number is known once the row is read,
// and the currency when the body is built.
VenteBienPage::VenteBienPage(SessionController &session, QString uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _monnaie(Monnaie::parDefaut())
{
    setObjectName(QStringLiteral("venteBien"));
    page()->placerSousTitre(new BandeauSynchro(session));
    AppDatabase &db = *session.db();
    const auto &table = db.ventesBiensLocales();
    // The condition keeps the watch to this one uuid, so the callback receives one row or none.
    _surveillance = db.surveiller(table, {.condition = table.uuid().egal(_uuid)},
                                  [this](const std::vector<VenteBienLocale> &lignes) {
                                      // An empty result clears _vente, which is how a sale missing
                                      // from the table, or removed later, ends up on the not-found
                                      // screen.
                                      _vente = lignes.empty() ? std::nullopt : std::optional(lignes.front());
                                      // Until the page has loaded, the row is just stored and no
                                      // reload is asked.
                                      if (estChargee())
                                          recharger();
                                  });
}

// Defined here because the header only forward-declares RequeteSurveillee, and the unique_ptr
// needs the complete type to delete it.
VenteBienPage::~VenteBienPage() = default;

QCoro::Task<> VenteBienPage::charger()
{
    // The property is reached through the sale, so without a row there is nothing to look up;
    // _contexte then keeps its former content, which the not-found screen does not use.
    if (_vente)
        _contexte = contexteBien(_session, _vente->bienUuid());
    // Nothing is awaited, but the co_return is what makes this function a coroutine that can
    // return a Task.
    co_return;
}

QWidget *VenteBienPage::construireCorps()
{
    if (!_vente) {
        // A reload can come after a numbered title was shown, so the title is cleared and not left
        // as it was.
        definirTitre(QString());
        return ecranVide(QStringLiteral("Vente introuvable."));
    }
    // A sale without a number is titled with the plain word.
    definirTitre(_vente->numero().value_or(QStringLiteral("Vente")));
    // _corps formats with the _monnaie member, not with a parameter, so it should be called
    // through corpsEnMonnaie, which is handed that member.
    return corpsEnMonnaie(_session, _monnaie, [this] { return _corps(*_vente); });
}

// Builds the body from top to bottom: property and status, customer and date, amounts, notes, then
// the buttons that status, payments and rights permit.
QWidget *VenteBienPage::_corps(const VenteBienLocale &vente)
{
    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);

    auto *entete = new QHBoxLayout;
    // The property may be absent from the context, in which case a generic word stands for its
    // name.
    auto *nom = new QLabel(_contexte.bien ? _contexte.bien->nom() : QStringLiteral("Bien"));
    nom->setObjectName(QStringLiteral("nom"));
    nom->setWordWrap(true);
    nom->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: bold;"));
    entete->addWidget(nom, 1);
    entete->addWidget(new Pastille(vocabulaire_contrats::libelleVente(vente.statut()),
                                   vocabulaire_contrats::couleurVente(vente.statut())));
    colonne->addLayout(entete);
    // Adds one wrapped line to the column; the object name lets the label be found from outside.
    const auto texte = [colonne](const QString &nomTexte, const QString &contenu) {
        auto *label = new QLabel(contenu);
        label->setObjectName(nomTexte);
        label->setWordWrap(true);
        colonne->addWidget(label);
    };
    texte(QStringLiteral("acheteur"),
          QStringLiteral("Acheteur : ") + _contexte.clients.value(vente.clientUuid(), QStringLiteral("Client")));
    texte(QStringLiteral("date"), QStringLiteral("Date : ") + FormatFr::dateIso(vente.dateVente()));
    auto *separateur = new QFrame;
    separateur->setFrameShape(QFrame::HLine);
    colonne->addWidget(separateur);

    // Everything is in minor units: a price of 1000000 with 400000 paid leaves 600000.
    const qint64 reste = vocabulaire_contrats::reste(vente.prixVenteMineur(), vente.montantPayeMineur());
    colonne->addWidget(ligneValeur(QStringLiteral("prixVente"), QStringLiteral("Prix de vente"),
                                   _monnaie.formater(vente.prixVenteMineur())));
    colonne->addWidget(ligneValeur(QStringLiteral("dejaPaye"), QStringLiteral("Déjà payé"),
                                   _monnaie.formater(vente.montantPayeMineur())));
    colonne->addWidget(
        ligneValeur(QStringLiteral("reste"), QStringLiteral("Reste à payer"), _monnaie.formater(reste), true));
    // Null and empty notes are treated alike, so no blank line is added.
    if (vente.notes() && !vente.notes()->isEmpty())
        texte(QStringLiteral("notes"), *vente.notes());

    const QSet<QString> &droits = _contexte.droits;
    // Payment needs a sale in progress and either of the two rights; a settled or cancelled sale
    // gets no button even with both.
    if (vente.statut() == texteDe(VenteBienLocaleStatut::en_cours)
        && (droits.contains(droits::immobilier_paiements_manage) || droits.contains(droits::immobilier_biens_manage))) {
        auto *encaisser =
            new QPushButton(icones::icone(icones::Forme::paiements, QColor(couleurs::surCouleur)), QStringLiteral("Encaisser"));
        encaisser->setObjectName(QStringLiteral("encaisser"));
        encaisser->setCursor(Qt::PointingHandCursor);
        encaisser->setAutoDefault(false);
        donnerRole(encaisser, Role::primaire);
        // The sale is captured by copy, since the parameter refers to _vente, which the watch may
        // replace before the click.
        connect(encaisser, &QPushButton::clicked, this,
                [this, vente] { lancerAction(this, [this, vente] { return _encaisser(vente); }); });
        colonne->addWidget(encaisser);
    }
    // Cancelling needs a sale not yet cancelled, nothing paid and its own right: a single minor
    // unit already paid removes the button.
    if (vente.statut() != texteDe(VenteBienLocaleStatut::annulee) && vente.montantPayeMineur() == 0
        && droits.contains(droits::immobilier_ventes_annuler)) {
        const QColor rouge = QColor::fromRgba(vocabulaire_contrats::rouge);
        auto *annuler = new QPushButton(icones::icone(icones::Forme::annulee, rouge), QStringLiteral("Annuler la vente"));
        annuler->setObjectName(QStringLiteral("annulerVente"));
        annuler->setCursor(Qt::PointingHandCursor);
        annuler->setAutoDefault(false);
        donnerRole(annuler, Role::contour);
        annuler->setStyleSheet(QStringLiteral("color: %1;").arg(rouge.name()));
        const QString uuid = vente.uuid();
        connect(annuler, &QPushButton::clicked, this,
                [this, uuid] { lancerAction(this, [this, uuid] { return _annuler(uuid); }); });
        colonne->addWidget(annuler);
    }
    colonne->addStretch(1);
    return corps;
}

// Takes the sale by value so the coroutine owns its copy while the dialog is open, even if the
// page is rebuilt meanwhile.
QCoro::Task<> VenteBienPage::_encaisser(VenteBienLocale vente)
{
    const QPointer<QWidget> moi(this);
    // The remainder is worked out from the copied sale and handed to the dialog along with the
    // currency.
    const std::optional<qint64> montant =
        co_await saisirMontant(this, _monnaie, QStringLiteral("Encaisser un paiement"),
                               vocabulaire_contrats::reste(vente.prixVenteMineur(), vente.montantPayeMineur()));
    // The page may have been closed or left during the wait, so the guarded pointer is tested
    // before this is used again.
    if (!montant || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { biensDe(_session).payerVente(vente.uuid(), *montant); },
             QStringLiteral("Paiement enregistré."));
}

// The uuid is a by-value parameter held in the coroutine frame, which is why the action can
// capture it by reference: the frame outlives the awaited confirmation.
QCoro::Task<> VenteBienPage::_annuler(QString uuid)
{
    co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Annuler cette vente ?"),
        QStringLiteral("Le bien redeviendra disponible."),
        [this, &uuid] { biensDe(_session).annulerVente(uuid); },
        QStringLiteral("Vente annulée."),
        QStringLiteral("Annuler la vente"));
}
