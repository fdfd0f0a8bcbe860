/*
 * Builds a labelled line edit with an error line below it, and runs a form's checks over such
 * fields. controlerChamps has premierRefus clear the old errors and pick the first refused check,
 * then refuser shows its message and moves the focus there. The refused look rests on a dynamic
 * property that marquerRefus sets, on a bare QLineEdit as well.
 */
#include "socle/widgets/champ_texte.h"

#include "socle/theme/orvantis_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

ChampTexte::ChampTexte(const QString &label, QWidget *parent)
    : QWidget(parent)
    , _champ(new QLineEdit(this))
    , _texteErreur(new QLabel(this))
{
    auto *etiquette = new QLabel(label, this);
    etiquette->setObjectName(QStringLiteral("etiquetteChamp"));
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setBuddy(_champ);
    // A field that its row already names takes no room for a label.
    etiquette->setVisible(!label.isEmpty());
    _champ->setAccessibleName(label);
    _texteErreur->setObjectName(QStringLiteral("erreurChamp"));
    _texteErreur->setTextFormat(Qt::PlainText);
    _texteErreur->setWordWrap(true);
    donnerRole(_texteErreur, Role::erreur);
    _texteErreur->hide();

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(6);
    disposition->addWidget(etiquette);
    disposition->addWidget(_champ);
    disposition->addWidget(_texteErreur);
    setFocusProxy(_champ);
}

ChampTexte *ChampTexte::lie(const QString &nom, const QString &label, QString &valeur)
{
    auto *champ = new ChampTexte(label);
    champ->setObjectName(nom);
    // Set before the connection, so that the initial text is not written back into valeur.
    champ->_champ->setText(valeur);
    connect(champ->_champ, &QLineEdit::textChanged, champ, [&valeur](const QString &texte) { valeur = texte; });
    return champ;
}

QString ChampTexte::texte() const
{
    return _champ->text();
}

void ChampTexte::definirErreur(const std::optional<QString> &erreur)
{
    _erreur = erreur;
    _texteErreur->setText(erreur.value_or(QString()));
    // Having a value is what counts, not its text: an empty message still marks the field as
    // refused.
    _texteErreur->setVisible(erreur.has_value());
    marquerRefus(_champ, erreur.has_value());
}

void ChampTexte::refuser(const QString &message)
{
    definirErreur(message);
    designerRefus(_champ);
}

void marquerRefus(QLineEdit *zone, bool refuse)
{
    zone->setProperty("erreur", refuse);
    zone->style()->unpolish(zone);
    zone->style()->polish(zone);
}

void designerRefus(QLineEdit *zone)
{
    marquerRefus(zone, true);
    zone->setFocus(Qt::OtherFocusReason);
    zone->selectAll();
}

const ControleChamp *premierRefus(QWidget *page, std::initializer_list<ControleChamp> controles)
{
    // Clears the fields that have no check in the list too, nested ones included, so no older
    // error stays beside the new one.
    for (ChampTexte *champ : page->findChildren<ChampTexte *>())
        champ->definirErreur(std::nullopt);
    for (const ControleChamp &controle : controles) {
        if (controle.refuse)
            return &controle;
    }
    return nullptr;
}

bool controlerChamps(QWidget *page, std::initializer_list<ControleChamp> controles)
{
    const ControleChamp *refus = premierRefus(page, controles);
    if (refus)
        refus->champ->refuser(refus->message);
    return !refus;
}
