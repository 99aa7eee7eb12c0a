// Exports of the library: creation and release of the calculation object.
#include "CTOLMView.h"

#include <new>

extern "C" TOLM1_EXPORT CTOLMView1 *CreateTolm(void)
{
    return new (std::nothrow) tolm1::CTOLMView();
}

extern "C" TOLM1_EXPORT void FreeTolm(CTOLMView1 *obj)
{
    delete static_cast<tolm1::CTOLMView *>(obj);
}
