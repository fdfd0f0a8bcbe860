/*
 * Draws one ticket as a header that folds and unfolds its detail. construireEntete makes the
 * header from the JSON, and the constructor adds the arrow and the texts below it. The header's
 * checked state drives the rest: each toggle calls montrer, which changes the arrow and the detail
 * together. The ticket is read only during construction, so nothing follows a later change of it.
 */
#include "ui/compte/ligne_ticket.h"

#include "socle/widgets/icones.h"
#include "ui/commun/ligne_compte.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"
#include "ui/compte/ticket_support.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString texteDe(const nlohmann::ordered_json &ticket, const char *cle)
{
    // A missing key reaches texteTicket as null. The ticket itself must be a JSON object, as
    // value() throws on other kinds.
    return texteTicket(ticket.value(cle, nlohmann::ordered_json()));
}

LigneCompte *construireEntete(const nlohmann::ordered_json &ticket)
{
    const bool resolu = texteDe(ticket, "statut") == QStringLiteral("resolu");
    const QPixmap icone = resolu ? icones::dessin(icones::Forme::succes, 24, QColor(couleurs::vert))
                                 : icones::dessin(icones::Forme::courrierNonLu, 24, QColor(couleurs::attente));
    const QString sousTitre = libelleCategorie(texteDe(ticket, "categorie")) + QStringLiteral("  -  ")
                              + libelleStatut(texteDe(ticket, "statut"));
    auto *entete = new LigneCompte(icone, texteDe(ticket, "sujet"), sousTitre);
    entete->setObjectName(QStringLiteral("entete"));
    entete->setCheckable(true);
    return entete;
}

} // namespace

LigneTicket::LigneTicket(const nlohmann::ordered_json &ticket, QWidget *parent)
    : QWidget(parent)
    , _entete(construireEntete(ticket))
    , _detail(new QWidget)
{
    setObjectName(QStringLiteral("ticket"));
    auto *fleche = new QLabel;
    // Clicks on the arrow pass through to the header, which then toggles as for a click elsewhere
    // on it.
    fleche->setAttribute(Qt::WA_TransparentForMouseEvents);
    _entete->ajouterFin(fleche);
    const auto montrer = [this, fleche](bool ouvert) {
        fleche->setPixmap(icones::dessin(ouvert ? icones::Forme::reduire : icones::Forme::agrandir, 20,
                                         QColor(couleurs::gris)));
        _detail->setVisible(ouvert);
    };
    connect(_entete, &LigneCompte::toggled, this, montrer);

    _detail->setObjectName(QStringLiteral("detail"));
    auto *detail = new QVBoxLayout(_detail);
    detail->setContentsMargins(52, 0, 12, 10);
    detail->setSpacing(4);
    detail->addWidget(texteSimple(QStringLiteral("message"), Role::texte, texteDe(ticket, "message")));
    const auto reponse = ticket.find("reponse");
    // A null answer counts as none: neither title nor text is added.
    if (reponse != ticket.end() && !reponse->is_null()) {
        detail->addSpacing(8);
        auto *titre = texteSimple(QStringLiteral("titreReponse"), Role::texte, QStringLiteral("Réponse du support"));
        titre->setStyleSheet(QStringLiteral("font-weight: 700;"));
        detail->addWidget(titre);
        detail->addWidget(texteSimple(QStringLiteral("reponse"), Role::texte, texteTicket(*reponse)));
    }

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_entete);
    disposition->addWidget(_detail);
    // The header starts unchecked and has emitted no toggled yet, so the folded state is set by
    // hand.
    montrer(false);
}
