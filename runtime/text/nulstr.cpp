// NUL-terminated string routines: copies, tests, joining, trimming, case,
// tokens and quoting. An absent string is legal everywhere.
#include <algorithm>

#include "runtime/text/text.h"

namespace blm {

namespace {

bool white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

std::int32_t StrLen(StrArg s) { return static_cast<std::int32_t>(s.view().size()); }

NulStr StrDup(StrArg s) {
  if (!s) return std::nullopt;
  return std::string(s.view());
}

NulStr StrNDup(StrArg s, std::int32_t n) {
  if (!s) return std::nullopt;
  return std::string(s.view().substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

std::int32_t StrIsBlank(StrArg s) {
  if (!s) return 0;
  return std::all_of(s.view().begin(), s.view().end(), white) ? 1 : 0;
}

std::int32_t StrIsEmpty(StrArg s) { return s.view().empty() ? 1 : 0; }

NulStr StrCatNew(StrArg a, StrArg b) {
  if (!a && !b) return std::nullopt;
  std::string out(a.view());
  out += b.view();
  return out;
}

void StrAppend(NulStr& var, StrArg b) {
  if (!b) return;
  var = StrCatNew(var, b);
}

void StrFree(NulStr& var) { var.reset(); }

void StrReplace(NulStr& var, NulStr value) { var = std::move(value); }

NulStr StrTrimNew(StrArg s) {
  const std::string_view v = s.view();
  const auto first = std::find_if_not(v.begin(), v.end(), white);
  if (first == v.end()) return std::nullopt;
  const auto last = std::find_if_not(v.rbegin(), v.rend(), white).base();
  return std::string(first, last);
}

std::int32_t StrSetCase(NulStr& var, char mode) {
  if (!var || var->empty()) return 0;
  if (mode == 'L' || mode == 'l') {
    std::transform(var->begin(), var->end(), var->begin(), to_lower);
  } else if (mode == 'U' || mode == 'u') {
    std::transform(var->begin(), var->end(), var->begin(), to_upper);
  } else {
    return 0;
  }
  return static_cast<std::int32_t>(var->size());
}

NulStr StrUpperNew(StrArg s) {
  NulStr out = StrDup(s);
  if (out) std::transform(out->begin(), out->end(), out->begin(), to_upper);
  return out;
}

NulStr StrLowerNew(StrArg s) {
  NulStr out = StrDup(s);
  if (out) std::transform(out->begin(), out->end(), out->begin(), to_lower);
  return out;
}

NulStr QuotedToken(StrArg s, char q, std::int32_t& pos) {
  const std::string_view v = s.view();
  if (!s || q == '\0' || pos < 0 || static_cast<std::size_t>(pos) >= v.size() || v[pos] != q) {
    return std::nullopt;
  }
  std::string token;
  for (std::size_t i = static_cast<std::size_t>(pos) + 1; i < v.size(); ++i) {
    if (v[i] != q) {
      token += v[i];
    } else if (i + 1 < v.size() && v[i + 1] == q) {
      token += q;
      ++i;
    } else {
      pos = static_cast<std::int32_t>(i + 1);
      return token;
    }
  }
  return std::nullopt;  // no closing quote
}

NulStr NextToken(StrArg s, char q, std::int32_t& pos) {
  const std::string_view v = s.view();
  if (!s || pos < 0) return std::nullopt;
  std::size_t p = std::min(static_cast<std::size_t>(pos), v.size());
  while (p < v.size() && white(v[p])) ++p;
  pos = static_cast<std::int32_t>(p);
  if (p >= v.size()) return std::nullopt;
  if (q != '\0' && v[p] == q) return QuotedToken(s, q, pos);
  std::size_t e = p;
  while (e < v.size() && !white(v[e])) ++e;
  pos = static_cast<std::int32_t>(e);
  return std::string(v.substr(p, e - p));
}

NulStr QuoteString(StrArg s, char q) {
  if (!s || q == '\0') return std::nullopt;
  const std::string_view v = s.view();
  if (!v.empty() && v.front() == q && v.back() == q) return std::string(v);
  std::string out(1, q);
  for (char c : v) {
    out += c;
    if (c == q) out += q;
  }
  out += q;
  return out;
}

NulStr QuoteIfBlank(StrArg s, char q) {
  if (!s || q == '\0') return std::nullopt;
  if (s.view().find(' ') != std::string_view::npos || s.view().empty()) return QuoteString(s, q);
  return StrDup(s);
}

}  // namespace blm
