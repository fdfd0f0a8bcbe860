/*
 * Collects the fields and lines of a new quote or invoice and passes them to the documents service
 * in one call. The currency and customers read by _charger must be in place before
 * construireCorps, which fills the customer list from them and formats amounts. The line vector is
 * the state the rest turns on: dialogs change it, then _reconstruireLignes redraws the rows,
 * totals and save button from it. Steps that wait on a dialog or on the save check that the page
 * is still displayed before touching its members. A successful save closes the form and pushes the
 * page built by pageDetail.
 */
#include "ui/commerciaux/document_form_page.h"

#include "ui/commun/modale.h"
#include "domain/calcul_monnaie.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/fermer_page.h"
#include "ui/commerciaux/documents_de.h"
#include "ui/commerciaux/dialogue_ligne.h"
#include "ui/commerciaux/document_detail_page.h"
#include "commerciaux/documents_service.h"
#include "ui/commun/executer.h"
#include "socle/widgets/icones.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "domain/quantite.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/separateur.h"
#include "session/session_controller.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/commun/dialogue_calendrier.h"
#include "socle/widgets/texte_simple.h"
#include "commerciaux/totaux_document.h"
#include "socle/theme/orvantis_theme.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Replaceable default: any function returning a page may be assigned, or an empty one, which
// _enregistrer tests for before calling.
std::function<QWidget *(SessionController &, const QString &)> DocumentFormPage::pageDetail =
    [](SessionController &session, const QString &uuid) -> QWidget * { return new DocumentDetailPage(session, uuid); };

namespace {

// Both spans are in seconds, for QDateTime::addSecs: 30 x 86400 = 2592000, and 730 x 86400 =
// 63072000, so the two years are 365 days each and count no leap day.
constexpr qint64 trenteJours = 2592000;
constexpr qint64 deuxAns = 63072000;

// Gives for example "Échéance : 09/04/2025", or "Échéance : aucune" when no date is set.
QString texteEcheance(const std::optional<QDate> &echeance)
{
    return QStringLiteral("Échéance : ")
           + (echeance ? echeance->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("aucune"));
}

// The system date picker: the day chosen, or none when it is left.
QCoro::Task<std::optional<QDate>> choisirJour(QWidget *page, QDate initial, QDate premier, QDate dernier)
{
    // The dialog and its calendar come back together: the first is waited on, the second is read
    // only after acceptance. Any other ending yields no day, which the caller takes as "keep the
    // present date".
    const DialogueCalendrier choix =
        dialogueCalendrier(page, QStringLiteral("choixEcheance"), initial, premier, dernier);
    if (co_await modale(choix.dialogue) != FinModale::acceptee)
        co_return std::nullopt;
    co_return choix.calendrier->selectedDate();
}

} // namespace

// The base class is initialised before _type, so the title is chosen from the parameter while it
// still holds its value; testing it after the move would be too late. The optional uuid is unnamed
// because it plays no part here. A type other than the invoice one gets the quote title.
DocumentFormPage::DocumentFormPage(SessionController &session, QString type, std::optional<QString>)
    : PageChargee(type == texteDe(DocumentLocalType::facture) ? QStringLiteral("Nouvelle facture")
                                                   : QStringLiteral("Nouveau devis"))
    , _session(session)
    , _type(std::move(type))
{
    setObjectName(QStringLiteral("documentForm"));
    // _facture reads _type, so this belongs in the body, once the members are set. An invoice
    // starts with a due date 30 days ahead, for example 10 March at noon gives 9 April; a quote
    // keeps _echeance empty and is saved that way.
    if (_facture())
        _echeance = QDateTime::currentDateTime().addSecs(trenteJours).date();
}

// The loading is synchronous: the coroutine never suspends and exists only to fit the signature of
// the base class.
QCoro::Task<> DocumentFormPage::charger()
{
    _charger();
    co_return;
}

