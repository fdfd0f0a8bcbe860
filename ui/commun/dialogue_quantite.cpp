/*
 * Asks for one positive number in a DialogueSaisie and hands it back through a coroutine. The
 * confirm button leads to _valider, which either marks the field and keeps the dialog open or
 * stores _resultat and accepts. demanderQuantite waits for the dialog to end and then reads that
 * result.
 */
#include "ui/commun/dialogue_quantite.h"

#include "ui/commun/modale.h"
#include "domain/quantite.h"
#include "socle/base/traduction.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/texte_simple.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/dialogue_saisie.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace {

// What a typed quantity may exceed its maximum by: the third decimal's rounding.
constexpr double tolerance = 0.0005;

class DialogueQuantite : public DialogueSaisie
{
public:
    DialogueQuantite(const QString &titre, std::optional<double> max, QWidget *parent)
        : DialogueSaisie(QStringLiteral("dialogueQuantite"), titre, parent,
                         {.libelle = traduction::tr(QStringLiteral("Valider")), .nom = QStringLiteral("valider")})
        , _max(max)
        , _champ(new ChampTexte(traduction::tr(QStringLiteral("Quantité"))))
    {
        _champ->setObjectName(QStringLiteral("quantite"));
        _champ->champ()->setObjectName(QStringLiteral("saisie"));
        _champ->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        ajouter(_champ);
        if (_max) {
            QLabel *aide = texteSimple(QStringLiteral("aide"), Role::petit, _texteMax());
            ajouter(aide);
        }
        _champ->champ()->setFocus();
    }

    std::optional<double> resultat() const { return _resultat; }

private:
    QString _texteMax() const
    {
        return traduction::tr(QStringLiteral("Maximum")) + QStringLiteral(" : ") + quantite(*_max);
    }

    void _valider() override
    {
        const QString texte = _champ->texte().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        bool lu = false;
        const double nombre = texte.toDouble(&lu);
        if (!lu || !std::isfinite(nombre) || nombre <= 0) {
            refuser(_champ, traduction::tr(QStringLiteral("Saisissez une quantité positive.")));
            return;
        }
        // With a maximum of 2, 2.0004 is accepted and 2.001 is refused.
        if (_max && nombre > *_max + tolerance) {
            refuser(_champ, _texteMax());
            return;
        }
        // Refused here, while it can still be typed over.
        if (!Quantite::analyser(QString::number(nombre, 'f', 3))) {
            refuser(_champ, traduction::tr(QStringLiteral("Quantité trop grande.")));
            return;
        }
        // Set only once every check has passed, so a cancelled dialog still gives nullopt.
        _resultat = nombre;
        accept();
    }

    std::optional<double> _max;
    ChampTexte *_champ;
    std::optional<double> _resultat;
};

} // namespace

QCoro::Task<std::optional<double>> demanderQuantite(QWidget *contexte, QString titre, std::optional<double> max)
{
    // The dialog can be destroyed with its parent window during the wait. The QPointer then
    // becomes null, and the disparue answer must be handled before dialogue is used.
    QPointer<DialogueQuantite> dialogue(new DialogueQuantite(titre, max, contexte ? contexte->window() : nullptr));
    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    co_return dialogue->resultat();
}
