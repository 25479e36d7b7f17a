// The author every document carries; the loader accepts only documents that name it.
#pragma once

namespace levels {

inline constexpr const char* documentAuthor = "Stillo Content Tools";

}  // namespace levels