// Creates the widgets from top to bottom and keeps pointers to those updated later. The section
// for the due date exists for invoices only, so _texteEcheance stays null on a quote;
// _changerEcheance, its other user, is reached only from the button in that section.
QWidget *DocumentFormPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("formulaire"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);

    colonne->addWidget(_construireClient());
    if (_facture())
        colonne->addWidget(_construireEcheance());
    colonne->addWidget(separateur());

    auto *entete = new QHBoxLayout;
    auto *titreLignes = texteSimple(QStringLiteral("titreLignes"), Role::titre, QStringLiteral("Lignes"));
    entete->addWidget(titreLignes, 1);
    auto *produit = new QPushButton(QStringLiteral("Produit"));
    produit->setObjectName(QStringLiteral("produit"));
    donnerRole(produit, Role::contour);
    connect(produit, &QPushButton::clicked, this, &DocumentFormPage::_choisirProduit);
    auto *libre = new QPushButton(QStringLiteral("Ligne libre"));
    libre->setObjectName(QStringLiteral("ligneLibre"));
    donnerRole(libre, Role::contour);
    connect(libre, &QPushButton::clicked, this, [this] {
        // Quantities are in thousandths, so 1000 is one unit. The missing index tells _editer to
        // append the line instead of replacing one.
        lancerAction(this, [this] { return _editer(LigneSaisie{.quantiteMilli = 1000}, std::nullopt); });
    });
    entete->addWidget(produit);
    entete->addWidget(libre);
    colonne->addLayout(entete);

    auto *zone = new QWidget;
    zone->setObjectName(QStringLiteral("lignes"));
    _zoneLignes = new QVBoxLayout(zone);
    _zoneLignes->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(zone);
    colonne->addWidget(separateur());

    // The label pointer is taken by reference, so each call creates a row and also sets the member
    // (_totalHt, _totalTva or _totalTtc) that _reconstruireLignes writes to later. The labels
    // start without text.
    const auto total = [colonne](const char *nom, const QString &libelle, QLabel *&valeur, bool fort) {
        auto *rangee = new QHBoxLayout;
        auto *titre = texteSimple(QStringLiteral("libelle_") + QString::fromUtf8(nom), Role::texte, libelle);
        valeur = texteSimple(QString::fromUtf8(nom), Role::texte);
        valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (fort) {
            for (QLabel *texte : {titre, valeur})
                texte->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
        }
        rangee->addWidget(titre, 1);
        rangee->addWidget(valeur);
        colonne->addLayout(rangee);
    };
    total("totalHt", QStringLiteral("Total HT"), _totalHt, false);
    total("totalTva", QStringLiteral("TVA"), _totalTva, false);
    total("totalTtc", QStringLiteral("Total TTC"), _totalTtc, true);

    colonne->addWidget(texteSimple(QStringLiteral("libelleNote"), Role::petit,
                                   QStringLiteral("Note / conditions (facultatif)")));
    _note = new QPlainTextEdit;
    _note->setObjectName(QStringLiteral("note"));
    // Two text lines at the current font's spacing, plus 16 pixels for the frame and margins.
    _note->setFixedHeight(_note->fontMetrics().lineSpacing() * 2 + 16);
    colonne->addWidget(_note);

    _bouton = new QPushButton(icones::icone(icones::Forme::valider, QColor(couleurs::surCouleur)),
                              _facture() ? QStringLiteral("Émettre la facture") : QStringLiteral("Enregistrer le devis"));
    _bouton->setObjectName(QStringLiteral("enregistrer"));
    donnerRole(_bouton, Role::primaire);
    connect(_bouton, &QPushButton::clicked, this, &DocumentFormPage::_enregistrer);
    colonne->addWidget(_bouton);

    // Must come last: it writes to the line area, the three total labels and, through _majBouton,
    // the save button, which are null until created above.
    _reconstruireLignes();
    return corps;
}

void DocumentFormPage::_charger()
{
    // Without an open database the form keeps the default currency from its declaration and an
    // empty customer list, leaving only the free customer entry.
    AppDatabase *db = _session.db();
    if (!db)
        return;
    _monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    const auto &clients = db->clientsLocaux();
    // Keeps only customers with the "ac" status, sorted by name. The order of this vector is also
    // the order of the combo box entries, and _choisirClient relies on the two matching.
    _clients = db->selectionner(clients, {.condition = clients.statut().egal(texteDe(ClientLocalStatut::ac)),
                                          .ordre = {clients.nom().croissant()}});
}

