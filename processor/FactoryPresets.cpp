#include "processor/FactoryPresets.h"

namespace veldtone
{

// clang-format off
const std::array<FactoryPreset, numFactoryPresets> factoryPresets { {
    //                     velSens dynam  timbre bright mallet damp   reverb delay   spread
    { "Natural Field",   { 0.86f,  0.72f, 0.50f, 0.74f, 0.74f,  0.18f, 0.12f, 0.0f,   1.08f } },
    { "Ghostly Bells",   { 0.92f,  0.80f, 0.63f, 0.82f, 0.86f,  0.08f, 0.46f, 318.0f, 1.55f } },
    { "Hollow Temple",   { 0.78f,  0.63f, 0.34f, 0.51f, 0.42f,  0.42f, 0.38f, 242.0f, 1.30f } },
    { "Dry Bone Keys",   { 0.95f,  0.86f, 0.57f, 0.88f, 0.97f,  0.70f, 0.03f, 0.0f,   0.92f } },
    { "Farrowlight",     { 0.84f,  0.76f, 0.78f, 0.68f, 0.66f,  0.20f, 0.58f, 437.0f, 1.85f } },
    { "Submerged Relic", { 0.68f,  0.55f, 0.22f, 0.26f, 0.18f,  0.55f, 0.42f, 182.0f, 1.42f } },
    { "Alien Music Box", { 0.90f,  0.79f, 0.69f, 0.92f, 0.90f,  0.30f, 0.29f, 126.0f, 1.66f } },
} };
// clang-format on

} // namespace veldtone
