/*
 * Builds the form for one label model, held in _m, then saves it or previews it as a PDF.
 * Switches, segments, sliders and the code type write straight into _m, while the name, the free
 * text and the numbers stay in their fields until _courant lays them over a copy of _m. Those
 * direct choices and every edit of a number field end in _redessiner, which brings the widgets
 * back in line with that state. Saving and previewing both start from _controle, which returns a
 * complete model or shows why it refuses. The helpers that create widgets also register them in
 * _nombres, _bascules and _segmentsChoisis, so the constructor calls _redessiner last, once
 * everything it touches exists.
 */
#include "ui/etiquettes/modele_etiquette_page.h"

#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "ui/etiquettes/apercu_etiquettes_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/deux_colonnes.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/etiquettes/echec_etiquettes.h"
#include "ui/etiquettes/etiquettes_page.h"
#include "etiquettes/etiquettes_service.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/segments.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Ties a field's key to the member it edits: _champNombre opens the field from it and _courant
// writes the number back through it. A key spelt differently in the constructor would open an
// empty field whose number never reaches the model.
const std::pair<QString, double ModeleEtiquette::*> millimetres[] = {
    {QStringLiteral("largeur"), &ModeleEtiquette::largeurMm},
    {QStringLiteral("hauteur"), &ModeleEtiquette::hauteurMm},
    {QStringLiteral("marge"), &ModeleEtiquette::margeMm},
    {QStringLiteral("espace"), &ModeleEtiquette::espaceMm}};
// Kept apart from the millimetres because these members are int: _n rounds and bounds what is
// typed for them before _courant converts it.
const std::pair<QString, int ModeleEtiquette::*> entiers[] = {{QStringLiteral("colonnes"), &ModeleEtiquette::colonnes},
                                                            {QStringLiteral("lignes"), &ModeleEtiquette::lignes}};

// Far beyond any valid grid, and small enough for columns × rows to stay an int.
constexpr double grilleMax = 10000;

// Lets _n tell the keys that need a whole number from the millimetre keys, whose decimals are
// kept.
bool estEntier(const QString &cle)
{
    return std::any_of(std::begin(entiers), std::end(entiers), [&](const auto &e) { return e.first == cle; });
}

// One decimal, or "-" for a size that is no number (no column, no row).
QString uneDecimale(double mm)
{
    return std::isfinite(mm) ? FormatFr::reel(mm, 1, 1) : QStringLiteral("-");
}

QLabel *entete(const QString &nom, const QString &texte)
{
    QLabel *titre = texteSimple(nom, Role::texte, texte);
    titre->setStyleSheet(QStringLiteral("font-weight: 700;"));
    titre->setContentsMargins(0, 8, 0, 0);
    return titre;
}

// The value is set before the caller connects valueChanged, so opening the form never writes the
// slider's rounded or bounded position into _m. A name size of 9.6 puts the slider on 10 while _m
// keeps 9.6 until the slider is moved.
QSlider *curseur(const QString &nom, int minimum, int maximum, double valeur)
{
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(nom);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    // Bounded while still a double, because converting a double too large for an int is undefined.
    // On the 6 to 20 slider, a stored 24 opens at 20.
    slider->setValue(int(std::clamp(std::round(valeur), double(minimum), double(maximum))));
    return slider;
}

// Rounds as curseur does, so 9.6 is labelled "10", where the slider stands.
QString sansDecimale(double valeur)
{
    return QString::number(std::round(valeur), 'f', 0);
}

} // namespace

