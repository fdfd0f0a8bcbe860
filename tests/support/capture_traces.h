#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The log lines written while it lives, with their category; the handler in
// place before it is put back when it ends.
class CaptureTraces
{
public:
    struct Trace
    {
        QString categorie;
        QString texte;
        QtMsgType type;
    };

    CaptureTraces()
        : _precedent(qInstallMessageHandler(&CaptureTraces::_recevoir))
    {
        traces().clear();
    }
    ~CaptureTraces() { qInstallMessageHandler(_precedent); }
    CaptureTraces(const CaptureTraces &) = delete;
    CaptureTraces &operator=(const CaptureTraces &) = delete;

    static std::vector<Trace> &traces()
    {
        static std::vector<Trace> lues;
        return lues;
    }

    // Every captured line, one per line, "categorie: texte".
    static QString tout()
    {
        QString texte;
        for (const Trace &trace : traces())
            texte += trace.categorie + QStringLiteral(": ") + trace.texte + QLatin1Char('\n');
        return texte;
    }

private:
    static void _recevoir(QtMsgType type, const QMessageLogContext &contexte, const QString &texte)
    {
        traces().push_back({QString::fromUtf8(contexte.category ? contexte.category : ""), texte, type});
    }

    QtMessageHandler _precedent;
};
