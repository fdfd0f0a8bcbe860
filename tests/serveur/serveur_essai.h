#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One scripted answer of the test server.
struct ReponseEssai
{
    int statut = 200;
    QByteArray corps{};
    QList<QPair<QByteArray, QByteArray>> entetes{};
    // Waits this long before answering (time-out tests).
    std::chrono::milliseconds delai{0};
    // Closes the connection without answering.
    bool couper = false;
    // Waits for relacher() before answering (a request still running).
    bool retenue = false;
    // Sent as the Content-Length in place of the body's own length.
    std::optional<qint64> longueurAnnoncee{};
    // Sent in chunks of this many bytes, without any Content-Length.
    qsizetype morceaux = 0;

    static ReponseEssai json(int statut, const nlohmann::ordered_json &corps);
};

// One request as the server received it.
struct RequeteRecue
{
    QByteArray methode;
    QString chemin;
    QUrlQuery query;
    // In the order they arrived; names as sent.
    QList<QPair<QByteArray, QByteArray>> entetes;
    QByteArray corps;

    QByteArray entete(const QByteArray &nom) const;  // case-insensitive; empty when absent
    bool aEntete(const QByteArray &nom) const;
    nlohmann::ordered_json json() const;             // the body parsed, keys in order
};

// A local HTTP(S) server on 127.0.0.1 that each test scripts per method and
// path, and that records every request.
class ServeurEssai
{
public:
    enum class Mode { http, https };

    // Port 0: any free port.
    explicit ServeurEssai(Mode mode = Mode::http, quint16 port = 0);
    ~ServeurEssai();

    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    QString adresse() const;

    // Answers in the order scripted; the last answer repeats. A request
    // nobody scripted gets 404 {"message": "non scripté"}.
    void repondre(const QByteArray &methode, const QString &chemin, ReponseEssai reponse);
    // Answers each request to that path with what the function makes of it;
    // takes the place of any scripted answer there.
    void repondreSelon(const QByteArray &methode, const QString &chemin,
                       std::function<ReponseEssai(const RequeteRecue &)> reponse);

    const std::vector<RequeteRecue> &requetes() const;
    void oublierRequetes();

    // The network goes: every connection is dropped and a new one refused, so
    // that a request fails before anything leaves. Every answer closes its
    // connection, so that none is kept open across the cut.
    void couperReseau();
    // Listens again, on the same port.
    void retablirReseau();
    // Requests to that path are handled as scripted (a server that keeps
    // state does what they ask), then the connection drops before the
    // answer, as when the network goes on the way back.
    void perdreReponses(const QByteArray &methode, const QString &chemin);

    // Answers every held request now; those held later wait for the next call.
    void relacher();
    int retenues() const;

    // The self-signed certificate of the https mode, made when the server
    // starts, for a test that must trust it.
    QSslCertificate certificat() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
