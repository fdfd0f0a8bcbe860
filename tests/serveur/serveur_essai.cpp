#include "tests/serveur/serveur_essai.h"

#include "tests/serveur/certificat_auto_signe.h"

#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

ReponseEssai ReponseEssai::json(int statut, const nlohmann::ordered_json &corps)
{
    // dump() writes compact text with the keys in insertion order, so {"n", 1} becomes {"n":1}.
    return {.statut = statut,
            .corps = QByteArray::fromStdString(corps.dump()),
            .entetes = {{"Content-Type", "application/json"}}};
}

QByteArray RequeteRecue::entete(const QByteArray &nom) const
{
    // With a repeated header, the first one received wins.
    for (const auto &[cle, valeur] : entetes) {
        if (cle.compare(nom, Qt::CaseInsensitive) == 0)
            return valeur;
    }
    // A header sent with no value gives the same empty result; aEntete() tells the two apart.
    return {};
}

bool RequeteRecue::aEntete(const QByteArray &nom) const
{
    return std::any_of(entetes.cbegin(), entetes.cend(), [&nom](const auto &entete) {
        return entete.first.compare(nom, Qt::CaseInsensitive) == 0;
    });
}

nlohmann::ordered_json RequeteRecue::json() const
{
    // Throws a parse error when the body is empty or is not JSON.
    return nlohmann::ordered_json::parse(corps.cbegin(), corps.cend());
}

namespace {

QByteArray nomMethode(QHttpServerRequest::Method methode)
{
    // valueToKey() returns null for a value that is not in the enum. Qt spells its keys "Get" or
    // "Post", so they are put in upper case to match the script keys.
    const char *nom = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(methode));
    return nom ? QByteArray(nom).toUpper() : QByteArrayLiteral("UNKNOWN");
}

// Straight on the connection, for the framings the responder does not write.
void ecrireBrut(QTcpSocket &connexion, const ReponseEssai &reponse)
{
    QByteArray texte = "HTTP/1.1 " + QByteArray::number(reponse.statut) + " Essai\r\n";
    for (const auto &[nom, valeur] : reponse.entetes)
        texte += nom + ": " + valeur + "\r\n";
    // Chunks win over an announced length when both are set. Sizes are in hexadecimal: "abcde"
    // with morceaux at 2 goes out as chunks of 2, 2 and 1 bytes, then the closing 0.
    if (reponse.morceaux > 0) {
        texte += "Transfer-Encoding: chunked\r\n\r\n";
        for (qsizetype debut = 0; debut < reponse.corps.size(); debut += reponse.morceaux) {
            const QByteArray morceau = reponse.corps.mid(debut, reponse.morceaux);
            texte += QByteArray::number(morceau.size(), 16) + "\r\n" + morceau + "\r\n";
        }
        texte += "0\r\n\r\n";
    } else {
        // The optional is read without a test: handleRequest() comes here with either chunks or an
        // announced length set.
        texte += "Content-Length: " + QByteArray::number(*reponse.longueurAnnoncee) + "\r\n\r\n" + reponse.corps;
    }
    connexion.write(texte);
}

void ecrire(QHttpServerResponder &repondeur, const ReponseEssai &reponse)
{
    repondeur.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reponse.statut));
    for (const auto &[nom, valeur] : reponse.entetes)
        repondeur.writeHeader(nom, valeur);
    // The low-level responder calls add no length of their own, so it is written here, before the
    // body.
    repondeur.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reponse.corps.size()));
    repondeur.writeHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    repondeur.writeBody(reponse.corps);
}

} // namespace

struct ServeurEssai::Impl : QAbstractHttpServer
{
    // Keyed by upper-case method and path without the query. A queue here is never empty:
    // repondre() creates it with an answer, and suivante() leaves the last one in.
    std::map<std::pair<QByteArray, QString>, std::deque<ReponseEssai>> script;
    std::map<std::pair<QByteArray, QString>, std::function<ReponseEssai(const RequeteRecue &)>> selon;
    std::vector<RequeteRecue> requetes;
    std::vector<std::function<void()>> retenues;
    std::vector<QPointer<QTcpSocket>> connexions;
    std::set<std::pair<QByteArray, QString>> perdues;
    QSslCertificate certificat;
    QString adresse;
    // The port really bound, kept so that retablirReseau() can ask for the same one.
    quint16 port = 0;

    ReponseEssai suivante(const RequeteRecue &requete)
    {
        const std::pair cle{requete.methode, requete.chemin};
        // A function comes first and leaves the scripted queue of that path untouched.
        if (const auto fonction = selon.find(cle); fonction != selon.end())
            return fonction->second(requete);
        const auto trouvee = script.find(cle);
        if (trouvee == script.end())
            return ReponseEssai::json(404, {{"message", QStringLiteral("non scripté").toStdString()}});
        auto &file = trouvee->second;
        ReponseEssai reponse = file.front();
        // With A then B scripted, the requests get A, B, B and so on.
        if (file.size() > 1)
            file.pop_front();
        return reponse;
    }

