#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include <QStringList>

// A management page whose user holds exactly the codes given, read and
// driven as the reference-list pages are.
class EcranDroits : public EcranReferentiels
{
public:
    explicit EcranDroits(const QStringList &droits);

    void groupe(const QString &uuid, const QString &nom, const QString &permissions, bool systeme = false,
                std::optional<QString> description = std::nullopt);
    void compte(const QString &uuid, const QString &nom, const QString &identifiant, std::optional<QString> groupe,
                const QString &statut = QStringLiteral("ac"));
    // The check box, field or button of that name on the page on top.
    template<class T>
    T *element(const QString &nom) const
    {
        return sommet()->findChild<T *>(nom);
    }
    // Waits until the page on top shows it (a form fills itself after its first frame).
    template<class T>
    T *attendre(const QString &nom) const
    {
        T *trouve = nullptr;
        BancSession::attendreQue([&] { return (trouve = element<T>(nom)) != nullptr; });
        return trouve;
    }
};
