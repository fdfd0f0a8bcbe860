/*
 * Asks for one text, or shows one message, in a dialog that a coroutine awaits. demander builds
 * the dialog, copies the field's text at the moment of acceptance and returns it once modale ends.
 * Confirming goes through _valider, which lets the dialog close only if the question's refusal
 * function has no message. informer builds a plain dialog with the local helpers instead.
 */
#include "ui/commun/dialogue_caisse.h"

#include "ui/commun/modale.h"
#include "domain/monnaie.h"
#include "socle/widgets/champ_texte.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"
#include "socle/base/traduction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *bouton(const QString &texte, const char *nom, Role role, QWidget *dialogue)
{
    auto *bouton = new QPushButton(texte, dialogue);
    bouton->setObjectName(QLatin1StringView(nom));
    donnerRole(bouton, role);
    // Enter then presses only a button explicitly made the default, as informer does with its own.
    bouton->setAutoDefault(false);
    return bouton;
}

QVBoxLayout *cadre(QDialog *dialogue, const QString &nom, const QString &titre)
{
    dialogue->setObjectName(nom);
    dialogue->setWindowTitle(titre);
    dialogue->setModal(true);
    dialogue->setMinimumWidth(420);
    auto *disposition = new QVBoxLayout(dialogue);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(14);
    auto *entete = new QLabel(titre, dialogue);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);
    disposition->addWidget(entete);
    return disposition;
}

} // namespace

DialogueCaisse::DialogueCaisse(const Question &question, QWidget *parent)
    : DialogueSaisie(question.nom, question.titre, parent,
                     {.libelle = question.confirmation, .nom = QStringLiteral("confirmer")})
    , _champ(new ChampTexte(question.libelle))
    , _refus(question.refus)
{
    if (question.message)
        ajouter(texteSimple(QStringLiteral("message"), Role::texte, *question.message));
    _champ->setObjectName(QStringLiteral("champ"));
    _champ->champ()->setText(question.texte);
    // Only a hint for on-screen keyboards: it blocks no character, so checking the text is left to
    // _refus.
    if (question.montant)
        _champ->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ajouter(_champ);
    _champ->champ()->setFocus();
}

void DialogueCaisse::_valider()
{
    // A question without a refusal function accepts any text, even an empty one.
    if (const std::optional<QString> message = _refus ? _refus(_champ->texte()) : std::nullopt) {
        refuser(_champ, *message);
        return;
    }
    accept();
}

DialogueCaisse::Refus DialogueCaisse::montantLisible(const Monnaie &monnaie, bool videPermis)
{
    // The currency is captured by copy, since the returned function can outlive the caller's
    // reference.
    return [monnaie, videPermis](const QString &texte) -> std::optional<QString> {
        // With videPermis, a text of spaces trims to empty and passes without being parsed.
        // Otherwise analyser alone decides.
        if ((videPermis && texte.trimmed().isEmpty()) || monnaie.analyser(texte))
            return std::nullopt;
        return QStringLiteral("Montant invalide.");
    };
}

QCoro::Task<std::optional<QString>> DialogueCaisse::demander(QWidget *page, Question question)
{
    QPointer<DialogueCaisse> dialogue(new DialogueCaisse(question, page->window()));
    // Read before the dialog goes.
    QPointer<QLineEdit> champ(dialogue->_champ->champ());
    QString texte;
    // The text goes into a local of the coroutine, which is still there when the dialog no longer
    // is.
    QObject::connect(dialogue.data(), &QDialog::accepted, dialogue.data(), [&texte, champ] { texte = champ->text(); });
    // Any other ending gives none, whereas an empty field that was confirmed gives an empty text:
    // callers can tell the two apart.
    if (co_await modale(dialogue) != FinModale::acceptee)
        co_return std::nullopt;
    co_return std::optional<QString>(texte);
}

QCoro::Task<> informer(QWidget *page, QString nom, QString titre, QString texte)
{
    auto *dialogue = new QDialog(page->window());
    QVBoxLayout *disposition = cadre(dialogue, nom, titre);
    disposition->addWidget(texteSimple(QStringLiteral("message"), Role::texte, texte));
    QPushButton *ok = bouton(traduction::tr(QStringLiteral("OK")), "ok", Role::primaire, dialogue);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialogue, &QDialog::accept);
    disposition->addWidget(ok, 0, Qt::AlignRight);
    co_await modale(dialogue);
}
