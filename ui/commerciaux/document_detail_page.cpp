/*
 * Shows one quote or invoice and offers the actions its state and the user's rights allow. The
 * page watches its row by uuid: each delivery reaches _afficher, which discards the old widgets
 * and builds the whole page again, so the actions here do not refresh the screen themselves.
 * Buttons carry their own copy of the uuid or row, because they run after the building call has
 * returned. Cancelling and sharing check that the page is still displayed once the user has
 * answered, and a payment reminder passes through the rappelDemande signal to _ouvrirRappel.
 */
#include "ui/commerciaux/document_detail_page.h"

#include "gestion/droits.h"
#include "socle/widgets/action_page.h"
#include "ui/commerciaux/affichage_document.h"
#include "data/app_database.h"
#include "ui/commun/partage_fichiers.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/confirmer.h"
#include "ui/commerciaux/construire_document.h"
#include "ui/commerciaux/dialogue_paiement.h"
#include "ui/commun/disposition_flux.h"
#include "ui/commerciaux/documents_de.h"
#include "commerciaux/documents_service.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commerciaux/feuille_rappel.h"
#include "documents/fichier_prive.h"
#include "ui/commun/executer.h"
#include "ui/commerciaux/historique_rappels.h"
#include "ui/commerciaux/menu_document_commercial.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/pastille.h"
#include "socle/widgets/page_titree.h"
#include "domain/quantite.h"
#include "data/requete_surveillee.h"
#include "socle/widgets/separateur.h"
#include "session/session_controller.h"
#include "ui/synchro/bandeau_synchro.h"
#include "socle/theme/orvantis_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace {

QLabel *texte(const QString &nom, const QString &contenu, const QString &style = {})
{
    auto *label = new QLabel(contenu);
    label->setObjectName(nom);
    // Plain text keeps a name or note that contains markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// A totals row: its label at the left, its amount at the right.
QWidget *ligneTotal(const QString &libelle, const QString &montant, bool gras)
{
    auto *ligne = new QWidget;
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 2, 0, 2);
    const QString style = gras ? QStringLiteral("font-weight: bold;") : QString();
    disposition->addWidget(texte(QStringLiteral("libelle"), libelle, style));
    disposition->addStretch();
    // The amount takes its row's label as object name, such as "Total TTC", so changing a label
    // also changes the name the amount is found by.
    disposition->addWidget(texte(libelle, montant, style));
    return ligne;
}

// The remainder in major units as a person types it: 7500, 12.5.
QString montantSaisi(qint64 mineur, const Monnaie &monnaie)
{
    // The sign is set aside so that division and remainder stay positive, then put back at the
    // end: -50 with two decimals gives "-0.5".
    const qint64 absolu = mineur < 0 ? -mineur : mineur;
    QString resultat = QString::number(absolu / monnaie.facteur());
    if (monnaie.decimales() > 0) {
        // Padded to the currency's decimals before the zeros are trimmed: with two decimals, 1205
        // gives "12.05", 1250 gives "12.5" and 1200 loses the point altogether.
        QString fraction =
            QStringLiteral("%1").arg(absolu % monnaie.facteur(), monnaie.decimales(), 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (!fraction.isEmpty())
            resultat += QLatin1Char('.') + fraction;
    }
    return mineur < 0 ? QLatin1Char('-') + resultat : resultat;
}

QPushButton *bouton(const QString &nom, const QString &libelle, bool plein, QColor couleur = QColor(couleurs::marine))
{
    auto *resultat = new QPushButton(libelle);
    resultat->setObjectName(nom);
    resultat->setCursor(Qt::PointingHandCursor);
    resultat->setStyleSheet(plein ? QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                                   " border-radius: 6px; padding: 8px 16px; font-weight: 600; }")
                                        .arg(couleur.name(), texteCss(couleurs::surCouleur))
                                  : QStringLiteral("QPushButton { background: transparent; color: %1;"
                                                   " border: 1px solid %1; border-radius: 6px; padding: 8px 16px; }")
                                        .arg(couleur.name()));
    return resultat;
}

// Falls back on the default currency when no company is open, so _monnaie can be initialised
// either way.
Monnaie monnaieDe(SessionController &session)
{
    AppDatabase *db = session.db();
    return db ? monnaieDeBase(*db, db->societesLocales(), db->devisesLocales()) : Monnaie::parDefaut();
}

} // namespace

DocumentDetailPage::DocumentDetailPage(SessionController &session, const QString &uuid, QWidget *parent)
    : DocumentDetailPage(session, uuid, std::make_shared<PartageFichiersBureau>(), parent)
{
}

