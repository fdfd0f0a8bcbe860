/*
 * Assembles three tabs, for quotes, invoices and reminders, and gives the first two a button for
 * creating a document. A click emits formulaireDemande with the tab's type, and the constructor
 * connects that signal to a handler that pushes a DocumentFormPage for it.
 */
#include "ui/commerciaux/documents_page.h"

#include "data/tables/documents.h"
#include "gestion/droits.h"
#include "ui/commerciaux/document_form_page.h"
#include "ui/commerciaux/documents_de.h"
#include "commerciaux/documents_service.h"
#include "ui/commerciaux/liste_documents.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commerciaux/relances_view.h"
#include "ui/commun/bouton_flottant.h"

DocumentsPage::DocumentsPage(SessionController &session, int onglet, QWidget *parent)
    : PageOnglets(session, QStringLiteral("documents"), QStringLiteral("Devis et factures"), parent)
{
    // Read once at construction and shared by both buttons, so a later change of rights shows only
    // in a new page.
    const bool peutCreer = documentsDe(session).mesDroits().contains(droits::devis_create);
    ajouterOnglet(QStringLiteral("Devis"), new ListeDocuments(session, texteDe(DocumentLocalType::devis)));
    ajouterOnglet(QStringLiteral("Factures"), new ListeDocuments(session, texteDe(DocumentLocalType::facture)));
    ajouterOnglet(QStringLiteral("À relancer"), new RelancesView(session));

    // The numbers follow the order of the ajouterOnglet calls above and must change with it.
    _bouton(0, peutCreer, texteDe(DocumentLocalType::devis), QStringLiteral("Nouveau devis"));
    _bouton(1, peutCreer, texteDe(DocumentLocalType::facture), QStringLiteral("Nouvelle facture"));
    connect(this, &DocumentsPage::formulaireDemande, this, [&session](const QString &type) {
        NavigationGlobale::empiler(new DocumentFormPage(session, type));
    });
    ouvrirOnglet(onglet);
}

void DocumentsPage::_bouton(int onglet, bool permis, const QString &type, const QString &libelle)
{
    connect(ajouterBouton(onglet, permis, icones::Forme::ajout, QStringLiteral("nouveau-") + type, libelle),
            &QToolButton::clicked, this, [this, type] { emit formulaireDemande(type); });
}
