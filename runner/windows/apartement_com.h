#pragma once

// COM for the main thread as a single-threaded apartment, from construction to
// destruction. Qt's clipboard and drag and drop need that apartment.
class ApartementCom
{
public:
    ApartementCom();
    ~ApartementCom();
    ApartementCom(const ApartementCom &) = delete;
    ApartementCom &operator=(const ApartementCom &) = delete;

private:
    bool _initialise;
};
