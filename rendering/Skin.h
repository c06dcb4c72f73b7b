#pragma once

/** The editor's skin choice. Stored as an int: 0 is cosmic, anything else is
    treated as wooden. */
using Skin = int;

namespace Skins
{
inline constexpr Skin cosmic = 0;
inline constexpr Skin wooden = 1;

inline constexpr bool isCosmic (Skin skin) noexcept { return skin == cosmic; }
} // namespace Skins
