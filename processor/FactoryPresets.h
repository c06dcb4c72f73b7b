#pragma once

#include "processor/Parameters.h"

#include <array>

namespace veldtone
{

/** A factory program: plain values for all nine parameters, in host order. */
struct FactoryPreset
{
    const char* name;
    std::array<float, numParameters> values;
};

inline constexpr int numFactoryPresets = 7;

/** The seven programs offered in the editor's program box. Program 0 is the
    parameter defaults. Every value sits on its parameter's step. */
extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;

} // namespace veldtone
