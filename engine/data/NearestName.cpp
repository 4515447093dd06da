#include "engine/data/NearestName.h"

#include <algorithm>
#include <cctype>

namespace eng {

int NameDistance(std::string_view a, std::string_view b) {
  // Classic two-row Levenshtein with doubled costs so a case-only change can cost 1.
  std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) prev[j] = int(j) * 2;
  for (size_t i = 1; i <= a.size(); ++i) {
    cur[0] = int(i) * 2;
    for (size_t j = 1; j <= b.size(); ++j) {
      char x = a[i - 1], y = b[j - 1];
      int sub = x == y ? 0 : (std::tolower((unsigned char)x) == std::tolower((unsigned char)y) ? 1 : 2);
      cur[j] = std::min({prev[j] + 2, cur[j - 1] + 2, prev[j - 1] + sub});
    }
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates) {
  std::string best;
  int bestDistance = 1 << 30;
  for (const auto& c : candidates) {
    int d = NameDistance(name, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  // Accept up to about a third of the longer name in edits (at least two edits for short names).
  size_t longer = std::max(name.size(), best.size());
  int limit = int(std::max<size_t>(2, (longer + 2) / 3)) * 2;
  if (best.empty() || bestDistance > limit || bestDistance == 0) return "";
  return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
  std::string n = NearestName(name, candidates);
  return n.empty() ? "" : " (did you mean '" + n + "'?)";
}

}  // namespace eng