QWidget *DocumentFormPage::_construireClient()
{
    auto *bloc = new QWidget;
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(texteSimple(QStringLiteral("libelleClient"), Role::petit,
                                       QStringLiteral("Client enregistré (facultatif)")));
    _listeClients = new QComboBox;
    _listeClients->setObjectName(QStringLiteral("client"));
    // Entry 0 stands for no registered customer, which shifts the others by one: the customer at
    // position i of _clients is entry i + 1.
    _listeClients->addItem(QStringLiteral("Autre / prospect"));
    for (const ClientLocal &client : _clients)
        _listeClients->addItem(client.nom(), client.uuid());
    // The activated signal comes from a user's choice, not from changes made by code, and also
    // fires when the current entry is picked again, which refills the fields.
    connect(_listeClients, &QComboBox::activated, this, &DocumentFormPage::_choisirClient);
    disposition->addWidget(_listeClients);

    const auto champ = [](const char *nom, const QString &label) {
        auto *c = new ChampTexte(label);
        c->setObjectName(QString::fromUtf8(nom));
        return c;
    };
    _nom = champ("nom", QStringLiteral("Nom du client"));
    _telephone = champ("telephone", QStringLiteral("Téléphone"));
    // Input hints steer on-screen keyboards; they do not validate the text, which is saved as
    // typed.
    _telephone->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _email = champ("email", QStringLiteral("E-mail"));
    _email->champ()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _adresse = champ("adresse", QStringLiteral("Adresse"));
    disposition->addWidget(_nom);
    auto *contact = new QHBoxLayout;
    contact->addWidget(_telephone, 1);
    contact->addWidget(_email, 1);
    disposition->addLayout(contact);
    disposition->addWidget(_adresse);
    return bloc;
}

QWidget *DocumentFormPage::_construireEcheance()
{
    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::horloge, 20, QColor(couleurs::marine)));
    disposition->addWidget(icone);
    _texteEcheance = texteSimple(QStringLiteral("echeance"), Role::texte, texteEcheance(_echeance));
    disposition->addWidget(_texteEcheance, 1);
    auto *changer = new QPushButton(QStringLiteral("Changer"));
    changer->setObjectName(QStringLiteral("changerEcheance"));
    donnerRole(changer, Role::texte);
    connect(changer, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _changerEcheance(); }); });
    disposition->addWidget(changer);
    return rangee;
}

// Links the document to a registered customer and copies the details into the editable fields.
// Entry 0 drops the link but leaves the typed text alone. Editing a field afterwards does not drop
// the link, so a document can carry a customer's uuid with details adjusted for it.
void DocumentFormPage::_choisirClient(int index)
{
    if (index <= 0) {
        _clientUuid.reset();
        return;
    }
    // Undoes the shift of the first entry: choosing entry 3 reads _clients[2].
    const ClientLocal &client = _clients.at(std::size_t(index - 1));
    _clientUuid = client.uuid();
    _nom->champ()->setText(client.nom());
    // A missing detail writes an empty text, so nothing from the previously chosen customer stays
    // behind.
    _telephone->champ()->setText(client.telephone().value_or(QString()));
    _email->champ()->setText(client.email().value_or(QString()));
    _adresse->champ()->setText(client.adresse().value_or(QString()));
}

QCoro::Task<> DocumentFormPage::_changerEcheance()
{
    // Taken before the wait, because the page may be destroyed while the dialog is open and this
    // could no longer be tested.
    const QPointer<QWidget> moi(this);
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QDate aujourdhui = maintenant.date();
    // The picker opens on the present due date, or today if there is none, and accepts days from
    // yesterday to 730 days ahead. The clock is read once, so the bounds agree even around
    // midnight.
    const auto jour = co_await choisirJour(this, _echeance.value_or(aujourdhui), aujourdhui.addDays(-1),
                                           maintenant.addSecs(deuxAns).date());
    if (!jour || !estAffichee(moi))
        co_return;
    _echeance = *jour;
    _texteEcheance->setText(texteEcheance(_echeance));
}