// modele is moved into _m by the initialiser list, so the body must read _m and not the parameter.
ModeleEtiquettePage::ModeleEtiquettePage(SessionController &session, ModeleEtiquette modele, bool existant,
                                         QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _existant(existant)
    , _m(std::move(modele))
    , _nom(new ChampTexte(QStringLiteral("Nom du modèle")))
    , _texte(new ChampTexte(QStringLiteral("Texte libre (ex. PROMO, Made in CI)")))
{
    setObjectName(QStringLiteral("modeleEtiquette"));
    auto *page = new PageTitree(existant ? QStringLiteral("Modifier le modèle") : QStringLiteral("Nouveau modèle"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    auto *oeil = new QToolButton;
    oeil->setObjectName(QStringLiteral("apercu"));
    oeil->setToolTip(QStringLiteral("Aperçu"));
    oeil->setIcon(icones::icone(icones::Forme::oeil, QColor(couleurs::surCouleur)));
    connect(oeil, &QToolButton::clicked, this, &ModeleEtiquettePage::_apercu);
    page->ajouterAction(oeil);

    QVBoxLayout *contenu = page->contenu();
    contenu->setContentsMargins(16, 16, 16, 16);
    contenu->setSpacing(12);

    _nom->setObjectName(QStringLiteral("nom"));
    _nom->champ()->setText(_m.nom);
    contenu->addWidget(_nom);

    contenu->addWidget(entete(QStringLiteral("titreFormat"), QStringLiteral("Format")));
    // The segment flagged true is the one shown chosen when the stored mode is neither of the two
    // values. That is display only: _m.mode changes on a click.
    contenu->addWidget(_segments(QStringLiteral("mode"),
                                 {{QStringLiteral("Rouleau / étiquette seule"), QStringLiteral("rouleau"), std::nullopt, true},
                                  {QStringLiteral("Planche A4"), QStringLiteral("planche")}},
                                 &ModeleEtiquette::mode));
    // The fields of both modes are always built and _redessiner shows one group at a time. Numbers
    // typed for one mode therefore survive a switch to the other and back.
    _planche = new QWidget;
    _planche->setObjectName(QStringLiteral("champsPlanche"));
    auto *planche = new QVBoxLayout(_planche);
    planche->setContentsMargins(0, 0, 0, 0);
    planche->setSpacing(12);
    planche->addWidget(deuxColonnes(_champNombre(QStringLiteral("colonnes"), QStringLiteral("Colonnes"), true),
                                    _champNombre(QStringLiteral("lignes"), QStringLiteral("Lignes"), true)));
    planche->addWidget(deuxColonnes(_champNombre(QStringLiteral("marge"), QStringLiteral("Marge (mm)")),
                                    _champNombre(QStringLiteral("espace"), QStringLiteral("Espace (mm)"))));
    _taille = texteSimple(QStringLiteral("tailleEtiquette"), Role::petit);
    planche->addWidget(_taille);
    contenu->addWidget(_planche);
    _rouleau = deuxColonnes(_champNombre(QStringLiteral("largeur"), QStringLiteral("Largeur (mm)")),
                            _champNombre(QStringLiteral("hauteur"), QStringLiteral("Hauteur (mm)")));
    _rouleau->setObjectName(QStringLiteral("champsRouleau"));
    contenu->addWidget(_rouleau);

    contenu->addWidget(separateur());
    contenu->addWidget(entete(QStringLiteral("titreInformations"), QStringLiteral("Informations affichées")));
    // One row per switch, in display order: object name, label, and the member the switch flips. A
    // new boolean of the model only needs a row here to be shown, changed and saved with the rest.
    const std::tuple<const char *, const char *, bool ModeleEtiquette::*> informations[] = {
        {"afficherSociete", "Nom de la société", &ModeleEtiquette::afficherSociete},
        {"afficherNom", "Nom du produit", &ModeleEtiquette::afficherNom},
        {"afficherPrix", "Prix de vente", &ModeleEtiquette::afficherPrix},
        {"afficherCodeBarres", "Code-barres (dessin)", &ModeleEtiquette::afficherCodeBarres},
        {"afficherNumero", "Numéro du code-barres", &ModeleEtiquette::afficherNumero},
        {"afficherFamille", "Famille", &ModeleEtiquette::afficherFamille},
        {"afficherUnite", "Unité (kg, pce...)", &ModeleEtiquette::afficherUnite},
        {"afficherDate", "Date d'impression", &ModeleEtiquette::afficherDate}};
    for (const auto &[nom, libelle, champ] : informations)
        contenu->addWidget(_interrupteur(QString::fromUtf8(nom), QString::fromUtf8(libelle), champ));

    _texte->setObjectName(QStringLiteral("texteLibre"));
    // Set before the text, as QLineEdit cuts whatever exceeds its limit: a stored text of 50
    // characters opens, and is saved again, with its first 40.
    _texte->champ()->setMaxLength(40);
    _texte->champ()->setText(_m.texteLibre);
    contenu->addWidget(_texte);

    contenu->addWidget(separateur());
    contenu->addWidget(entete(QStringLiteral("titreStyle"), QStringLiteral("Style")));
    _libelleTailleNom = texteSimple(QStringLiteral("libelleTailleNom"), Role::texte);
    _tailleNom = curseur(QStringLiteral("tailleNom"), 6, 20, _m.tailleNom);
    // The slider gives an int, so once moved the size is a whole number. _redessiner then
    // refreshes the label above it.
    connect(_tailleNom, &QSlider::valueChanged, this, [this](int valeur) {
        _m.tailleNom = valeur;
        _redessiner();
    });
    _libelleTaillePrix = texteSimple(QStringLiteral("libelleTaillePrix"), Role::texte);
    _taillePrix = curseur(QStringLiteral("taillePrix"), 8, 40, _m.taillePrix);
    connect(_taillePrix, &QSlider::valueChanged, this, [this](int valeur) {
        _m.taillePrix = valeur;
        _redessiner();
    });
    for (QWidget *w : std::initializer_list<QWidget *>{_libelleTailleNom, _tailleNom, _libelleTaillePrix, _taillePrix})
        contenu->addWidget(w);
    contenu->addWidget(_segments(QStringLiteral("alignement"),
                                 {{QStringLiteral("Gauche"), QStringLiteral("gauche"), icones::Forme::alignerGauche},
                                  {QStringLiteral("Centre"), QStringLiteral("centre"), icones::Forme::alignerCentre, true},
                                  {QStringLiteral("Droite"), QStringLiteral("droite"), icones::Forme::alignerDroite}},
                                 &ModeleEtiquette::alignement));

    _typeCode = new QComboBox;
    _typeCode->setObjectName(QStringLiteral("typeCode"));
    const std::pair<const char *, const char *> types[] = {{"Automatique (EAN-13 ou Code 128)", "auto"},
                                                           {"Code 128", "code128"},
                                                           {"EAN-13 (si le code est valide)", "ean13"},
                                                           {"QR code", "qr"}};
    for (const auto &[libelle, code] : types)
        _typeCode->addItem(QString::fromUtf8(libelle), QString::fromUtf8(code));
    // activated fires for a choice made by the user and not for setCurrentIndex. _redessiner can
    // thus show the first entry for an unknown code type without overwriting the one in _m.
    connect(_typeCode, &QComboBox::activated, this, [this](int i) {
        _m.typeCodeBarres = _typeCode->itemData(i).toString();
        _redessiner();
    });
    contenu->addWidget(texteSimple(QStringLiteral("titreTypeCode"), Role::petit, QStringLiteral("Type de code")));
    contenu->addWidget(_typeCode);
    contenu->addWidget(_interrupteur(QStringLiteral("bordure"), QStringLiteral("Cadre autour de l'étiquette"),
                                     &ModeleEtiquette::bordure));

    auto *enregistrer = new QPushButton(icones::icone(icones::Forme::valider, QColor(couleurs::surCouleur)),
                                        QStringLiteral("Enregistrer le modèle"));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    donnerRole(enregistrer, Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &ModeleEtiquettePage::_enregistrer);
    auto *exemple = new QPushButton(icones::icone(icones::Forme::oeil, QColor(couleurs::marine)),
                                    QStringLiteral("Aperçu avec un produit d'exemple"));
    exemple->setObjectName(QStringLiteral("apercuExemple"));
    donnerRole(exemple, Role::contour);
    connect(exemple, &QPushButton::clicked, this, &ModeleEtiquettePage::_apercu);
    contenu->addSpacing(8);
    contenu->addWidget(enregistrer);
    contenu->addWidget(exemple);
    // The first drawing ticks the switches and segments, fills the size and slider labels and
    // hides the fields of the unused mode, none of which was done while building.
    _redessiner();
}

// A whole value prints with no decimal part, 50 as "50". Others take the shortest text that reads
// back as the same double, 64.5 as "64.5", so opening and saving without typing does not shift a
// size. The separator is a point, which _lu reads like a comma.
QString ModeleEtiquettePage::_s(double valeur)
{
    if (std::isfinite(valeur) && valeur == std::round(valeur))
        return QString::number(valeur, 'f', 0);
    return QString::number(valeur, 'g', QLocale::FloatingPointShortest);
}

// For a whole-number key, "2,6" gives 3 and "99999" gives 10000; the bound keeps the int
// conversion in _courant within range. repli comes back as it is when the field does not read, so
// a caller who must tell the two cases apart needs _lu.
double ModeleEtiquettePage::_n(const QString &cle, double repli) const
{
    const std::optional<double> valeur = _lu(cle);
    if (!valeur)
        return repli;
    if (estEntier(cle))
        return std::clamp(std::round(*valeur), -grilleMax, grilleMax);
    return *valeur;
}

std::optional<double> ModeleEtiquettePage::_lu(const QString &cle) const
{
    const ChampTexte *champ = _nombres.value(cle);
    if (!champ)
        return std::nullopt;
    bool lu = false;
    const double valeur = champ->texte().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&lu);
    if (!lu || !std::isfinite(valeur))
        return std::nullopt;
    return valeur;
}

// Readability is tested on the fields themselves, because _courant replaces an unreadable number
// with the one in _m: without that test a typing mistake would be saved silently as the former
// value. The name is already trimmed, so one made of spaces counts as missing.
std::optional<ModeleEtiquette> ModeleEtiquettePage::_controle()
{
    const ModeleEtiquette modele = _courant();
    // The other mode's fields are hidden and not used.
    const auto illisible = [this](const char *cle) {
        const QString nom = QString::fromLatin1(cle);
        // isVisibleTo(this) looks at the hidden state up to this page, so it answers for the
        // mode's group even when the page itself is not on screen. An unreadable field of the
        // hidden mode blocks nothing, and its member keeps the value of _m.
        return _nombres.value(nom)->isVisibleTo(this) && !_lu(nom);
    };
    if (!controlerChamps(this, {{_nom, modele.nom.isEmpty(), QStringLiteral("Donnez un nom au modèle.")},
                                {_nombres.value(QStringLiteral("colonnes")), illisible("colonnes"),
                                 QStringLiteral("Nombre de colonnes invalide.")},
                                {_nombres.value(QStringLiteral("lignes")), illisible("lignes"),
                                 QStringLiteral("Nombre de lignes invalide.")},
                                {_nombres.value(QStringLiteral("marge")), illisible("marge"),
                                 QStringLiteral("Marge invalide.")},
                                {_nombres.value(QStringLiteral("espace")), illisible("espace"),
                                 QStringLiteral("Espace invalide.")},
                                {_nombres.value(QStringLiteral("largeur")), illisible("largeur"),
                                 QStringLiteral("Largeur invalide.")},
                                {_nombres.value(QStringLiteral("hauteur")), illisible("hauteur"),
                                 QStringLiteral("Hauteur invalide.")}}))
        return std::nullopt;
    // Runs only once the shown fields read, so the model's rules judge the numbers typed and not
    // values put in their place.
    if (const auto erreur = modele.erreur()) {
        afficherSnack(this, *erreur, Role::erreur);
        return std::nullopt;
    }
    return modele;
}

// Works on a copy and leaves _m alone, so it can run at every keystroke. If the width opened at 50
// and its field is emptied, the result holds 50 until a number reads again; the fallback is the
// opening value, not the last one typed.
ModeleEtiquette ModeleEtiquettePage::_courant() const
{
    ModeleEtiquette modele = _m;
    modele.nom = _nom->texte().trimmed();
    modele.texteLibre = _texte->texte();
    for (const auto &[cle, champ] : millimetres)
        modele.*champ = _n(cle, _m.*champ);
    // The conversion fits an int in both cases: a number read is within 10000 either way, and the
    // fallback was an int already.
    for (const auto &[cle, champ] : entiers)
        modele.*champ = int(_n(cle, _m.*champ));
    return modele;
}

// cle serves as object name, as key in _nombres and as the link to a model member, so it must
// appear in millimetres or entiers.
ChampTexte *ModeleEtiquettePage::_champNombre(const QString &cle, const QString &label, bool entier)
{
    auto *champ = new ChampTexte(label);
    champ->setObjectName(cle);
    // Only a hint for on-screen keyboards: letters can still be typed or pasted, which is why _lu
    // checks the text.
    champ->champ()->setInputMethodHints(entier ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
    for (const auto &[nom, membre] : millimetres) {
        if (nom == cle)
            champ->champ()->setText(_s(_m.*membre));
    }
    for (const auto &[nom, membre] : entiers) {
        if (nom == cle)
            champ->champ()->setText(QString::number(_m.*membre));
    }
    // Connected after the opening text is set. Earlier, that setText would call _redessiner while
    // _taille and the widgets after it are still null.
    connect(champ->champ(), &QLineEdit::textChanged, this, [this] { _redessiner(); });
    _nombres.insert(cle, champ);
    return champ;
}

// Registers the switch with its member in _bascules and leaves it unticked; _redessiner gives it
// its state.
QWidget *ModeleEtiquettePage::_interrupteur(const QString &nom, const QString &label, bool ModeleEtiquette::*champ)
{
    auto *bascule = new Interrupteur;
    bascule->setObjectName(nom);
    bascule->setAccessibleName(label);
    // The new state is computed from _m and not read from the switch, then _redessiner sets the
    // switch to match, so the two cannot drift apart.
    connect(bascule, &Interrupteur::clicked, this, [this, champ] {
        _m.*champ = !(_m.*champ);
        _redessiner();
    });
    _bascules.emplace_back(bascule, champ);
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("ligne-") + nom);
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 2, 0, 2);
    rangee->addWidget(texteSimple(QStringLiteral("libelle"), Role::texte, label), 1);
    rangee->addWidget(bascule);
    return ligne;
}

// Makes one button per allowed value of a text member. A click stores the value, and a test kept
// in _segmentsChoisis tells _redessiner which button to tick.
QWidget *ModeleEtiquettePage::_segments(const QString &nom, const std::vector<Segment> &segments,
                                        QString ModeleEtiquette::*champ)
{
    auto *boite = new QWidget;
    boite->setObjectName(nom);
    boite->setStyleSheet(feuilleSegments());
    auto *rangee = new QHBoxLayout(boite);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    // A QButtonGroup is exclusive by default: ticking one button unticks its neighbour, and the
    // ticked one cannot be unticked alone. Each list of segments therefore needs one answer of
    // true, which the default segment provides for unknown values.
    auto *groupe = new QButtonGroup(boite);
    // Gathered in full before the buttons are made, since each test must know all the values to
    // recognise one that no segment names.
    QStringList valeurs;
    for (const Segment &segment : segments)
        valeurs.append(segment.valeur);
    for (const Segment &segment : segments) {
        auto *bouton = new QPushButton(segment.texte);
        bouton->setObjectName(segment.valeur);
        if (segment.icone)
            bouton->setIcon(icones::icone(*segment.icone, QColor(couleurs::marine)));
        bouton->setCheckable(true);
        bouton->setAutoDefault(false);
        groupe->addButton(bouton);
        rangee->addWidget(bouton, 1);
        connect(bouton, &QPushButton::clicked, this, [this, champ, valeur = segment.valeur] {
            _m.*champ = valeur;
            _redessiner();
        });
        // valeurs and segment are copied because the test outlives this call, while _m is read
        // afresh each time. With an alignment stored as "justifie", no value matches and the list
        // does not hold it, so "centre" is ticked.
        _segmentsChoisis.emplace_back(bouton, [this, champ, valeurs, segment] {
            const QString &actuelle = _m.*champ;
            return actuelle == segment.valeur || (segment.parDefaut && !valeurs.contains(actuelle));
        });
    }
    return boite;
}

// The mode comes from _m and the computed size from _courant, which includes the numbers being
// typed. The number fields are left untouched, so the cursor does not jump while the user types,
// and for the sliders only the labels are written.
void ModeleEtiquettePage::_redessiner()
{
    const ModeleEtiquette courant = _courant();
    _planche->setVisible(_m.estPlanche());
    _rouleau->setVisible(!_m.estPlanche());
    // The two sizes go in one arg call and the count in a second, which fills the remaining %3.
    _taille->setText(QStringLiteral("Étiquette : %1 x %2 mm, %3 par feuille")
                         .arg(uneDecimale(courant.largeurEtiquetteMm()), uneDecimale(courant.hauteurEtiquetteMm()))
                         .arg(courant.etiquettesParPage()));
    for (const auto &[bascule, champ] : _bascules)
        bascule->setChecked(_m.*champ);
    for (const auto &[bouton, choisi] : _segmentsChoisis)
        bouton->setChecked(choisi());
    _libelleTailleNom->setText(QStringLiteral("Taille du nom : ") + sansDecimale(_m.tailleNom));
    _libelleTaillePrix->setText(QStringLiteral("Taille du prix : ") + sansDecimale(_m.taillePrix));
    // findData gives -1 for a code type that is not in the list, and max turns it into 0, the
    // automatic entry.
    _typeCode->setCurrentIndex(std::max(0, _typeCode->findData(_m.typeCodeBarres)));
}

// Nothing is written unless _controle accepts the form, and on a failed save the page stays open
// with what was typed.
void ModeleEtiquettePage::_enregistrer()
{
    std::optional<ModeleEtiquette> controle = _controle();
    if (!controle)
        return;
    // A reference to the checked copy, not to _m: a new id goes to the saved model only, and a
    // second try after a failure starts again from _m.
    ModeleEtiquette &modele = *controle;
    // A built-in model is never overwritten.
    if (!_existant && modele.estPredefini())
        modele.id = ModeleEtiquette::nouvelId();
    if (!reussir(this, [&] { EtiquettesService(*_session.db()).sauvegarder(modele); }))
        return;
    // Sent after the id is settled and before the page closes, so listeners get the id really
    // saved.
    Q_EMIT enregistre(modele.id);
    fermerPage(this);
}

// Previews the form as it stands, under the same checks as saving but without storing the model.
// The sample's barcode is a valid EAN-13, so that type can be previewed too: 26 + 3 × 25 = 101,
// and the last digit, 9, brings it to 110.
void ModeleEtiquettePage::_apercu()
{
    const std::optional<ModeleEtiquette> controle = _controle();
    if (!controle)
        return;
    const ModeleEtiquette &modele = *controle;
    // Exists only for this preview.
    const ProduitLocal exemple({.uuid = QStringLiteral("exemple"),
                                .codebarre = QStringLiteral("6001234567899"),
                                .libelle = QStringLiteral("Riz parfume 5 kg"),
                                .familleUuid = std::nullopt,
                                .unite = QStringLiteral("sac"),
                                .tvaCode = std::nullopt,
                                .prixAchatMineur = 0,
                                .prixVenteMineur = 3500,
                                .prixAchatHtMineur = 0,
                                .cmupDix = 0,
                                .quantiteAlerteMilli = std::nullopt,
                                .stockMilli = 0,
                                .statut = texteDe(ProduitLocalStatut::ac),
                                .majLe = std::nullopt,
                                .categorieUuid = std::nullopt,
                                .typeProduit = QStringLiteral("Simple"),
                                .stockPrepareMilli = 0,
                                .gestionStock = true});
    // Filled inside the call that catches exceptions; on failure the method reports and returns,
    // so no preview opens on empty bytes.
    QByteArray octets;
    if (const std::exception_ptr echec =
            echecDe([&] { octets = EtiquettesPage::_pdf(*_session.db(), modele, {LigneEtiquette{exemple, 1}}); })) {
        signalerEchecEtiquettes(this, echec);
        return;
    }
    // The page format comes from the same checked model as the PDF, so the two agree.
    NavigationGlobale::empiler(new ApercuEtiquettesPage(octets, EtiquettesPage::_formatPage(modele)));
}
