/*
 * Names the decisions and carries one out from click to reload. A single table gives each known
 * key its label and its rule about the reason; libelleDecision and agirAvecMotif both look it up
 * through decision(). agirAvecMotif makes the address, asks for the reason if one applies, sends
 * the decision, then reports and reloads.
 */
#include "ui/avance_budgets/decision_motif.h"

#include "session/envoi_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/navigateur.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/dialogue_texte.h"
#include "ui/commun/fonctions_en_ligne.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <optional>

namespace {

using Json = nlohmann::ordered_json;

enum class Motif { aucun, facultatif, obligatoire };

struct Decision
{
    const char *cle;
    const char *libelle;
    Motif motif;
};

// Keys are compared as Latin-1 and must match the server's words exactly; labels are UTF-8 and
// serve as the source text for translation. A key missing from this table still works: it is shown
// as itself and sent without asking a reason.
const Decision decisions[] = {
    {"soumettre", "Soumettre", Motif::aucun},
    {"etudier", "Prendre en étude", Motif::aucun},
    {"accepter", "Accepter", Motif::facultatif},
    {"valider", "Valider", Motif::facultatif},
    {"refuser", "Refuser", Motif::obligatoire},
    {"a_modifier", "Renvoyer à modification", Motif::obligatoire},
    {"ajustement", "Demander un ajustement", Motif::obligatoire},
    {"annuler", "Annuler", Motif::obligatoire},
    {"terminer", "Marquer terminé", Motif::aucun},
    {"cloturer", "Clôturer", Motif::facultatif},
    {"rouvrir", "Rouvrir", Motif::aucun},
};

const Decision *decision(const QString &action)
{
    for (const Decision &d : decisions) {
        if (action == QLatin1String(d.cle))
            return &d;
    }
    return nullptr;
}

} // namespace

QString libelleDecision(const QString &action)
{
    const Decision *d = decision(action);
    return d ? traduction::tr(QString::fromUtf8(d->libelle)) : action;
}

QCoro::Task<> agirAvecMotif(QWidget *contexte, std::function<EnvoiEnLigne()> adresse, QString action,
                            QString libelle, std::function<void()> recharger)
{
    // The page can go away during a wait, so after each co_await estAffichee(moi) is tested before
    // contexte is used again.
    const QPointer<QWidget> moi(contexte);
    std::optional<EnvoiEnLigne> envoi;
    // The uuid comes from the server's reply and goes into the address.
    if (const std::exception_ptr refus = echecDe([&] { envoi = adresse(); })) {
        infoEnLigne(contexte, messageEnLigne(refus), true);
        co_return;
    }

    const Decision *d = decision(action);
    const Motif motif = d ? d->motif : Motif::aucun;
    std::optional<QString> texte;
    if (motif != Motif::aucun) {
        // An optional reason is announced in the title, as in "Accepter (facultatif)".
        const QString titre = motif == Motif::obligatoire
                                  ? libelle
                                  : libelle + QStringLiteral(" (") + traduction::tr(QStringLiteral("facultatif"))
                                        + QLatin1Char(')');
        texte = co_await demanderTexte(contexte, titre, motif == Motif::obligatoire);
        // No value means the dialog was cancelled, which stops here; an empty text is a reason
        // left blank and goes on to be sent.
        if (!texte || !estAffichee(moi))
            co_return;
    }

    Json corps = {{"action", action.toStdString()}};
    // A blank optional reason is left out of the body, so accepting without one sends just the
    // "action" field.
    if (texte && !texte->isEmpty())
        corps["motif"] = texte->toStdString();
    const std::optional<Json> corpsEnvoye = corps;
    // The lambda captures by reference, which holds because its task is awaited right here and
    // this coroutine's frame keeps the locals alive meanwhile.
    const std::exception_ptr echec = co_await echecDeTache([&]() -> QCoro::Task<> {
        const Json reponse = co_await envoi->envoyer(corpsEnvoye);
        // The decision has already reached the server at this point; leaving the page just drops
        // the message and the reload.
        if (!estAffichee(moi))
            co_return;
        infoEnLigne(contexte, messageAction(reponse, traduction::tr(QStringLiteral("Action effectuée."))));
        recharger();
    });
    // An interruption is not reported as an error.
    if (echec && !estInterruption(echec) && estAffichee(moi))
        infoEnLigne(contexte, messageEnLigne(echec), true);
}
