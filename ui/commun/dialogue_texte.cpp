/*
 * Asks for a text in a DialogueSaisie whose field follows the number of lines typed. Each change
 * of the text goes to _ajuster, which sets the height, while the confirm button goes to _valider,
 * which shows the error label or stores the trimmed text and accepts. demanderTexte waits for the
 * end and returns what was stored.
 */
#include "ui/commun/dialogue_texte.h"

#include "ui/commun/modale.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/dialogue_saisie.h"
#include "socle/widgets/texte_simple.h"
#include "socle/base/traduction.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

namespace {

// Vertical padding in pixels, used both in the style sheet and in the height computed by _ajuster;
// the two must agree or the last line is cut.
constexpr int marge = 6;

// The field grows with its text from one line to three, then scrolls.
class DialogueTexte : public DialogueSaisie
{
public:
    DialogueTexte(const QString &titre, bool obligatoire, QWidget *parent)
        : DialogueSaisie(QStringLiteral("dialogueTexte"), titre, parent,
                         {.libelle = traduction::tr(QStringLiteral("Valider")), .nom = QStringLiteral("valider")})
        , _obligatoire(obligatoire)
        , _texte(new QPlainTextEdit)
        , _erreur(texteSimple(QStringLiteral("erreur"), Role::erreur))
    {
        auto *etiquette = new QLabel(traduction::tr(obligatoire ? QStringLiteral("Motif *") : QStringLiteral("Motif")));
        etiquette->setObjectName(QStringLiteral("etiquetteChamp"));
        _texte->setObjectName(QStringLiteral("texte"));
        // Tab moves on to the buttons instead of typing a tab into the text.
        _texte->setTabChangesFocus(true);
        // Drawn as the theme draws a single-line field, which it styles alone.
        _texte->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %3; border: 1px solid %1; "
                                             "border-radius: 12px; padding: %2px 8px; font-size: 15px; }")
                                  .arg(QColor(couleurs::bordure).name(), QString::number(marge), texteCss(couleurs::surface)));
        // Called once by hand, because textChanged is not emitted for the empty text the field
        // starts with.
        _ajuster();
        connect(_texte, &QPlainTextEdit::textChanged, this, [this] { _ajuster(); });
        _erreur->hide();
        ajouter(etiquette);
        ajouter(_texte);
        ajouter(_erreur);
        _texte->setFocus();
    }

    std::optional<QString> resultat() const { return _resultat; }

private:
    void _valider() override
    {
        const QString texte = _texte->toPlainText().trimmed();
        if (_obligatoire && texte.isEmpty()) {
            _erreur->setText(traduction::tr(QStringLiteral("Ce champ est obligatoire.")));
            _erreur->show();
            return;
        }
        // When the text is optional, a blank one is stored as an empty string. The caller can thus
        // tell it from nullopt, which means that the dialog was not confirmed.
        _resultat = texte;
        accept();
    }

    void _ajuster()
    {
        const int lignes = std::clamp(_texte->document()->lineCount(), 1, 3);
        // The margins count twice, for top and bottom: with a document margin of 4 and a frame
        // width of 1, this gives 8 + 2 + 12 = 22. Five typed lines still get the height of three.
        const int marges = int(_texte->document()->documentMargin() * 2) + _texte->frameWidth() * 2 + marge * 2;
        _texte->setFixedHeight(_texte->fontMetrics().lineSpacing() * lignes + marges + 4);
    }

    bool _obligatoire;
    QPlainTextEdit *_texte;
    QLabel *_erreur;
    std::optional<QString> _resultat;
};

} // namespace

QCoro::Task<std::optional<QString>> demanderTexte(QWidget *contexte, QString titre, bool obligatoire)
{
    QPointer<DialogueTexte> dialogue(new DialogueTexte(titre, obligatoire, contexte ? contexte->window() : nullptr));
    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    co_return dialogue->resultat();
}
