#pragma once

#include "commerciaux/impaye.h"
#include "domain/monnaie.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class PartageFichiers;
class QButtonGroup;
class QPlainTextEdit;
class QPushButton;
class SessionController;

// The invoice attached to its reminder, built only once the reminder is
// confirmed.
struct PieceFacture
{
    QByteArray pdf;
    QString nomFichier;
};
using FactureEnPdf = std::function<PieceFacture()>;

// The reminder about to go: its message (editable), its channel and the
// files to join; files are only ever added.
class FeuilleRappel : public QDialog
{
public:
    FeuilleRappel(const Impaye &item, const QString &message, PartageFichiers &fichiers, QWidget *parent);

    QString message() const;
    QString canal() const;
    const QStringList &pieces() const { return _pieces; }

    static const QStringList canaux;

private:
    void _majEnvoi();
    void _joindre();

    PartageFichiers &_fichiers;
    QStringList _pieces;
    QPlainTextEdit *_message;
    QButtonGroup *_canaux;
    QPushButton *_joindreBouton;
    QPushButton *_envoyer;
};

// The sheet for one unpaid item, then, once confirmed and while page is
// still shown: the share (but for a call), the reminder recorded and a run
// of the synchronisation asked. A refusal shows its reason in red; the share
// made is not taken back.
QCoro::Task<> rappeler(QWidget *page, SessionController &session, Impaye item, Monnaie monnaie,
                       std::shared_ptr<PartageFichiers> fichiers, FactureEnPdf facture = {});
