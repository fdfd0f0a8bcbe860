#pragma once

#include "fidelite/detail_fidelite_client.h"

#include <QFrame>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// A client's loyalty as the server last sent it: the balance, the card code,
// the next tier, the rewards and the point movements, read again at every
// change of the client's row; the card can be shared or printed from here.
// Nothing shows while the client is not in the local table.
class FideliteClientSection : public QFrame
{
public:
    // parent: the form it sits in; it is shown and hidden there, never as a
    // window of its own.
    FideliteClientSection(SessionController &session, QString clientUuid, QWidget *parent);
    ~FideliteClientSection() override;

    // Runs one card action; a failure shows "Action impossible : " and its
    // text on a red bar.
    void _action(std::function<QCoro::Task<>()> action);

private:
    void _relire();
    void _reconstruire(const DetailFideliteClient &detail);
    QWidget *_entete(const DetailFideliteClient &detail) const;
    QWidget *_historique(const DetailFideliteClient &detail);
    QWidget *_boutons(const DetailFideliteClient &detail);

    SessionController &_session;
    QString _clientUuid;
    QVBoxLayout *_disposition;
    QWidget *_contenu = nullptr;
    bool _historiqueOuvert = false;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
