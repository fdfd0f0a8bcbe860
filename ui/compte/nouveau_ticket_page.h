#pragma once

#include "ui/compte/envoi_formulaire.h"

#include <QWidget>

#include <QCoro/QCoroTask>

class BoutonOccupe;
class ChampTexte;
class ErreurTexte;
class QButtonGroup;
class QPlainTextEdit;
class SessionController;

// A new message to the support team. Every send from one page carries the
// same ticket UUID, so that a retry after a failure makes no second ticket.
class NouveauTicketPage : public QWidget
{
    Q_OBJECT

public:
    explicit NouveauTicketPage(SessionController &session, QWidget *parent = nullptr);

    const QString &ticketUuid() const { return _uuid; }

Q_SIGNALS:
    // The server accepted the ticket; the page closes right after.
    void envoye();

private:
    void _reconstruire();
    QCoro::Task<> _envoyer();

    SessionController &_session;
    const QString _uuid;
    QString _categorie = QStringLiteral("question");
    EtatFormulaire _etat;

    QButtonGroup *_categories;
    ChampTexte *_sujet;
    QPlainTextEdit *_message;
    ErreurTexte *_texteErreur;
    BoutonOccupe *_bouton;
};
