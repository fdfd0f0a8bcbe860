#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AppDatabase;
class OutboxOp;
class QLabel;
class RequeteSurveillee;

// Whether a sale has reached the server, redrawn at every change of its
// creation operation's outbox row: confirmed, refused with the server's
// message, or waiting (also when the row is gone).
class LigneSynchroVente : public QWidget
{
public:
    LigneSynchroVente(AppDatabase &db, const QString &opUuid, QWidget *parent = nullptr);
    ~LigneSynchroVente() override;

    QLabel *texte() const { return _texte; }

private:
    void _afficher(const std::optional<OutboxOp> &operation);

    QLabel *_icone;
    QLabel *_texte;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
