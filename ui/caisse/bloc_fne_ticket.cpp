#include "ui/caisse/bloc_fne_ticket.h"

#include "data/app_database.h"
#include "ui/caisse/etat_fne_vente.h"
#include "src/widgets/icones.h"
#include "src/widgets/navigateur.h"
#include "src/theme/orvantis_theme.h"
#include "data/requete_surveillee.h"
#include "src/widgets/texte_simple.h"
#include "data/ventes/ventes_ligne_unique.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The server can certify: the chosen environment has its address and the
// server holds its key.
bool certificationConfiguree(AppDatabase &db)
{
    const auto parametres = lireLigneUnique(db, db.fneParametresLocaux());
    if (!parametres)
        return false;
    if (parametres->environnement() == QLatin1String("production"))
        return !parametres->urlProduction().value_or(QString()).isEmpty() && parametres->cleProductionDefinie();
    return !parametres->urlTest().value_or(QString()).isEmpty() && parametres->cleTestDefinie();
}

QLabel *texte(const QString &nom, const QString &contenu, std::optional<QRgb> couleur = std::nullopt)
{
    QLabel *label = texteSimple(nom, couleur ? Role::texte : Role::secondaire, contenu);
    if (couleur)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(*couleur).name()));
    return label;
}

} // namespace

BlocFneTicket::BlocFneTicket(AppDatabase &db, QString venteUuid, QWidget *parent)
    : QWidget(parent)
    , _db(db)
    , _venteUuid(std::move(venteUuid))
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("blocFne"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    // Any write to either table may change the state: a request queued, sent,
    // or a result pulled.
    _surveillance = db.surveiller(QStringLiteral("SELECT 1"), {},
                                  {QStringLiteral("fne_certifications_locales"), QStringLiteral("outbox_ops")},
                                  [this](const auto &) { _afficher(EtatFneVente::lire(_db, _venteUuid)); });
}

BlocFneTicket::~BlocFneTicket() = default;

void BlocFneTicket::_afficher(const EtatFneVente &etat)
{
    if (_boite) {
        _boite->setParent(nullptr);
        retirer(_boite);
        _boite = nullptr;
    }
    const bool certifiee = etat.certification.has_value();
    if (!certifiee && !etat.erreur && !certificationConfiguree(_db)) {
        hide();
        return;
    }
    _boite = new QWidget;
    _boite->setObjectName(QStringLiteral("boiteFne"));
    _boite->setAttribute(Qt::WA_StyledBackground);
    _boite->setStyleSheet(QStringLiteral("#boiteFne { background: %1; border: 1px solid %2; border-radius: 8px; }")
                              .arg(certifiee ? QStringLiteral("rgba(25, 135, 84, 0.08)") : QColor(couleurs::fond).name(),
                                   QColor(certifiee ? couleurs::vert : couleurs::bordure).name()));
    auto *rangee = new QHBoxLayout(_boite);
    rangee->setContentsMargins(12, 10, 12, 10);
    rangee->setSpacing(10);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("iconeFne"));
    icone->setPixmap(certifiee ? icones::dessin(icones::Forme::succes, 22, QColor(couleurs::vert))
                               : icones::dessin(icones::Forme::info, 22, QColor(couleurs::gris)));
    rangee->addWidget(icone, 0, Qt::AlignTop);
    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(4);
    QLabel *titre = texteSimple(QStringLiteral("titreFne"), Role::texte, QStringLiteral("Facture normalisée (FNE)"));
    titre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    colonne->addWidget(titre);
    if (certifiee) {
        colonne->addWidget(texte(QStringLiteral("etatFne"),
                                 QStringLiteral("Certifiée : ") + etat.certification->reference().value_or(QString()),
                                 couleurs::texteChip));
        colonne->addWidget(
            texte(QStringLiteral("noteFne"),
                  QStringLiteral("La référence et le QR code figurent sur le ticket imprimé ou partagé.")));
        if (etat.avoir)
            colonne->addWidget(texte(QStringLiteral("avoirFne"),
                                     QStringLiteral("Avoir émis : ") + etat.avoir->reference().value_or(QString()),
                                     couleurs::rouge));
    } else if (etat.enAttente) {
        colonne->addWidget(texte(QStringLiteral("etatFne"),
                                 QStringLiteral("Demande envoyée : la certification est faite à la prochaine "
                                                "synchronisation (connexion requise)."),
                                 couleurs::attente));
    } else if (!etat.erreur) {
        colonne->addWidget(
            texte(QStringLiteral("etatFne"), QStringLiteral("Cette vente n'est pas encore certifiée."), couleurs::texteChip));
    } else {
        const QString raison = etat.erreur->messageErreur().value_or(etat.erreur->codeErreur().value_or(QString()));
        colonne->addWidget(
            texte(QStringLiteral("etatFne"), QStringLiteral("Dernière tentative refusée : ") + raison, couleurs::rouge));
    }
    rangee->addLayout(colonne, 1);
    _disposition->addWidget(_boite);
    show();
    _boite->show();
}
