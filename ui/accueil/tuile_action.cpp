#include "tuile_action.h"

#include "actions_rapides.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The label on one line, cut with an ellipsis when the tile is too narrow.
class LibelleCoupe : public QLabel
{
public:
    explicit LibelleCoupe(QString texte) : _texte(std::move(texte))
    {
        setObjectName(QStringLiteral("libelle"));
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(_texte);
        setStyleSheet(QStringLiteral("color: white; font-weight: 600; background: transparent;"));
    }

protected:
    void resizeEvent(QResizeEvent *evenement) override
    {
        QLabel::resizeEvent(evenement);
        setText(fontMetrics().elidedText(_texte, Qt::ElideRight, width()));
    }

private:
    QString _texte;
};

} // namespace

TuileAction::TuileAction(const ActionRapide &action, QWidget *parent) : QPushButton(parent)
{
    setAccessibleName(action.libelle);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(76);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px; }"
                                 "QPushButton:hover { background: %2; }")
                      .arg(action.couleur.name(), action.couleur.darker(115).name()));
    auto *pile = new QVBoxLayout(this);
    pile->setContentsMargins(6, 8, 6, 8);
    pile->setSpacing(4);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setAlignment(Qt::AlignCenter);
    icone->setPixmap(icones::dessin(action.icone, 28, Qt::white));
    icone->setStyleSheet(QStringLiteral("background: transparent;"));
    pile->addWidget(icone);
    pile->addWidget(new LibelleCoupe(action.libelle));
    for (QLabel *libelle : findChildren<QLabel *>())
        libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
}
