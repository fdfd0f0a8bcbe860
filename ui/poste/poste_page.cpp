/*
 * Lets the user choose the cash drawer's printer for this workstation, test it, and read notes on
 * shortcuts and the barcode reader. The constructor lays out the page, then starts _charger(),
 * which brings in the stored name and the printer buttons. The text field is where the name is
 * taken from: the buttons write into it, and both saving and testing read it, pass it to the
 * drawer service and report through one shared message label.
 */
#include "ui/poste/poste_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "data/orvantis_exception.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "poste/tiroir_service.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr int colonnesImprimantes = 2;

QLabel *titreSection(const QString &nom, const QString &texte)
{
    auto *titre = texteSimple(nom, Role::marque, texte);
    titre->setStyleSheet(QStringLiteral("font-size: 17px;"));
    return titre;
}

// The text a failure shows on the page: the drawer's reason alone, a refused
// name behind the invalid-argument prefix, anything else in its own words.
QString texteErreur(const std::exception &erreur)
{
    // A dynamic_cast on a pointer yields null when the type differs, so a failed test falls
    // through to the next and what() is the last resort.
    if (const auto *orvantis = dynamic_cast<const OrvantisException *>(&erreur))
        return orvantis->message();
    if (dynamic_cast<const std::invalid_argument *>(&erreur))
        return QStringLiteral("Argument invalide : ") + QString::fromUtf8(erreur.what());
    return QString::fromUtf8(erreur.what());
}

// Adds two labels and binds no key: the table tells the user about shortcuts and does not create
// them.
void ajouterRaccourci(QGridLayout *grille, int ligne, const QString &touche, const QString &action)
{
    auto *cle = texteSimple(QStringLiteral("touche"), Role::marque, touche);
    cle->setWordWrap(false);
    grille->addWidget(cle, ligne, 0);
    grille->addWidget(texteSimple(QStringLiteral("actionRaccourci"), Role::texte, action), ligne, 1);
}

// Printer names as Windows spells them are what the drawer's command needs;
// elsewhere the note would point at a system that is not there.
QString nomExact()
{
#ifdef Q_OS_WIN
    return QStringLiteral(" (nom exact dans Windows)");
#else
    return {};
#endif
}

} // namespace

// _imprimantes must be declared before _grilleImprimantes in the class, since the grid is
// installed on it and members are initialised in declaration order. Widgets created here without a
// parent get one when a layout takes them.
PostePage::PostePage(TiroirService &tiroir, QWidget *parent)
    : QWidget(parent)
    , _tiroir(tiroir)
    , _champ(new ChampTexte(QStringLiteral("Imprimante du tiroir-caisse")))
    , _legendeImprimantes(texteSimple(QStringLiteral("legendeImprimantes"), Role::petit,
                                      QStringLiteral("Imprimantes de ce poste (cliquez pour choisir) :")))
    , _imprimantes(new QWidget)
    , _grilleImprimantes(new QGridLayout(_imprimantes))
    , _enregistrerBouton(new QPushButton(QStringLiteral("Enregistrer")))
    , _testerBouton(new QPushButton(QStringLiteral("Tester : ouvrir le tiroir")))
    , _message(texteSimple(QStringLiteral("message"), Role::succes))
{
    setObjectName(QStringLiteral("poste"));
    auto *page = new PageTitree(QStringLiteral("Poste de caisse"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    auto *contenu = page->contenu();

    contenu->addWidget(titreSection(QStringLiteral("titreTiroir"), QStringLiteral("Tiroir-caisse")));
    contenu->addWidget(texteSimple(QStringLiteral("noteTiroir"), Role::secondaire,
                                   QStringLiteral("Le tiroir est branché sur l'imprimante de tickets : choisissez "
                                                  "cette imprimante") + nomExact() + QLatin1Char('.')));
    _champ->champ()->setObjectName(QStringLiteral("champ-imprimante"));
    contenu->addWidget(_champ);

    // Hidden until _afficherImprimantes() has at least one name to offer, so a workstation that
    // reports none shows just the text field.
    _legendeImprimantes->hide();
    _imprimantes->hide();
    _imprimantes->setObjectName(QStringLiteral("imprimantes"));
    _grilleImprimantes->setContentsMargins(0, 0, 0, 0);
    _grilleImprimantes->setSpacing(8);
    contenu->addWidget(_legendeImprimantes);
    contenu->addWidget(_imprimantes);

    _enregistrerBouton->setObjectName(QStringLiteral("enregistrer-imprimante"));
    _testerBouton->setObjectName(QStringLiteral("tester-tiroir"));
    _testerBouton->setIcon(icones::icone(icones::Forme::boutique, QColor(couleurs::marine)));
    donnerRole(_testerBouton, Role::contour);
    for (auto *bouton : {_enregistrerBouton, _testerBouton})
        bouton->setCursor(Qt::PointingHandCursor);
    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(12);
    boutons->addWidget(_enregistrerBouton);
    boutons->addWidget(_testerBouton);
    boutons->addStretch();
    contenu->addLayout(boutons);

    _message->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _message->hide();
    contenu->addWidget(_message);

    contenu->addWidget(separateur());
    contenu->addWidget(titreSection(QStringLiteral("titreRaccourcis"), QStringLiteral("Raccourcis clavier")));
    auto *raccourcis = new QGridLayout;
    raccourcis->setHorizontalSpacing(24);
    raccourcis->setColumnStretch(1, 1);
    ajouterRaccourci(raccourcis, 0, QStringLiteral("F1"), QStringLiteral("Accueil"));
    ajouterRaccourci(raccourcis, 1, QStringLiteral("F2"), QStringLiteral("Caisse"));
    ajouterRaccourci(raccourcis, 2, QStringLiteral("F5"), QStringLiteral("Synchroniser maintenant"));
    ajouterRaccourci(raccourcis, 3, QStringLiteral("Ctrl + T"), QStringLiteral("Ouvrir le tiroir-caisse"));
    contenu->addLayout(raccourcis);

    contenu->addWidget(separateur());
    contenu->addWidget(titreSection(QStringLiteral("titreLecteur"), QStringLiteral("Lecteur de code-barres")));
    contenu->addWidget(texteSimple(QStringLiteral("noteLecteur"), Role::secondaire,
                                   QStringLiteral("Une douchette USB fonctionne comme un clavier : dans la caisse, "
                                                  "cliquez dans le champ de recherche et scannez ; le produit est "
                                                  "ajouté au panier.")));

    connect(_enregistrerBouton, &QPushButton::clicked, this, [this] { _enregistrer(); });
    connect(_testerBouton, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _tester(); }); });
    // Comes last because _charger() fills widgets created above.
    lancerAction(this, [this] { return _charger(); });
}

