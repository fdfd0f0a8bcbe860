/*
 * Builds the share dialog from a Partage. Its bytes bring the save, open and attachment-note rows,
 * and its text brings the save and copy buttons. Each button built by _bouton runs its action
 * through _tenter, and the outcome goes into the one status label, _etat. An action returns a
 * message when it succeeds, returns nothing when the user gave up, and throws when it fails. Files
 * written so that another program can open them are listed in _temporaires and removed with the
 * dialog.
 */
#include "ui/commun/dialogue_partage.h"

#include "socle/widgets/action_page.h"
#include "documents/fichier_prive.h"
#include "socle/base/message_utilisateur.h"
#include "data/orvantis_exception.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Every character but the unreserved ones is escaped, so that "&", "=",
// "+", "#" or "%" in a text cannot end or change the field it is in.
QString encoder(const QString &texte)
{
    // The text is escaped as UTF-8 bytes, so "é" becomes "%C3%A9" and "A & B" becomes
    // "A%20%26%20B". The result is plain ASCII, which fromLatin1 reads without loss.
    return QString::fromLatin1(QUrl::toPercentEncoding(texte));
}

QUrl adresseCourriel(const QString &sujet, const QString &corps)
{
    QUrlQuery requete;
    requete.addQueryItem(QStringLiteral("subject"), encoder(sujet));
    // Mail links end their lines with CR LF.
    if (!corps.isEmpty())
        requete.addQueryItem(QStringLiteral("body"),
                             encoder(QString(corps).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
    // No path is set, so the link starts as "mailto:?subject=" and the recipient is left for the
    // user to fill in.
    QUrl adresse;
    adresse.setScheme(QStringLiteral("mailto"));
    adresse.setQuery(requete);
    return adresse;
}

QString dansDocuments(const QString &nom)
{
    // QDir::filePath returns an absolute nom unchanged and does not look whether the file exists,
    // so nom has to be a plain file name by the time it gets here.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(nom);
}

QLabel *ligne(const QString &contenu, const QString &nom, QWidget *parent)
{
    auto *etiquette = new QLabel(contenu, parent);
    etiquette->setObjectName(nom);
    // Subjects and file names are data: with the default format, a text holding tags could be
    // drawn as rich text instead of as it is written.
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    return etiquette;
}

} // namespace

QString DialoguePartage::choisirParDialogue(QWidget *parent, const QString &titre, const QString &propose,
                                            const QString &filtre)
{
    return QFileDialog::getSaveFileName(parent, titre, propose, filtre);
}

// The initializers move partage and choisir into the members, so the body and the button actions
// read _partage. The actions capture this and not copies of the bytes, which works because the
// buttons are children of the dialog and go with it.
DialoguePartage::DialoguePartage(Partage partage, QWidget *parent, ChoisirFichier choisir)
    : QDialog(parent)
    , _partage(std::move(partage))
    , _choisir(std::move(choisir))
    , _etat(ligne(QString(), QStringLiteral("etat"), this))
{
    setObjectName(QStringLiteral("partage"));
    setWindowTitle(_partage.sujet);
    setModal(true);
    setMinimumWidth(420);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(10);
    disposition->addWidget(ligne(_partage.sujet, QStringLiteral("titreDialogue"), this));
    // A text shared alone (a report's figures) has no file to save or open.
    const bool avecFichier = !_partage.octets.isEmpty();
    if (avecFichier) {
        auto *fichier = ligne(_partage.nomFichier, QStringLiteral("nomFichier"), this);
        donnerRole(fichier, Role::secondaire);
        disposition->addWidget(fichier);
        disposition->addWidget(_bouton(QStringLiteral("enregistrerPdf"), QStringLiteral("Enregistrer le PDF..."), [this] {
            return _enregistrer(QStringLiteral("Enregistrer le PDF"), _partage.nomFichier, QStringLiteral("PDF (*.pdf)"),
                                _partage.octets);
        }));
    }
    if (!_partage.texte.isEmpty()) {
        disposition->addWidget(
            _bouton(QStringLiteral("enregistrerTexte"), QStringLiteral("Enregistrer le texte..."), [this] {
                // Only the last extension is replaced: "releve.mars.pdf" is proposed as
                // "releve.mars.txt".
                return _enregistrer(QStringLiteral("Enregistrer le texte"),
                                    QFileInfo(_partage.nomFichier).completeBaseName() + QStringLiteral(".txt"),
                                    QStringLiteral("Texte (*.txt)"), _partage.texte.toUtf8());
            }));
        disposition->addWidget(_bouton(QStringLiteral("copierTexte"), QStringLiteral("Copier le texte"), [this] {
            QGuiApplication::clipboard()->setText(_partage.texte);
            return std::optional(QStringLiteral("Texte copié dans le presse-papiers."));
        }));
    }
    if (avecFichier)
        disposition->addWidget(_bouton(QStringLiteral("ouvrir"), QStringLiteral("Ouvrir"), [this] { return _ouvrir(); }));
    disposition->addWidget(
        _bouton(QStringLiteral("envoyer"), QStringLiteral("Envoyer par e-mail"), [this] { return _envoyer(); }));
    if (avecFichier) {
        auto *note = ligne(QStringLiteral("Le message s'ouvre sans le PDF : un lien e-mail ne peut pas joindre de "
                                          "fichier, joignez-le à la main."),
                           QStringLiteral("noteCourriel"), this);
        donnerRole(note, Role::petit);
        disposition->addWidget(note);
    }

    // Hidden until the first outcome, so that the empty label takes no room in the layout;
    // _signaler shows it.
    _etat->hide();
    disposition->addWidget(_etat);

    auto *fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("fermer"));
    donnerRole(fermer, Role::texte);
    fermer->setAutoDefault(false);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    auto *pied = new QHBoxLayout;
    pied->addStretch();
    pied->addWidget(fermer);
    disposition->addLayout(pied);
}