DocumentDetailPage::DocumentDetailPage(SessionController &session, const QString &uuid,
                                       std::shared_ptr<PartageFichiers> partage, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _uuid(uuid)
    , _monnaie(monnaieDe(session))
    , _partage(std::move(partage))
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("documentDetail"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    connect(this, &DocumentDetailPage::rappelDemande, this, &DocumentDetailPage::_ouvrirRappel);
    // Puts the "not found" page in place first, so the layout is not left empty while the observer
    // has not delivered a row.
    _afficher(std::nullopt);
    // The callback uses this, so the subscription is held in a member and must not outlive the
    // page.
    _surveillance = documentsDe(session).observerUn(
        uuid, [this](const std::optional<DocumentLocal> &document) { _afficher(document); });
}

DocumentDetailPage::~DocumentDetailPage() = default;

// Days past the due date, or past the document's own date when it has none: 10 ten days after, -3
// three days before, 0 when the date does not parse. The sign is kept for the caller to interpret.
qint64 DocumentDetailPage::_retard(const DocumentLocal &document, const QDate &aujourdhui)
{
    const QDate jour = QDate::fromString(document.dateEcheance().value_or(document.dateDocument()), Qt::ISODate);
    return jour.isValid() ? jour.daysTo(aujourdhui) : 0;
}

void DocumentDetailPage::_afficher(const std::optional<DocumentLocal> &document)
{
    _document = document;
    PageTitree *page = nullptr;
    if (!document) {
        page = new PageTitree(QString());
        page->contenu()->addWidget(ecranVide(QStringLiteral("Document introuvable.")));
    } else {
        const bool facture = affichage_document::estFacture(*document);
        page = new PageTitree(
            document->numero().value_or(facture ? QStringLiteral("Facture") : QStringLiteral("Devis")));
        // The menu's callback runs later, when document may no longer refer to this row, so it
        // holds a copy.
        const DocumentLocal ligne = *document;
        page->ajouterAction(new MenuDocumentCommercial([this, ligne] { return construireDocument(_session, ligne); }));
        page->placerSousTitre(new BandeauSynchro(_session));
        page->contenu()->addWidget(_corps(*document));
    }
    if (_page) {
        // A button of the old page may be the one whose action led here.
        _page->hide();
        // Leaving the parent also takes the old page out of the layout, so the new one added below
        // does not share the space with it.
        _page->setParent(nullptr);
        _page->deleteLater();
    }
    _page = page;
    _disposition->addWidget(_page);
}

QWidget *DocumentDetailPage::_corps(const DocumentLocal &document)
{
    const bool facture = affichage_document::estFacture(document);
    const QString gris = QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name());
    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(16, 16, 16, 16);

    auto *entete = new QHBoxLayout;
    entete->addWidget(texte(QStringLiteral("client"), document.clientNom().value_or(QStringLiteral("Sans client")),
                            QStringLiteral("font-size: 20px; font-weight: bold;")));
    entete->addWidget(new Pastille(document.statut()));
    entete->addStretch();
    colonne->addLayout(entete);

    QString dates = affichage_document::date(document.dateDocument());
    if (document.dateEcheance())
        dates += QStringLiteral("  -  échéance ") + affichage_document::date(*document.dateEcheance());
    colonne->addWidget(texte(QStringLiteral("dates"), dates, gris));
    const QString telephone = document.clientTelephone().value_or(QString());
    const QString email = document.clientEmail().value_or(QString());
    const QString commentaire = document.commentaire().value_or(QString());
    if (!telephone.isEmpty())
        colonne->addWidget(texte(QStringLiteral("telephone"), telephone));
    if (!email.isEmpty())
        colonne->addWidget(texte(QStringLiteral("email"), email));
    if (!commentaire.isEmpty())
        colonne->addWidget(texte(QStringLiteral("commentaire"), commentaire, QStringLiteral("font-style: italic;")));

    colonne->addWidget(separateur());
    // The lines are fetched apart from the watched row, anew at each rebuild.
    for (const DocumentLigneLocale &ligne : documentsDe(_session).lignes(document.uuid())) {
        QString sousTitre = Quantite::formater(ligne.quantiteMilli()) + QStringLiteral(" x ")
                            + _monnaie.formater(ligne.prixUnitaireMineur());
        if (ligne.tvaCentiemes() != 0)
            sousTitre += QStringLiteral("  -  TVA ")
                         + QString::number(std::lround(static_cast<double>(ligne.tvaCentiemes()) / 100.0))
                         + QStringLiteral(" %");
        auto *rangee = new LigneCompte(QPixmap(), ligne.libelle(), sousTitre);
        rangee->setObjectName(QStringLiteral("ligneDocument"));
        rangee->icone()->hide();
        rangee->ajouterFin(texte(QStringLiteral("totalLigne"), _monnaie.formater(ligne.totalLigneMineur()),
                                 QStringLiteral("font-weight: 600;")));
        colonne->addWidget(rangee);
    }

    colonne->addWidget(separateur());
    colonne->addWidget(ligneTotal(QStringLiteral("Total HT"), _monnaie.formater(document.montantHtMineur()), false));
    colonne->addWidget(ligneTotal(QStringLiteral("TVA"), _monnaie.formater(document.valeurTvaMineur()), false));
    colonne->addWidget(ligneTotal(QStringLiteral("Total TTC"), _monnaie.formater(document.montantTtcMineur()), true));
    if (facture) {
        colonne->addWidget(
            ligneTotal(QStringLiteral("Déjà payé"), _monnaie.formater(document.montantPayeMineur()), false));
        colonne->addWidget(ligneTotal(QStringLiteral("Reste à payer"),
                                      _monnaie.formater(affichage_document::reste(document)), true));
    }

    colonne->addWidget(_boutons(document, documentsDe(_session).mesDroits()));
    if (document.sourceUuid())
        colonne->addWidget(texte(QStringLiteral("source"),
                                 QStringLiteral("Issue du devis ") + document.sourceUuid()->left(6).toUpper(),
                                 gris + QStringLiteral(" font-size: 12px;")));
    colonne->addWidget(new HistoriqueRappels(_session, document.uuid()));
    colonne->addStretch();
    return corps;
}