QCoro::Task<> PostePage::_charger()
{
    // Watches the page across the wait below: once it is gone its members must not be touched, so
    // the coroutine stops at the test.
    const QPointer<QWidget> moi(this);
    const QString stockee = _tiroir.imprimante().value_or(QString());
    const QStringList noms = co_await _tiroir.imprimantesWindows();
    if (!estAffichee(moi))
        co_return;
    _champ->champ()->setText(stockee);
    _afficherImprimantes(noms);
}

void PostePage::_afficherImprimantes(const QStringList &noms)
{
    // Old buttons go first, so a second call replaces the list instead of adding to it. Deleting a
    // widget also takes it out of its layout, and findChildren() returns a separate list, so the
    // loop is not disturbed.
    for (auto *ancien : _imprimantes->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        delete ancien;
    for (int i = 0; i < noms.size(); ++i) {
        auto *puce = new QPushButton(noms[i]);
        puce->setObjectName(QStringLiteral("puce-imprimante"));
        puce->setCursor(Qt::PointingHandCursor);
        donnerRole(puce, Role::contour);
        puce->setStyleSheet(QStringLiteral("padding: 4px 12px; font-size: 13px; font-weight: 400;"));
        puce->setToolTip(noms[i]);
        const QString nom = noms[i];
        // Fills the field and saves nothing; the name is stored by the save button or by the test.
        // The lambda holds its own copy, as noms may be gone at the click.
        connect(puce, &QPushButton::clicked, this, [this, nom] { _champ->champ()->setText(nom); });
        // Fills rows from left to right: with 2 columns, names 0 to 4 land at (0, 0), (0, 1), (1,
        // 0), (1, 1) and (2, 0).
        _grilleImprimantes->addWidget(puce, i / colonnesImprimantes, i % colonnesImprimantes);
    }
    _legendeImprimantes->setVisible(!noms.isEmpty());
    _imprimantes->setVisible(!noms.isEmpty());
}

void PostePage::_enregistrer()
{
    try {
        // A refused name leaves by exception, which skips the success message and shows the reason
        // instead.
        _tiroir.definirImprimante(_champ->texte());
        _afficherMessage(QStringLiteral("Imprimante enregistrée pour ce poste."), false);
    } catch (const std::exception &erreur) {
        _afficherMessage(texteErreur(erreur), true);
    }
}

QCoro::Task<> PostePage::_tester()
{
    const QPointer<QWidget> moi(this);
    try {
        // Stores the typed name before opening, so the test goes with what is in the field and not
        // with the last saved printer. The name stays stored even if the opening then fails.
        _tiroir.definirImprimante(_champ->texte());
        const QString texte = co_await _tiroir.ouvrir();
        if (estAffichee(moi))
            _afficherMessage(texte, false);
    } catch (const std::exception &erreur) {
        // The failure may arrive after the wait, when the page can already be gone, so this branch
        // makes the same test as the success.
        if (estAffichee(moi))
            _afficherMessage(texteErreur(erreur), true);
    }
}

void PostePage::_afficherMessage(const QString &texte, bool erreur)
{
    _message->setText(texte);
    // The same label serves successes and failures, so the role is set at each call; otherwise a
    // failure's look would stay on the next success.
    donnerRole(_message, erreur ? Role::erreur : Role::succes);
    _message->setVisible(true);
}
