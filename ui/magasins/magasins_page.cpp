/*
 * Lists the stores as clickable lines, each with a switch for its active state, and opens the
 * store dialog to add or change one. The page follows the local table into _magasins, and the line
 * builder makes the widgets from that vector. Changes don't touch the vector: they go to the
 * management service through executer.
 */
#include "ui/magasins/magasins_page.h"

#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/gestion/gestion_de.h"
#include "ui/magasins/dialogue_magasin.h"
#include "ui/commun/executer.h"
#include "gestion/gestion_service.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/lignes_referentiels.h"
#include "session/session_controller.h"

#include <QToolButton>

namespace {

// Text form of the active state, worked out once for the comparison in _ligne.
const QString actif = texteDe(MagasinLocalStatut::actif);

// A store coded "M01" whose stock is not managed gives "M01  -  stock non suivi"; without a code,
// a waiting text takes its place.
QString sousTitre(const MagasinLocal &magasin)
{
    QString texte = magasin.code().value_or(QStringLiteral("Code attribué à la synchronisation"));
    if (!magasin.gestionStock())
        texte += QStringLiteral("  -  stock non suivi");
    return texte;
}

} // namespace

MagasinsPage::MagasinsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("magasins"), QStringLiteral("Magasins"), QStringLiteral("Aucun magasin."),
                parent)
    , _session(session)
{
    definirAjout(icones::Forme::ajoutBoutique, QStringLiteral("Nouveau magasin"), [this] { _saisir(std::nullopt); });
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const MagasinLocal &magasin : _magasins)
            lignes.push_back(_ligne(magasin, enAttente.contains(magasin.uuid())));
        return lignes;
    });
    // With no open database nothing is followed and _magasins stays empty.
    if (AppDatabase *db = session.db())
        suivre(*db, db->magasinsLocaux(), {.ordre = {db->magasinsLocaux().nom().croissant()}}, _magasins);
    montrerSansCharger();
}

MagasinsPage::~MagasinsPage() = default;

QWidget *MagasinsPage::_ligne(const MagasinLocal &magasin, bool enAttente)
{
    const bool estActif = magasin.statut() == actif;
    const QColor couleur(estActif ? couleurs::marine : couleurs::gris);
    auto *ligne = lignes_referentiels::ligne(icones::dessin(icones::Forme::boutique, 24, couleur), magasin.nom(),
                                             sousTitre(magasin), estActif, enAttente);
    auto *bascule = lignes_referentiels::interrupteur(estActif, true);
    // Copied for the click handler, which can run after _magasins has been refilled and the
    // reference is no longer valid.
    const QString uuid = magasin.uuid();
    connect(bascule, &Interrupteur::clicked, this, [this, uuid, estActif] {
        // The target comes from the state drawn on the line, so two clicks before a redraw ask for
        // the same state twice instead of undoing each other.
        const MagasinLocalStatut statut = estActif ? MagasinLocalStatut::inactif : MagasinLocalStatut::actif;
        const nlohmann::ordered_json champs = {{"statut", texteDe(statut).toStdString()}};
        executer(this, _session, [&] { gestionDe(_session).modifierMagasin(uuid, champs); });
    });
    ligne->ajouterFin(bascule);
    // Captures a copy of the store for the same reason; the dialog opens with the values this line
    // was built from.
    connect(ligne, &LigneCompte::clicked, this, [this, magasin] { _saisir(magasin); });
    return ligne;
}

void MagasinsPage::_saisir(const std::optional<MagasinLocal> &magasin)
{
    auto *dialogue = new DialogueMagasin(magasin, window());
    // No uuid means creation. Only the identifier is kept, since the new values are read from the
    // dialog on validation.
    const std::optional<QString> uuid = magasin ? std::optional(magasin->uuid()) : std::nullopt;
    dialogue->ouvrirPour(this, [this, dialogue, uuid] {
        GestionService &gestion = gestionDe(_session);
        return executer(this, _session, [&] {
            if (!uuid) {
                gestion.creerMagasin(dialogue->nom(), dialogue->adresse(), dialogue->telephone());
                return;
            }
            // Sends the four fields whether or not they changed, unlike the line's switch, which
            // sends the state alone.
            gestion.modifierMagasin(*uuid, {{"nom", dialogue->nom().toStdString()},
                                            {"adresse", dialogue->adresse().toStdString()},
                                            {"telephone", dialogue->telephone().toStdString()},
                                            {"gestion_stock", dialogue->gestionStock()}});
        });
    });
}