// Leaves out the actions that do not apply rather than disabling them. Sharing is offered for
// every document; the others depend on its type and statut and, apart from the reminder, on a
// right.
QWidget *DocumentDetailPage::_boutons(const DocumentLocal &document, const QSet<QString> &droits)
{
    const bool facture = affichage_document::estFacture(document);
    const QString &statut = document.statut();
    auto *boutons = new QWidget;
    boutons->setObjectName(QStringLiteral("actions"));
    auto *rangee = new DispositionFlux(boutons);
    rangee->setContentsMargins(0, 12, 0, 12);

    auto *partage = bouton(QStringLiteral("partagerFichiers"), QStringLiteral("Partager avec des fichiers"), false);
    // Captured by value: document is a reference that need not outlive the building of the
    // buttons.
    connect(partage, &QPushButton::clicked, this, [this, document] { _partagerAvecFichiers(document); });
    rangee->addWidget(partage);

    const QString uuid = document.uuid();
    // Only a quote in the valide state can become an invoice, and the right tested is
    // devis_create.
    if (!facture && statut == texteDe(DocumentLocalStatut::valide) && droits.contains(droits::devis_create)) {
        auto *transformer = bouton(QStringLiteral("facturer"), QStringLiteral("Transformer en facture"), true);
        connect(transformer, &QPushButton::clicked, this, [this, uuid] { _transformer(uuid); });
        rangee->addWidget(transformer);
    }
    // Payment and reminder share this test: an invoice in the emise state. Collecting also needs
    // devis_edit, the reminder no right.
    const bool aPayer = facture && statut == texteDe(DocumentLocalStatut::emise);
    if (aPayer && droits.contains(droits::devis_edit)) {
        auto *encaisser = bouton(QStringLiteral("encaisser"), QStringLiteral("Encaisser"), true);
        connect(encaisser, &QPushButton::clicked, this, [this, document] { _encaisser(document); });
        rangee->addWidget(encaisser);
    }
    if (aPayer) {
        auto *rappel = bouton(QStringLiteral("rappel"), QStringLiteral("Rappel de paiement"), false);
        connect(rappel, &QPushButton::clicked, this, [this, document] { _rappeler(document); });
        rangee->addWidget(rappel);
    }
    // A document in valide or emise can be cancelled, but an invoice only while nothing has been
    // paid: a single minor unit received removes the button.
    if ((statut == texteDe(DocumentLocalStatut::valide) || statut == texteDe(DocumentLocalStatut::emise))
        && droits.contains(droits::devis_delete) && (!facture || document.montantPayeMineur() == 0)) {
        auto *annuler = bouton(QStringLiteral("annuler"), QStringLiteral("Annuler"), false, QColor::fromRgba(couleurs::rouge));
        connect(annuler, &QPushButton::clicked, this,
                [this, uuid] { lancerAction(this, [this, uuid] { return _annuler(uuid); }); });
        rangee->addWidget(annuler);
    }
    return boutons;
}

