/*
 * Lists the documents of one type under a search field and opens a document's page when its row is
 * clicked. The constructor gives the base class a function that builds the rows and an observation
 * tied to _documents. _lignes filters that vector with the text of the field, and _ligne turns
 * each match into a widget. A search therefore works on the documents already held in memory, not
 * on a new query.
 */
#include "ui/commerciaux/liste_documents.h"

#include "ui/commerciaux/affichage_document.h"
#include "data/app_database.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commerciaux/document_detail_page.h"
#include "ui/commerciaux/documents_de.h"
#include "commerciaux/documents_service.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/pastille.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Falls back to the default currency when no database is open. The list calls this once, at
// construction, and formats its amounts with that result from then on.
Monnaie monnaieDe(SessionController &session)
{
    AppDatabase *db = session.db();
    return db ? monnaieDeBase(*db, db->societesLocales(), db->devisesLocales()) : Monnaie::parDefaut();
}

// requete must already be trimmed and in lower case, since only the document's side is lowered
// here. With "dup", a customer named "Dupont" matches; an empty request matches every document,
// even one with neither number nor customer.
bool correspond(const DocumentLocal &document, const QString &requete)
{
    return requete.isEmpty() || document.numero().value_or(QString()).toLower().contains(requete)
           || document.clientNom().value_or(QString()).toLower().contains(requete);
}

} // namespace

// The type also forms the object name, such as "liste-devis". A type other than the quote's gets
// the invoice wording for the empty list.
ListeDocuments::ListeDocuments(SessionController &session, const QString &type, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("liste-") + type,
                  type == texteDe(DocumentLocalType::devis)
                      ? QStringLiteral("Aucun devis. Créez-en un avec le bouton +.")
                      : QStringLiteral("Aucune facture. Créez-en une ou transformez un devis."),
                  parent)
    , _monnaie(monnaieDe(session))
    , _recherche(new QLineEdit)
{
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Numéro ou client"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    ajouterAuDessus(_recherche);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { actualiser(); });
    listerSansAttente([this] { return _lignes(); });
    garder(documentsDe(session).observer(type, tenir(_documents)));
}

ListeDocuments::~ListeDocuments() = default;

std::vector<QWidget *> ListeDocuments::_lignes()
{
    // Normalised once for the whole pass, as correspond expects: " DUP " becomes "dup".
    const QString requete = _recherche->text().trimmed().toLower();
    std::vector<QWidget *> lignes;
    for (const DocumentLocal &document : _documents) {
        if (correspond(document, requete))
            lignes.push_back(_ligne(document));
    }
    return lignes;
}

LigneCompte *ListeDocuments::_ligne(const DocumentLocal &document)
{
    const QColor couleur = Pastille::_couleurStatut(document.statut());
    const bool facture = affichage_document::estFacture(document);
    const QString titre = document.numero().value_or(QString()) + QStringLiteral("  -  ")
                          + document.clientNom().value_or(QStringLiteral("Sans client"));
    QString sousTitre = affichage_document::date(document.dateDocument());
    // The amount left to pay is shown only for an invoice whose status is emise; quotes and
    // invoices in another status show their date alone.
    if (facture && document.statut() == texteDe(DocumentLocalStatut::emise))
        sousTitre += QStringLiteral("  -  reste ") + _monnaie.formater(affichage_document::reste(document));

    auto *ligne = new LigneCompte(
        icones::dessin(facture ? icones::Forme::paiements : icones::Forme::stylo, 24, couleur), titre, sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    // A long customer name keeps the row on one line.
    ligne->couperTitre();

    auto *fin = new QWidget;
    // Clicks on the total and the chip pass through to the row, which would otherwise not react
    // over its right end.
    fin->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *colonne = new QVBoxLayout(fin);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    auto *total = new QLabel(_monnaie.formater(document.montantTtcMineur()));
    total->setObjectName(QStringLiteral("total"));
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    colonne->addWidget(total, 0, Qt::AlignRight);
    colonne->addWidget(new Pastille(document.statut()), 0, Qt::AlignRight);
    ligne->ajouterFin(fin);

    // The uuid is copied because the row can outlive the element of _documents it was built from.
    // The page is created at the click, not with the row.
    const QString uuid = document.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new DocumentDetailPage(session(), uuid)); });
    return ligne;
}
