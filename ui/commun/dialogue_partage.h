#pragma once

#include "ui/commun/sortie_document.h"
#include "socle/theme/orvantis_theme.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// What the desktop offers in place of a share sheet: the file saved where
// the user chooses or opened in its program, the text saved or copied, a
// message started in the mail program. Each outcome is said in the dialog.
class DialoguePartage : public QDialog
{
public:
    // The path the user picks to write to, given a caption, a proposed path
    // and a filter; empty when given up.
    using ChoisirFichier = std::function<QString(QWidget *parent, const QString &titre, const QString &propose,
                                                 const QString &filtre)>;

    static QString choisirParDialogue(QWidget *parent, const QString &titre, const QString &propose,
                                      const QString &filtre);

    DialoguePartage(Partage partage, QWidget *parent = nullptr, ChoisirFichier choisir = choisirParDialogue);
    // The files it wrote to the private folder go with it: a payslip or an
    // invoice is not left in a temporary folder once shared.
    ~DialoguePartage() override;

private:
    QPushButton *_bouton(const QString &nom, const QString &libelle, std::function<std::optional<QString>()> action);
    // Runs action and shows its confirmation, or its failure in red; nothing
    // when it gives none (the user gave up).
    void _tenter(const std::function<std::optional<QString>()> &action);
    void _signaler(const QString &texte, Role role);

    std::optional<QString> _enregistrer(const QString &titre, const QString &nom, const QString &filtre,
                                        const QByteArray &octets);
    std::optional<QString> _ouvrir();
    std::optional<QString> _envoyer();

    Partage _partage;
    ChoisirFichier _choisir;
    QLabel *_etat;
    QStringList _temporaires;
};
