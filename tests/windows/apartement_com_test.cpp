#include "runner/windows/apartement_com.h"
#include "runner/windows/windows_cible.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each case on a thread of its own, which starts outside any apartment.
template<class Corps>
void surUnFilNeuf(Corps corps)
{
    std::thread fil(corps);
    fil.join();
}

// A thread in a single-threaded apartment refuses to join the multithreaded one.
HRESULT rejoindreLeMultithread()
{
    const HRESULT resultat = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(resultat))
        CoUninitialize();
    return resultat;
}

TEST(ApartementCom, LeFilEstMonoThreadTantQuIlVit)
{
    surUnFilNeuf([] {
        {
            const ApartementCom com;
            APTTYPE type{};
            APTTYPEQUALIFIER qualificatif{};
            ASSERT_EQ(CoGetApartmentType(&type, &qualificatif), S_OK);
            EXPECT_TRUE(type == APTTYPE_STA || type == APTTYPE_MAINSTA) << type;
            EXPECT_EQ(rejoindreLeMultithread(), RPC_E_CHANGED_MODE);
        }
        EXPECT_EQ(rejoindreLeMultithread(), S_OK) << "the apartment outlived its object";
    });
}

// A second apartment object on the same thread leaves the first one's
// apartment in place when it goes.
TEST(ApartementCom, LesInitialisationsSontEquilibrees)
{
    surUnFilNeuf([] {
        const ApartementCom premier;
        { const ApartementCom second; }
        EXPECT_EQ(rejoindreLeMultithread(), RPC_E_CHANGED_MODE);
    });
}

} // namespace
