#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Edit distance (insertions, deletions, substitutions; case differences cost half) between two
/// names, scaled by 2 so it stays an integer.
int NameDistance(std::string_view a, std::string_view b);

/// The candidate closest to `name`, or "" when none is close enough to be a plausible typo.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates);

/// " (did you mean 'x'?)" for the nearest candidate, or "" when there is none.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace eng