void DocumentFormPage::_choisirProduit()
{
    auto *choix = new ChoisirProduitPage(_session, QStringLiteral("Choisir un produit"));
    // With the form as context object, the connection ends when the form is destroyed. The check
    // covers a form that still exists but is no longer displayed.
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        if (estAffichee(QPointer<QWidget>(this)))
            ajouterProduit(uuid);
    });
    NavigationGlobale::empiler(choix);
}

// Prepares one unit at the product's selling price and hands it to the dialog; the line joins the
// document only if that dialog is confirmed. Nothing happens when no database is open or the
// product is not found.
void DocumentFormPage::ajouterProduit(const QString &produitUuid)
{
    AppDatabase *db = _session.db();
    if (!db)
        return;
    const auto produit = db->produitsLocaux().trouver(produitUuid);
    if (!produit)
        return;
    // The product's own VAT code is left out: the rate is typed on the line.
    LigneSaisie ligne{.produitUuid = produitUuid,
                      .libelle = produit->libelle(),
                      .quantiteMilli = 1000,
                      .prixUnitaireMineur = produit->prixVenteMineur()};
    // The line is captured by copy, since the local variable ends with this method while the
    // dialog may still be open.
    lancerAction(this, [this, ligne] { return _editer(ligne, std::nullopt); });
}

// Serves both adding and editing: the dialog's answer replaces the line at index, or is appended
// when there is no index. Both parameters are taken by value so that the coroutine owns them
// across the wait, even when called with an element of _lignes. Cancelling changes nothing.
QCoro::Task<> DocumentFormPage::_editer(LigneSaisie ligne, std::optional<std::size_t> index)
{
    const QPointer<QWidget> moi(this);
    const bool remplace = index && *index < _lignes.size();
    std::vector<LigneSaisie> autres = _lignes;
    // The dialog receives the other lines without the one being edited, so it is not counted
    // beside its new version: editing index 1 of A, B, C passes A and C.
    if (remplace)
        autres.erase(autres.begin() + std::ptrdiff_t(*index));
    const auto saisie = co_await DialogueLigne::demander(this, ligne, !index.has_value(), _monnaie, std::move(autres));
    if (!saisie || !estAffichee(moi))
        co_return;
    if (remplace)
        _lignes[*index] = *saisie;
    else
        _lignes.push_back(*saisie);
    _reconstruireLignes();
}

// Builds one row whose two buttons remember the line's position, not the line itself. The position
// holds only until _lignes changes, which is why each change is followed by a full rebuild.
QWidget *DocumentFormPage::_ligne(std::size_t index)
{
    const LigneSaisie &ligne = _lignes[index];
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("ligne"));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 4, 0, 4);

    auto *ouvrir = new QPushButton;
    ouvrir->setObjectName(QStringLiteral("ouvrirLigne"));
    ouvrir->setCursor(Qt::PointingHandCursor);
    donnerRole(ouvrir, Role::texte);
    auto *textes = new QVBoxLayout(ouvrir);
    textes->setContentsMargins(0, 0, 0, 0);
    textes->addWidget(texteSimple(QStringLiteral("titre"), Role::texte, ligne.libelle));
    QString detail = Quantite::formater(ligne.quantiteMilli) + QStringLiteral(" x ") +
                     _monnaie.formater(ligne.prixUnitaireMineur);
    // The rate is in hundredths of a percent: 1800 / 100 shows "TVA 18 %". A zero rate is left
    // out, and a failed rounding shows 0.
    if (ligne.tvaCentiemes != 0)
        detail += QStringLiteral("  -  TVA ") +
                  QString::number(CalculMonnaie::essayerArrondi(double(ligne.tvaCentiemes) / 100).value_or(0)) +
                  QStringLiteral(" %");
    textes->addWidget(texteSimple(QStringLiteral("sousTitre"), Role::petit, detail));
    // A push button computes its size from its own text and icon, here none, and ignores the
    // layout inside it; without this minimum the two labels would be cut off.
    ouvrir->setMinimumHeight(textes->sizeHint().height());
    connect(ouvrir, &QPushButton::clicked, this, [this, index] {
        lancerAction(this, [this, index] { return _editer(_lignes.at(index), index); });
    });
    disposition->addWidget(ouvrir, 1);

    auto *total = texteSimple(QStringLiteral("totalLigne"), Role::texte,
                              _monnaie.formater(TotauxDocument::totalLigne(ligne)));
    total->setStyleSheet(QStringLiteral("font-weight: 600;"));
    disposition->addWidget(total);

    // The desktop's stand-in for swiping the line away.
    auto *retirer = new QToolButton;
    retirer->setObjectName(QStringLiteral("retirerLigne"));
    retirer->setAutoRaise(true);
    retirer->setToolTip(QStringLiteral("Supprimer"));
    retirer->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)));
    connect(retirer, &QToolButton::clicked, this, [this, index] {
        if (index < _lignes.size())
            _lignes.erase(_lignes.begin() + std::ptrdiff_t(index));
        _reconstruireLignes();
    });
    disposition->addWidget(retirer);
    return rangee;
}