    bool handleRequest(const QHttpServerRequest &requete, QTcpSocket *socket) override
    {
        const QByteArray methode = nomMethode(requete.method());
        const QString chemin = requete.url().path();
        // Recorded before the answer is chosen, so a request that is cut or held shows up in
        // requetes() too.
        requetes.push_back({methode, chemin, requete.query(), requete.headers(), requete.body()});
        std::erase_if(connexions, [](const QPointer<QTcpSocket> &connexion) { return !connexion; });
        connexions.emplace_back(socket);

        // The 6.4 responder only points at the connection and its request,
        // which both live until the client hangs up: a late answer checks
        // the connection first.
        ReponseEssai reponse = suivante(requetes.back());
        // Done after suivante(), so the script has advanced or the function has run although the
        // client gets nothing.
        if (perdues.contains({methode, chemin}))
            reponse.couper = true;
        // The responder can be moved but not copied, while std::function needs a callable it can
        // copy; hence the shared pointer.
        auto repondeur = std::make_shared<QHttpServerResponder>(makeResponder(requete, socket));
        auto conclure = [repondeur, reponse, connexion = QPointer<QTcpSocket>(socket)] {
            if (!connexion || connexion->state() != QAbstractSocket::ConnectedState)
                return;
            if (reponse.couper)
                connexion->abort();
            else if (reponse.morceaux > 0 || reponse.longueurAnnoncee)
                ecrireBrut(*connexion, reponse);
            else
                ecrire(*repondeur, reponse);
        };
        // Holding wins over a delay set on the same answer. The timer has this as its context, so
        // it does not fire once the server is destroyed.
        if (reponse.retenue)
            retenues.push_back(conclure);
        else if (reponse.delai.count() > 0)
            QTimer::singleShot(reponse.delai, this, conclure);
        else
            conclure();
        // True tells Qt that the request is dealt with, which is why missingHandler() can stay
        // empty.
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}
};

ServeurEssai::ServeurEssai(Mode mode, quint16 port)
    : _impl(std::make_unique<Impl>())
{
    // TLS must be set up before listen(), which decides there what kind of server to open.
    if (mode == Mode::https) {
        const auto identite = CertificatAutoSigne::generer();
        _impl->sslSetup(identite.certificat, identite.cle);
        _impl->certificat = identite.certificat;
    }
    const quint16 ecoute = _impl->listen(QHostAddress::LocalHost, port);
    // listen() returns the bound port, or 0 on failure.
    if (ecoute == 0)
        throw std::runtime_error(port == 0 ? std::string("le serveur d'essai n'écoute pas sur 127.0.0.1")
                                           : "le port " + std::to_string(port) + " de 127.0.0.1 est indisponible");
    _impl->port = ecoute;
    _impl->adresse = QStringLiteral("%1://127.0.0.1:%2")
                         .arg(mode == Mode::https ? QStringLiteral("https") : QStringLiteral("http"))
                         .arg(ecoute);
}

ServeurEssai::~ServeurEssai() = default;

QString ServeurEssai::adresse() const
{
    return _impl->adresse;
}

void ServeurEssai::repondre(const QByteArray &methode, const QString &chemin, ReponseEssai reponse)
{
    _impl->script[{methode.toUpper(), chemin}].push_back(std::move(reponse));
}

void ServeurEssai::repondreSelon(const QByteArray &methode, const QString &chemin,
                                 std::function<ReponseEssai(const RequeteRecue &)> reponse)
{
    _impl->selon[{methode.toUpper(), chemin}] = std::move(reponse);
}

const std::vector<RequeteRecue> &ServeurEssai::requetes() const
{
    // A reference to the live vector: a later request may move its elements, and oublierRequetes()
    // destroys them.
    return _impl->requetes;
}

void ServeurEssai::oublierRequetes()
{
    _impl->requetes.clear();
}

void ServeurEssai::couperReseau()
{
    // Listening stops first, so that a client whose connection is dropped cannot come straight
    // back.
    for (QTcpServer *ecoute : _impl->servers())
        ecoute->close();
    for (const QPointer<QTcpSocket> &connexion : std::exchange(_impl->connexions, {}))
        if (connexion)
            connexion->abort();
}

void ServeurEssai::retablirReseau()
{
    const QList<QTcpServer *> ecoutes = _impl->servers();
    // Closed listeners stay in servers(), so the test is on isListening(). A call while the
    // network is up does nothing.
    if (std::any_of(ecoutes.cbegin(), ecoutes.cend(), [](const QTcpServer *ecoute) { return ecoute->isListening(); }))
        return;
    if (_impl->listen(QHostAddress::LocalHost, _impl->port) != _impl->port)
        throw std::runtime_error("le serveur d'essai ne retrouve pas son port sur 127.0.0.1");
}

void ServeurEssai::perdreReponses(const QByteArray &methode, const QString &chemin)
{
    _impl->perdues.insert({methode.toUpper(), chemin});
}

void ServeurEssai::relacher()
{
    // The list is emptied before the loop, so nothing a conclusion sets off can alter the vector
    // being walked.
    const auto conclusions = std::exchange(_impl->retenues, {});
    for (const auto &conclure : conclusions)
        conclure();
}

int ServeurEssai::retenues() const
{
    // Includes requests whose client has since hung up; they leave the list at relacher().
    return int(_impl->retenues.size());
}

QSslCertificate ServeurEssai::certificat() const
{
    return _impl->certificat;
}