void DocumentDetailPage::_transformer(const QString &devisUuid)
{
    QString factureUuid;
    // factureUuid is filled inside the action and is only meaningful when executer returns true; a
    // failure leaves the quote on screen.
    const bool fait = executer(
        this, _session, [&] { factureUuid = documentsDe(_session).facturer(devisUuid); },
        QStringLiteral("Facture créée."));
    if (!fait)
        return;
    // The invoice takes the quote's place: back leads to the list.
    auto *facture = new DocumentDetailPage(_session, factureUuid);
    // The invoice page above is built while this page still exists, because _session is read
    // through it; after the pop only local variables are used. The pop is skipped when another
    // page is on top, so that one is not closed by mistake.
    if (Navigateur *navigateur = NavigationGlobale::navigateur; navigateur && navigateur->sommet() == this)
        navigateur->retour();
    NavigationGlobale::empiler(facture);
}

// documentUuid is taken by value so that it lives in the coroutine while the question is open.
QCoro::Task<> DocumentDetailPage::_annuler(QString documentUuid)
{
    const QPointer<QWidget> soi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Annuler ce document ?"),
                                             QStringLiteral("Il restera visible avec le statut annulé."),
                                             QStringLiteral("Annuler le document"));
    // The page may have been closed or left during the question; soi becomes null if it was
    // destroyed, so it is tested before this is used again.
    if (!confirme || !estAffichee(soi))
        co_return;
    executer(
        this, _session, [&] { documentsDe(_session).annuler(documentUuid); }, QStringLiteral("Document annulé."));
}

void DocumentDetailPage::_encaisser(const DocumentLocal &facture)
{
    const qint64 reste = affichage_document::reste(facture);
    // The remainder goes in twice: formatted for the label, and as montantSaisi writes it for the
    // field, so it can be edited and parsed again.
    auto *dialogue = new DialoguePaiement(_monnaie.formater(reste), montantSaisi(reste, _monnaie), this);
    // The callback keeps only the uuid, as the facture reference may be gone when the user
    // confirms. It returns true only when the amount was read and the payment went through.
    dialogue->ouvrirPour(this, [this, dialogue, uuid = facture.uuid()] {
        const std::optional<qint64> montant = dialogue->montantLu(QStringLiteral("montant"), _monnaie);
        if (!montant)
            return false;
        return executer(
            this, _session, [&] { documentsDe(_session).payer(uuid, *montant); },
            QStringLiteral("Paiement enregistré."));
    });
}

void DocumentDetailPage::_rappeler(const DocumentLocal &facture)
{
    // The reminder works from this snapshot: the remainder and the days late are computed now, at
    // the click, and do not follow later changes.
    Impaye impaye{
        .clientUuid = facture.clientUuid(),
        .client = facture.clientNom().value_or(QStringLiteral("Client")),
        .telephone = facture.clientTelephone(),
        .libelle = QStringLiteral("la facture ") + facture.numero().value_or(QString()),
        .resteMineur = affichage_document::reste(facture),
        .echeance = facture.dateEcheance(),
        .documentUuid = facture.uuid(),
        .joursRetard = _retard(facture, QDate::currentDate()),
    };
    emit rappelDemande(impaye);
}

void DocumentDetailPage::_ouvrirRappel(const Impaye &impaye)
{
    // The PDF comes from the row on display, so nothing opens once the document is gone.
    if (!_document)
        return;
    // The session is captured by reference instead of this, so building the PDF does not depend on
    // the page still existing; the session must outlive the callback.
    SessionController &session = _session;
    const DocumentLocal facture = *_document;
    // Built once the reminder is confirmed, from the row the user saw.
    const FactureEnPdf enPdf = [&session, facture] {
        const DocumentSimple imprime = construireDocument(session, facture);
        return PieceFacture{.pdf = imprime.enPdf(), .nomFichier = imprime.nomFichier()};
    };
    lancerAction(this, [this, impaye, enPdf] { return rappeler(this, _session, impaye, _monnaie, _partage, enPdf); });
}

void DocumentDetailPage::_partagerAvecFichiers(const DocumentLocal &document)
{
    const QPointer<QWidget> soi(this);
    const QStringList choisis = _partage->choisir(this);
    // Choosing files hands control to the user, so the page is checked afterwards; an empty choice
    // stops here, before a PDF is written.
    if (choisis.isEmpty() || !estAffichee(soi))
        return;
    // Building, writing and sharing run as one action, so an exception from any of them, such as
    // no open company, ends in the same message.
    const std::exception_ptr echec = echecDe([&] {
        const DocumentSimple imprime = construireDocument(_session, document);
        QStringList fichiers{ecrireFichierPrive(imprime.nomFichier(), imprime.enPdf())};
        fichiers.append(choisis);
        _partage->partager(this, fichiers, imprime.enTexte());
    });
    if (echec)
        signalerEchec(this, echec, QStringLiteral("Partage impossible : "));
}
