/*
 * Ties a row of a form to the customers' sheet: a click starts choisir, which waits for a pick,
 * stores it in the caller's ClientChoisi and updates the row.
 */
#include "ui/biens/choix_client.h"

#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "ui/biens/contexte_bien.h"
#include "ui/biens/feuille_clients.h"
#include "ui/commun/ligne_compte.h"

#include <QLabel>

namespace {

QCoro::Task<> choisir(QWidget *page, SessionController &session, ClientChoisi *choix)
{
    const QPointer<QWidget> moi(page);
    const std::optional<QString> choisi = co_await FeuilleClients::choisir(page, session, choix->uuid);
    // A sheet closed without a pick keeps the earlier customer. The page is checked before choix
    // is touched, since choix belongs to the page and would disappear with it.
    if (!choisi || !estAffichee(moi))
        co_return;
    choix->uuid = choisi;
    choix->nom = nomsClientsDe(*session.db()).value(*choisi);
    // The body may have been rebuilt during the wait, so the text goes to the row choix points to
    // now, if there is one.
    if (choix->ligne)
        choix->ligne->titre()->setText(choix->nom);
}

} // namespace

LigneCompte *ligneChoixClient(QWidget *page, SessionController &session, ClientChoisi &choix, const QString &nom,
                              const QString &invite)
{
    auto *ligne =
        new LigneCompte(icones::dessin(icones::Forme::personne, 24, QColor(couleurs::gris)), choix.uuid ? choix.nom : invite);
    ligne->setObjectName(nom);
    ligne->ajouterFin(new QLabel(QStringLiteral("›")));
    QObject::connect(ligne, &LigneCompte::clicked, page, [page, &session, cible = &choix] {
        lancerAction(page, [page, &session, cible] { return choisir(page, session, cible); });
    });
    // Each new row takes the place of the previous one in choix.
    choix.ligne = ligne;
    return ligne;
}
