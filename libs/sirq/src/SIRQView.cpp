#include "SIRQView.h"

#include <new>

namespace {

// The object the library hands out.
class SIRQView final : public SiRQView {
public:
    int Simulation() override;
};

int SIRQView::Simulation()
{
    Data.OUT.resultCode = kSirqResultInvalid;
    return Data.OUT.resultCode;
}

} // namespace

extern "C" SiRQView *CreateSirq(void)
{
    return new (std::nothrow) SIRQView();
}

extern "C" void FreeSirq(SiRQView *view)
{
    delete static_cast<SIRQView *>(view);
}
