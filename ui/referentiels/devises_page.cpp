/*
 * Draws the currency list from two live queries: one reads a single company row for the base
 * currency, the other fills _devises in ISO code order. Each line has a switch and opens a dialog
 * when clicked, and both paths end in _modifier, which passes just the changed keys to the
 * reference-list service through executer. No handler touches _devises itself: what the page shows
 * comes from the queries.
 */
#include "ui/referentiels/devises_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/referentiels/dialogue_devise.h"
#include "ui/commun/executer.h"
#include "ui/referentiels/formats_referentiels.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/referentiels/referentiels_de.h"
#include "referentiels/referentiels_service.h"
#include "session/session_controller.h"


DevisesPage::DevisesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("devises"), QStringLiteral("Devises"), QStringLiteral("Aucune devise."), parent)
    , _session(session)
{
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    if (AppDatabase *db = session.db()) {
        // The base currency can arrive apart from the currency rows, so this callback asks for a
        // redraw itself. With no company row the base is cleared.
        garder(db->surveiller(db->societesLocales(), {.limite = 1}, [this](const std::vector<SocieteLocale> &societes) {
            _deviseBase = societes.empty() ? std::nullopt : societes.front().deviseBase();
            actualiser();
        }));
        suivre(*db, db->devisesLocales(), {.ordre = {db->devisesLocales().codeIso().croissant()}}, _devises);
    }
    montrerSansCharger();
}

DevisesPage::~DevisesPage() = default;

std::vector<QWidget *> DevisesPage::_lignes(const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    for (const DeviseLocale &devise : _devises) {
        const QString code = devise.codeIso();
        // An empty optional never equals a code, so no line is marked as base while the base is
        // unknown.
        const bool deBase = _deviseBase == code;
        const QString titre = devise.libelle() + QStringLiteral(" (") + code + QLatin1Char(')')
                            + (deBase ? QStringLiteral("  -  devise de base") : QString());
        const QString sousTitre = QStringLiteral("Symbole ") + devise.symbole() + QStringLiteral("  -  taux ")
                                + FormatFr::reel(devise.tauxConversion(), 9) + QStringLiteral("  -  ")
                                + FormatFr::nombre(devise.decimales(), QStringLiteral("décimale"));
        auto *ligne = lignes_referentiels::ligne({}, titre, sousTitre, true, enAttente.contains(code));
        auto *bascule = lignes_referentiels::interrupteur(devise.actif(), !deBase);
        // The state to send is fixed when the line is built, as the opposite of the stored one: a
        // line drawn for an active currency sends actif = false. Code and state are captured by
        // value because devise refers into _devises, whose contents can change while the line
        // exists.
        connect(bascule, &Interrupteur::clicked, this,
                [this, code, actif = !devise.actif()] { _modifier(code, {{"actif", actif}}); });
        ligne->ajouterFin(bascule);
        connect(ligne, &LigneCompte::clicked, this, [this, devise] { _ouvrirDialogue(devise); });
        lignes.push_back(ligne);
    }
    return lignes;
}

bool DevisesPage::_modifier(const QString &codeIso, const nlohmann::ordered_json &changements)
{
    return executer(this, _session, [&] { referentielsDe(_session).modifierDevise(codeIso, changements); });
}

void DevisesPage::_ouvrirDialogue(const DeviseLocale &devise)
{
    auto *dialogue = new DialogueDevise(devise, window());
    dialogue->ouvrirPour(this, [this, dialogue, code = devise.codeIso()] {
        // An unreadable rate such as "abc" stops at the &&: the warning has been shown, the
        // service is not called and the result is false.
        const auto taux = tauxOuAvertir(this, dialogue->taux());
        return taux && _modifier(code, {{"taux_conversion", *taux}, {"symbole", dialogue->symbole().toStdString()}});
    });
}
