#pragma once

#include "gestion/droits.h"
#include "tests/ui/referentiels/ecran_referentiels.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QPushButton;
class TicketPage;

// The ticket page in a signed-in session of a shop in FCFA with a store
// "MAG1", its sales written as the till writes them, the user holding the
// rights given.
class EcranTicket : public EcranReferentiels
{
public:
    struct Vente
    {
        QString uuid = QStringLiteral("v-1");
        QString numero = QStringLiteral("MAG1-AB12-260329-0001");
        qint64 remiseMineur = 0;
        qint64 monnaieRendueMineur = 200;
        QString statut = QStringLiteral("valide");
        std::optional<QString> motif{};
        std::optional<QString> vendeur = QStringLiteral("Awa Kone");
        QString opUuid = QStringLiteral("op-vente-1");
    };
    struct Certification
    {
        QString uuid;
        QString invoiceType = QStringLiteral("sale");
        QString statut = QStringLiteral("succes");
        std::optional<QString> reference{};
        std::optional<QString> token{};
        std::optional<QString> code{};
        std::optional<QString> message{};
        std::optional<QString> creeLe{};
        QString venteUuid = QStringLiteral("v-1");
    };

    explicit EcranTicket(const QStringList &droits = {droits::vente_create, droits::ventes_annuler});

    // Three lines (rice, oil, a soap offered), 8 300 FCFA paid 5 000 in cash
    // and 3 500 by card, 29/03/2026 10:00; its "vente.creer" left waiting.
    void vente(const Vente &vente);
    void vente();
    // The outbox row of a sale's creation; absent when etat is none.
    void operation(const QString &opUuid, const QString &etat, std::optional<QString> message = std::nullopt);
    void changerEtat(const QString &opUuid, const QString &etat, std::optional<QString> message = std::nullopt);
    // The setting's JSON text.
    void parametre(const QString &cle, const QString &json);
    void certification(const Certification &certification);
    // Test environment, its address and key on the server.
    void fneConfiguree();

    // The ticket on top of a page standing for the till, once read.
    TicketPage *ouvrir(const QString &venteUuid = QStringLiteral("v-1"));
    TicketPage *ticket() const;
    // The label and the value of each row, top first.
    std::vector<std::pair<QString, QString>> rangees() const;
    // The text of the ticket's label of that name; empty when there is none.
    QString texte(const char *nom) const;
    QPushButton *bouton(const char *nom) const;
    // The style sheet colour of the ticket's label of that name.
    QString couleur(const char *nom) const;
    VenteLocale lireVente(const QString &uuid = QStringLiteral("v-1"));
};
