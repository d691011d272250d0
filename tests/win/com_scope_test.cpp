// COM for the span of a call: started and ended on a thread without it, used as it is and left so on a thread that
// has it of either kind.
#include "platform/com_scope_win.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
// The thread's apartment, or -1 when it has no COM.
int Apartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) ? static_cast<int>(type) : -1;
}

struct ThreadCom {
    const char* Name;
    bool Started;  // the thread has COM before the scope
    DWORD Kind;
};
}  // namespace

TEST(ComScope, LeavesTheThreadsComAsItFoundIt) {
    const ThreadCom cases[] = {
        {"no COM", false, 0},
        {"single-threaded apartment", true, COINIT_APARTMENTTHREADED},
        {"multithreaded apartment", true, COINIT_MULTITHREADED},
    };
    for (const ThreadCom& c : cases) {
        SCOPED_TRACE(c.Name);
        // A thread of its own: what one case leaves must not be what the next one finds.
        std::thread([&c] {
            if (c.Started) {
                ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, c.Kind)));
            }
            const int before = Apartment();
            EXPECT_EQ(before != -1, c.Started);
            {
                ComScope com;
                EXPECT_TRUE(com);
                EXPECT_NE(Apartment(), -1);
                if (c.Started) {
                    EXPECT_EQ(Apartment(), before);
                }
            }
            EXPECT_EQ(Apartment(), before);
            if (c.Started)
                CoUninitialize();
        }).join();
    }
}
