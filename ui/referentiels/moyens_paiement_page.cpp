/*
 * Lists the payment means from a live query sorted by ordre, and turns each press into one call to
 * the reference-list service made through executer. Renaming, switching and moving up share
 * _modifier and differ only in the key they send; creation and deletion have calls of their own.
 * The list is not edited by hand after a call: _moyens is filled by the query alone.
 */
#include "ui/referentiels/moyens_paiement_page.h"

#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/confirmer.h"
#include "ui/referentiels/dialogue_moyen.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/referentiels/referentiels_de.h"
#include "referentiels/referentiels_service.h"
#include "session/session_controller.h"

#include <QToolButton>

namespace {

// Taking the order of the line above puts both on it; a second press then
// goes strictly above.
qint64 ordreMonte(qint64 dessus, qint64 ordre)
{
    // With 3 above and 5 here the result is 3, level with the line above; pressed again, 3 and 3
    // give 2. Only the moved line gets a new order, and it can go below zero: 0 and 0 give -1.
    return dessus == ordre ? ordre - 1 : dessus;
}

} // namespace

MoyensPaiementPage::MoyensPaiementPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("moyensPaiement"), QStringLiteral("Moyens de paiement"),
                QStringLiteral("Aucun moyen de paiement."), parent)
    , _session(session)
{
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau moyen"), [this] { _ouvrirDialogue(std::nullopt); });
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        // Goes by index because _ligne also looks at the line above, to work out the order that
        // moving up would give.
        for (size_t i = 0; i < _moyens.size(); ++i)
            lignes.push_back(_ligne(i, enAttente.contains(_moyens[i].code())));
        return lignes;
    });
    if (AppDatabase *db = session.db())
        suivre(*db, db->moyensPaiementLocaux(), {.ordre = {db->moyensPaiementLocaux().ordre().croissant()}}, _moyens);
    montrerSansCharger();
}

MoyensPaiementPage::~MoyensPaiementPage() = default;

QWidget *MoyensPaiementPage::_ligne(size_t indice, bool enAttente)
{
    const MoyenPaiementLocal &moyen = _moyens[indice];
    const QString code = moyen.code();
    // Protection is decided from the code, not the name, so renaming a means does not change it.
    const bool protege = ReferentielsService::estMoyenProtege(code);
    auto *ligne = lignes_referentiels::ligne(icones::dessin(icones::Forme::paiements, 24, QColor(couleurs::marine)),
                                             moyen.nom(), protege ? code + QStringLiteral("  -  indispensable") : code,
                                             moyen.actif(), enAttente);

    auto *monter = lignes_referentiels::bouton(QStringLiteral("monter"), icones::Forme::monter, QStringLiteral("Monter"));
    monter->setEnabled(indice > 0);
    // The first line has nothing above it, and since indice is unsigned, indice - 1 would wrap
    // round to a huge index.
    if (indice > 0) {
        // Computed when the line is built, so a press sends the order that matches the list as
        // drawn.
        const qint64 ordre = ordreMonte(_moyens[indice - 1].ordre(), moyen.ordre());
        connect(monter, &QToolButton::clicked, this, [this, code, ordre] { _modifier(code, {{"ordre", ordre}}); });
    }
    auto *bascule = lignes_referentiels::interrupteur(moyen.actif(), !protege);
    connect(bascule, &Interrupteur::clicked, this,
            [this, code, actif = !moyen.actif()] { _modifier(code, {{"actif", actif}}); });
    ligne->ajouterFin(monter);
    ligne->ajouterFin(bascule);
    auto *suppression =
        lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
    if (protege) {
        // Its place kept empty, so that the switches stay in one column.
        QSizePolicy place = suppression->sizePolicy();
        place.setRetainSizeWhenHidden(true);
        suppression->setSizePolicy(place);
        suppression->hide();
    } else {
        connect(suppression, &QToolButton::clicked, this,
                [this, code] { lancerAction(this, [this, code] { return _supprimer(code); }); });
    }
    ligne->ajouterFin(suppression);
    // The lambda holds its own copy of moyen, a reference into _moyens whose element may be gone
    // by the time of the click.
    connect(ligne, &LigneCompte::clicked, this, [this, moyen] { _ouvrirDialogue(moyen); });
    return ligne;
}

bool MoyensPaiementPage::_modifier(const QString &code, const nlohmann::ordered_json &changements)
{
    return executer(this, _session, [&] { referentielsDe(_session).modifierMoyen(code, changements); });
}

void MoyensPaiementPage::_ouvrirDialogue(const std::optional<MoyenPaiementLocal> &moyen)
{
    auto *dialogue = new DialogueMoyen(moyen ? std::optional(moyen->nom()) : std::nullopt, window());
    // Copied out of moyen, which is only a reference: the lambda below runs later, when
    // "Enregistrer" is pressed. No code means creation.
    const std::optional<QString> code = moyen ? std::optional(moyen->code()) : std::nullopt;
    dialogue->ouvrirPour(this, [this, dialogue, code] {
        if (code)
            return _modifier(*code, {{"nom", dialogue->nom().toStdString()}});
        return executer(this, _session, [&] { referentielsDe(_session).creerMoyen(dialogue->nom()); });
    });
}

// Takes code by value: a coroutine keeps its parameters in its own frame, whereas a reference
// could dangle once co_await has suspended it.
QCoro::Task<> MoyensPaiementPage::_supprimer(QString code)
{
    // The page may be destroyed while the question is open; the QPointer then becomes null, and it
    // is checked before this is used again.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer ce moyen ?"),
                                             QStringLiteral("Impossible s'il a déjà servi : désactivez-le plutôt."));
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { referentielsDe(_session).supprimerMoyen(code); },
             QStringLiteral("Moyen supprimé."));
}
