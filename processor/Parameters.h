#pragma once

#include <array>

namespace veldtone
{

/** One automatable parameter: declared once here, and everything else (the
    layout, the factory programs, the editor's attachments, the tests) refers
    to this table. IDs are only ever appended: saved states and host
    automation depend on them and on their order.
*/
struct ParameterInfo
{
    const char* id;
    const char* name;
    float minimum;
    float maximum;
    float step;
    float defaultValue;
    const char* label; // unit shown by hosts, "" for none
};

namespace ParameterIDs
{
    inline constexpr const char* velocitySensitivity = "velocitySensitivity";
    inline constexpr const char* dynamics            = "dynamics";
    inline constexpr const char* timbre              = "timbre";
    inline constexpr const char* brightness          = "brightness";
    inline constexpr const char* malletHardness      = "malletHardness";
    inline constexpr const char* damping             = "damping";
    inline constexpr const char* reverbMix           = "reverbMix";
    inline constexpr const char* delayTime           = "delayTime";
    inline constexpr const char* stereoSpread        = "stereoSpread";
} // namespace ParameterIDs

inline constexpr int numParameters = 9;

/** The nine parameters in host order. */
inline constexpr std::array<ParameterInfo, numParameters> parameterTable { {
    { ParameterIDs::velocitySensitivity, "Velocity Sensitivity", 0.0f, 1.0f,   0.001f, 0.86f, "" },
    { ParameterIDs::dynamics,            "Dynamics",             0.0f, 1.0f,   0.001f, 0.72f, "" },
    { ParameterIDs::timbre,              "Timbre",               0.0f, 1.0f,   0.001f, 0.5f,  "" },
    { ParameterIDs::brightness,          "Brightness",           0.0f, 1.0f,   0.001f, 0.74f, "" },
    { ParameterIDs::malletHardness,      "Mallet Hardness",      0.0f, 1.0f,   0.001f, 0.74f, "" },
    { ParameterIDs::damping,             "Damping",              0.0f, 1.0f,   0.001f, 0.18f, "" },
    { ParameterIDs::reverbMix,           "Reverb Mix",           0.0f, 0.75f,  0.001f, 0.12f, "" },
    { ParameterIDs::delayTime,           "Delay Time",           0.0f, 750.0f, 1.0f,   0.0f,  "ms" },
    { ParameterIDs::stereoSpread,        "Stereo Spread",        0.0f, 2.0f,   0.001f, 1.08f, "" },
} };

} // namespace veldtone
