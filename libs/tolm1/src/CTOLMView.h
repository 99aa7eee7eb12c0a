// The library's calculation object.
#pragma once

#include "UVeklibTolm1.h"

namespace tolm1 {

class CTOLMView final : public CTOLMView1 {
public:
    CTOLMView() = default;
    ~CTOLMView() = default;
    int32_t Simulation() override;
};

} // namespace tolm1