DialoguePartage::~DialoguePartage()
{
    // Only the files written by _ouvrir are listed here; those saved through _enregistrer belong
    // to the user and stay. The const view keeps the loop from detaching the list.
    for (const QString &chemin : std::as_const(_temporaires))
        QFile::remove(chemin);
}

QPushButton *DialoguePartage::_bouton(const QString &nom, const QString &libelle,
                                      std::function<std::optional<QString>()> action)
{
    auto *bouton = new QPushButton(libelle, this);
    bouton->setObjectName(nom);
    donnerRole(bouton, Role::contour);
    // In a QDialog a push button is auto-default unless told otherwise, and Enter would then press
    // one of them. With this off here and on "Fermer", Enter starts no action by surprise.
    bouton->setAutoDefault(false);
    connect(bouton, &QPushButton::clicked, this, [this, action = std::move(action)] { _tenter(action); });
    return bouton;
}

void DialoguePartage::_tenter(const std::function<std::optional<QString>()> &action)
{
    std::optional<QString> confirmation;
    // The action runs inside echecDe, which hands back what was thrown as a pointer. An exception
    // must not leave a slot and cross Qt's event loop, so actions can throw freely only because
    // they are called from here.
    if (const std::exception_ptr echec = echecDe([&] { confirmation = action(); })) {
        _signaler(messageEchec(echec), Role::erreur);
        return;
    }
    // When the user gave up, the label is left as it was, with the message of an earlier action if
    // there was one.
    if (confirmation)
        _signaler(*confirmation, Role::succes);
}

void DialoguePartage::_signaler(const QString &texte, Role role)
{
    _etat->setText(texte);
    // The same label serves for successes and failures, so its role is set anew with each text;
    // otherwise a success after a failure would keep the error's look.
    donnerRole(_etat, role);
    _etat->show();
}

std::optional<QString> DialoguePartage::_enregistrer(const QString &titre, const QString &nom, const QString &filtre,
                                                     const QByteArray &octets)
{
    // Every proposed name comes from the share's file name: one that is no
    // plain file name could propose another folder.
    verifierNomFichier(_partage.nomFichier);
    const QString chemin = _choisir(this, titre, dansDocuments(nom), filtre);
    // An empty path means that the picker was closed without a choice. Returning nullopt makes
    // _tenter say nothing.
    if (chemin.isEmpty())
        return std::nullopt;
    ecrireFichier(chemin, octets);
    return QStringLiteral("Enregistré : ") + QDir::toNativeSeparators(chemin);
}

std::optional<QString> DialoguePartage::_ouvrir()
{
    const QString chemin = ecrireFichierPrive(_partage.nomFichier, _partage.octets);
    // The path is noted before the opening is tried, so the file is still removed with the dialog
    // when no program takes it. A second click that gives the same path adds no duplicate.
    if (!_temporaires.contains(chemin))
        _temporaires << chemin;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(chemin)))
        throw OrvantisException(QStringLiteral("ouverture_impossible"),
                                QStringLiteral("Aucun programme n'a pu ouvrir le fichier."));
    return QStringLiteral("Fichier ouvert.");
}

std::optional<QString> DialoguePartage::_envoyer()
{
    // The message carries the subject and the text only, never the bytes; an empty text leaves the
    // body field out of the link.
    if (!QDesktopServices::openUrl(adresseCourriel(_partage.sujet, _partage.texte)))
        throw OrvantisException(QStringLiteral("messagerie_absente"),
                                QStringLiteral("Aucune messagerie n'a pu s'ouvrir."));
    return QStringLiteral("Message ouvert dans la messagerie.");
}
