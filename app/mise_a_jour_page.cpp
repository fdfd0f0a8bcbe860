/*
 * Builds the page that asks for the mandatory update and answers its one button. A click has the
 * controller check for an update; a version on offer opens the update page through the global
 * navigator, and otherwise the address read when the page was built goes to the system browser,
 * provided it is https. The page may disappear during the check, so the rest of the click depends
 * on its still being shown.
 */
#include "app/mise_a_jour_page.h"

#include "socle/widgets/action_page.h"
#include "ui/avance/mise_a_jour_app_page.h"
#include "socle/widgets/centrage.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "app/plateforme.h"
#include "data/orvantis_exception.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The address comes from the server's reply: only https reaches the browser.
bool estHttps(const QString &adresse)
{
    // Strict parsing refuses a malformed address instead of mending it, and QUrl lowers the
    // scheme, so capitals pass; "https:setup" is refused because it has no host.
    const QUrl url(adresse.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

MiseAJourPage::MiseAJourPage(SessionController &controleur, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _urlMiseAJour(controleur.urlMiseAJour())
{
    setObjectName(QStringLiteral("page"));
    // A QWidget subclass does not paint its style sheet background without this.
    setAttribute(Qt::WA_StyledBackground);

    auto *icone = new QLabel(this);
    icone->setPixmap(icones::dessin(icones::Forme::miseAJour, 72, QColor(couleurs::marine)));
    icone->setAlignment(Qt::AlignCenter);
    auto *titre = new QLabel(QStringLiteral("Mise à jour obligatoire"), this);
    titre->setObjectName(QStringLiteral("titreMiseAJour"));
    titre->setAlignment(Qt::AlignCenter);
    donnerRole(titre, Role::titre);
    auto *texte = new QLabel(QStringLiteral("Une nouvelle version de Orvantis est disponible. Installez-la pour "
                                            "continuer : vos données sont conservées sur cet appareil."),
                             this);
    texte->setObjectName(QStringLiteral("texteMiseAJour"));
    texte->setAlignment(Qt::AlignCenter);
    texte->setWordWrap(true);
    donnerRole(texte, Role::secondaire);
    auto *bouton = new QPushButton(icones::icone(icones::Forme::telecharger, Qt::white),
                                   QStringLiteral("Mettre à jour"), this);
    bouton->setObjectName(QStringLiteral("mettreAJour"));
    bouton->setIconSize(QSize(20, 20));
    bouton->setCursor(Qt::PointingHandCursor);
    connect(bouton, &QPushButton::clicked, this, [this] { _mettreAJour(); });

    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(16);
    colonne->addWidget(icone);
    colonne->addWidget(titre);
    colonne->addWidget(texte);
    colonne->addSpacing(8);
    colonne->addWidget(bouton, 0, Qt::AlignHCenter);
    auto *cadre = new QWidget(this);
    cadre->setLayout(colonne);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 24, 24, 24);
    // The stretches above and below share the spare height, which keeps the frame in the middle.
    disposition->addStretch();
    ajouterCentre(disposition, cadre, 460);
    disposition->addStretch();
}

void MiseAJourPage::_mettreAJour()
{
    lancerAction(this, [this, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        // Both are taken before the wait, so that neither is read through a page that may since
        // have been deleted.
        SessionController &controleur = _controleur;
        const std::optional<QString> url = _urlMiseAJour;
        co_await controleur.verifierMiseAJour();
        if (!estAffichee(soi))
            co_return;
        if (controleur.miseAJourDisponible()) {
            NavigationGlobale::aller(new MiseAJourAppPage(controleur, true));
        } else if (url) {
            // Plateforme::ouvrirUrl also takes http and answers a bad address with a mere false,
            // so the https rule is kept here and the refusal leaves as an exception.
            if (!estHttps(*url))
                throw OrvantisException(QStringLiteral("adresse_mise_a_jour_refusee"),
                                        QStringLiteral("Adresse de mise à jour refusée : seule une adresse https "
                                                       "peut être ouverte."));
            // Whether the browser started is not reported: the page stays as it is.
            Plateforme::ouvrirUrl(*url);
        }
    });
}
