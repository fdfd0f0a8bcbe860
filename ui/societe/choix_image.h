#pragma once

#include <QByteArray>

#include <optional>

// The platform's image chooser: the bytes of the one image file the user
// picked, or none when he picked nothing. A file that cannot be read is an
// OrvantisException.
class ChoixImage
{
public:
    enum class Source { galerie, camera };

    virtual ~ChoixImage() = default;

    virtual std::optional<QByteArray> choisir(Source source) = 0;
};
