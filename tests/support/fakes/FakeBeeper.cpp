#include "FakeBeeper.h"

namespace fakes {

void FakeBeeper::beep()
{
    ++m_count;
}

} // namespace fakes