// Redraws everything from _lignes rather than patching it, which renews the positions held by the
// rows and keeps the totals in step. Call it after any change to _lignes.
void DocumentFormPage::_reconstruireLignes()
{
    // takeAt hands over the layout item, which must be deleted here, but not its widget. The
    // widget goes through retirer because the rebuild may be running inside the click of a button
    // in that very row, which a direct delete would destroy in mid-signal.
    while (QLayoutItem *element = _zoneLignes->takeAt(0)) {
        if (QWidget *ancien = element->widget())
            retirer(ancien);
        delete element;
    }
    if (_lignes.empty()) {
        auto *vide = texteSimple(QStringLiteral("aucuneLigne"), Role::petit,
                                 QStringLiteral("Ajoutez un produit du catalogue ou une ligne libre (service, main "
                                                "d'oeuvre...)."));
        vide->setWordWrap(true);
        _zoneLignes->addWidget(vide);
    }
    for (std::size_t i = 0; i < _lignes.size(); ++i)
        _zoneLignes->addWidget(_ligne(i));
    const TotauxDocument totaux = TotauxDocument::calculer(_lignes);
    _totalHt->setText(_monnaie.formater(totaux.totalHtMineur()));
    _totalTva->setText(_monnaie.formater(totaux.totalTvaMineur));
    _totalTtc->setText(_monnaie.formater(totaux.totalTtcMineur));
    _majBouton();
}

// Saving needs at least one line and no save in progress; call this whenever either condition
// changes.
void DocumentFormPage::_majBouton()
{
    _bouton->setEnabled(!_lignes.empty() && !_enregistrement);
}

// Saves once, then gives way to the detail page. On failure the button is enabled again and the
// fields and lines stay as typed, ready for another attempt.
void DocumentFormPage::_enregistrer()
{
    if (_lignes.empty() || _enregistrement)
        return;
    // Set before executer runs, so that a further click during the save returns at the test above.
    _enregistrement = true;
    _majBouton();
    const QPointer<QWidget> moi(this);
    QString uuid;
    const bool fait = executer(
        this, _session,
        [&] {
            // Writes the new uuid into the local variable by reference, for use after executer
            // returns. The due date is empty for a quote.
            uuid = documentsDe(_session).creer(_type, _clientUuid, _nom->texte(), _telephone->texte(), _email->texte(),
                                               _adresse->texte(), _note->toPlainText(), _echeance, _lignes);
        },
        _facture() ? QStringLiteral("Facture enregistrée.") : QStringLiteral("Devis enregistré."));
    if (!estAffichee(moi))
        return;
    _enregistrement = false;
    _majBouton();
    if (!fait)
        return;
    // Built while the form still exists, since it needs _session; after fermerPage only the local
    // pointer is used.
    QWidget *detail = pageDetail ? pageDetail(_session, uuid) : nullptr;
    fermerPage(this);
    if (detail)
        NavigationGlobale::empiler(detail);
}
