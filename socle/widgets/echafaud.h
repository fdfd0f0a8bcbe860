#pragma once

// What the navigation asks of the frame that owns the side menu's drawer: the
// widget given to NavigationGlobale::echafaud also derives from this.
class Echafaud
{
public:
    virtual ~Echafaud() = default;

    virtual void ouvrirTiroir() = 0;
    virtual void fermerTiroir() = 0;
};
