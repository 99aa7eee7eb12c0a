#include "CTOLMView.h"

namespace tolm1 {

int32_t CTOLMView::Simulation()
{
    N_ERR = tmNotPossible;
    return N_ERR;
}

} // namespace tolm1
