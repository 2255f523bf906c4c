// Format texts: parser and the interpreter that moves items through them.
#include "platform/fio/format.h"

#include <array>
#include <cctype>

namespace blm::fio::detail {
namespace {

// Widths, counts and repeats beyond this are refused: no real record needs
// them, and they would only make a typing error allocate gigabytes.
constexpr std::int32_t kMaxNumber = 100000;
constexpr std::size_t kMaxDepth = 32;

class Parser {
 public:
  Parser(std::string_view text, Format& f) : f_(f) {
    // Blanks outside quoted texts carry no meaning; letters are case-blind.
    char quote = 0;
    for (char c : text) {
      if (quote) {
        s_.push_back(c);
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
        s_.push_back(c);
      } else if (c != ' ' && c != '\t') {
        s_.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      }
    }
  }

  std::int32_t run() {
    f_.tokens.clear();
    f_.literals.clear();
    if (peek() != '(') return kFormatSyntax;
    ++i_;
    open_group(1);
    while (!stack_.empty()) {
      if (i_ >= s_.size()) return kFormatSyntax;
      const char c = s_[i_];
      if (c == ',') {
        ++i_;
      } else if (c == ')') {
        ++i_;
        close_group();
      } else if (c == '/') {
        ++i_;
        add(Op::Slash).n = 1;
      } else if (c == ':') {
        ++i_;
        add(Op::Colon);
      } else if (c == '\'' || c == '"') {
        if (!literal(c)) return kFormatSyntax;
      } else if (!item()) {
        return kFormatSyntax;
      }
    }
    if (i_ != s_.size()) return kFormatSyntax;
    finish();
    return kOk;
  }

 private:
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  Token& add(Op op) {
    f_.tokens.emplace_back();
    f_.tokens.back().op = op;
    return f_.tokens.back();
  }

  // Reads an unsigned number; -1 when there is none, -2 when too large.
  std::int32_t number() {
    if (!digit(peek())) return -1;
    std::int32_t v = 0;
    while (digit(peek())) {
      v = v * 10 + (s_[i_++] - '0');
      if (v > kMaxNumber) return -2;
    }
    return v;
  }

  void open_group(std::int32_t repeat) {
    stack_.push_back(static_cast<std::int32_t>(f_.tokens.size()));
    add(Op::Open).repeat = repeat;
  }

  void close_group() {
    const std::int32_t open = stack_.back();
    stack_.pop_back();
    Token& t = add(Op::Close);
    t.match = open;
    f_.tokens[static_cast<std::size_t>(open)].match = static_cast<std::int32_t>(f_.tokens.size() - 1);
  }

  bool literal(char quote) {
    ++i_;
    Token& t = add(Op::Literal);
    t.n = static_cast<std::int32_t>(f_.literals.size());
    for (;;) {
      if (i_ >= s_.size()) return false;
      const char c = s_[i_++];
      if (c == quote) {
        if (peek() != quote) break;
        ++i_;
      }
      f_.literals.push_back(c);
    }
    t.len = static_cast<std::int32_t>(f_.literals.size()) - t.n;
    return true;
  }

  bool item() {
    bool sign = false;
    bool neg = false;
    if (peek() == '+' || peek() == '-') {
      sign = true;
      neg = s_[i_++] == '-';
    }
    const std::int32_t r = number();
    if (r == -2 || (sign && r < 0)) return false;
    const char c = peek();
    ++i_;
    if (c == 'P') {
      if (r < 0) return false;
      add(Op::Scale).n = neg ? -r : r;
      return true;
    }
    if (sign) return false;
    switch (c) {
      case 'X':
        if (r == 0) return false;
        add(Op::Skip).n = r < 0 ? 1 : r;
        return true;
      case '(':
        if (r == 0 || stack_.size() >= kMaxDepth) return false;
        open_group(r < 0 ? 1 : r);
        return true;
      case '/':
        if (r <= 0) return false;
        add(Op::Slash).n = r;
        return true;
      case 'B':
        if (r >= 0 || (peek() != 'N' && peek() != 'Z')) return false;
        add(s_[i_++] == 'N' ? Op::BlankNull : Op::BlankZero);
        return true;
      case 'S':
        if (r >= 0) return false;
        if (peek() == 'P') {
          ++i_;
          add(Op::SignPlus);
        } else {
          if (peek() == 'S') ++i_;
          add(Op::SignNone);
        }
        return true;
      case 'I': case 'F': case 'E': case 'D': case 'G': case 'A':
        if (r == 0) return false;
        return data(c, r < 0 ? 1 : r);
      default:
        return false;
    }
  }

  bool data(char letter, std::int32_t repeat) {
    Token& t = add(Op::Data);
    t.repeat = repeat;
    Desc& d = t.desc;
    d.letter = letter;
    if (letter == 'A') {
      const std::int32_t w = number();
      if (w == -2 || w == 0) return false;
      d.w = w;
      return true;
    }
    d.w = number();
    if (d.w < 0) return false;
    if (letter == 'I') {
      if (peek() == '.') {
        ++i_;
        d.m = number();
        if (d.m < 0) return false;
      }
      return true;
    }
    if (peek() != '.') return false;
    ++i_;
    d.d = number();
    if (d.d < 0) return false;
    if (d.w == 0 && letter != 'F') return false;
    if ((letter == 'E' || letter == 'G') && peek() == 'E' && i_ + 1 < s_.size() && digit(s_[i_ + 1])) {
      ++i_;
      d.e = number();
      if (d.e <= 0) return false;
    }
    return true;
  }

  // Marks whether there is any data descriptor and finds the reversion
  // point: the last group directly inside the outer parentheses.
  void finish() {
    int depth = 0;
    f_.reversion = 1;
    f_.has_data = false;
    for (std::size_t k = 0; k < f_.tokens.size(); ++k) {
      const Token& t = f_.tokens[k];
      if (t.op == Op::Open) {
        if (depth == 1) f_.reversion = static_cast<std::int32_t>(k);
        ++depth;
      } else if (t.op == Op::Close) {
        --depth;
      } else if (t.op == Op::Data) {
        f_.has_data = true;
      }
    }
  }

  Format& f_;
  std::string s_;
  std::size_t i_ = 0;
  std::vector<std::int32_t> stack_;
};

struct Frame {
  std::int32_t open;
  std::int32_t left;
};

// Walks the tokens; calls DATA for each data descriptor occurrence while
// items remain, LITERAL/SKIP/NEXT for the other tokens. Returns 0 at the
// normal end or the first non-zero status of a callback.
template <typename Visitor>
std::int32_t drive(const Format& f, std::size_t nitems, EditMode& mode, Visitor& v) {
  std::array<Frame, kMaxDepth + 1> stack;
  std::size_t depth = 0;
  std::size_t item = 0;
  std::size_t pc = 0;
  for (;;) {
    const Token& t = f.tokens[pc];
    switch (t.op) {
      case Op::Open:
        stack[depth++] = Frame{static_cast<std::int32_t>(pc), t.repeat};
        ++pc;
        break;
      case Op::Close:
        if (depth > 1) {
          Frame& top = stack[depth - 1];
          if (--top.left > 0) {
            pc = static_cast<std::size_t>(top.open) + 1;
          } else {
            --depth;
            ++pc;
          }
          break;
        }
        if (item == nitems) return kOk;
        if (!f.has_data) return kInfiniteFormatLoop;
        if (const std::int32_t st = v.next()) return st;
        pc = static_cast<std::size_t>(f.reversion);
        break;
      case Op::Data:
        for (std::int32_t r = 0; r < t.repeat; ++r) {
          if (item == nitems) return kOk;
          if (const std::int32_t st = v.data(t.desc, item++, mode)) return st;
        }
        ++pc;
        break;
      case Op::Literal:
        if (const std::int32_t st = v.literal(std::string_view(f.literals).substr(
                static_cast<std::size_t>(t.n), static_cast<std::size_t>(t.len))))
          return st;
        ++pc;
        break;
      case Op::Skip:
        v.skip(t.n);
        ++pc;
        break;
      case Op::Slash:
        for (std::int32_t r = 0; r < t.n; ++r) {
          if (const std::int32_t st = v.next()) return st;
        }
        ++pc;
        break;
      case Op::Colon:
        if (item == nitems) return kOk;
        ++pc;
        break;
      case Op::Scale:
        mode.scale = t.n;
        ++pc;
        break;
      case Op::SignPlus:
        mode.plus = true;
        ++pc;
        break;
      case Op::SignNone:
        mode.plus = false;
        ++pc;
        break;
      case Op::BlankNull:
        mode.blank_zero = false;
        ++pc;
        break;
      case Op::BlankZero:
        mode.blank_zero = true;
        ++pc;
        break;
    }
  }
}

class Writer {
 public:
  Writer(std::span<const Item> items, RecordSink& sink) : items_(items), sink_(sink) {}

  std::int32_t data(const Desc& d, std::size_t k, const EditMode& mode) {
    pad();
    const Item& it = items_[k];
    std::int32_t st = kOk;
    switch (it.kind) {
      case Item::Kind::Int: {
        Desc di = d;
        if (d.letter == 'G') {
          di.letter = 'I';
          di.m = -1;
        }
        st = edit_integer(rec_, it.i, di, mode);
        break;
      }
      case Item::Kind::Real:
        st = edit_real(rec_, static_cast<double>(it.r), true, d, mode);
        break;
      case Item::Kind::Double:
        st = edit_real(rec_, it.d, false, d, mode);
        break;
      case Item::Kind::Text:
        st = edit_text(rec_, it.t, d);
        break;
    }
    pos_ = rec_.size();
    return st;
  }

  std::int32_t literal(std::string_view text) {
    pad();
    rec_.append(text);
    pos_ = rec_.size();
    return kOk;
  }

  void skip(std::int32_t n) { pos_ += static_cast<std::size_t>(n); }

  std::int32_t next() {
    const std::int32_t st = sink_.put(rec_);
    rec_.clear();
    pos_ = 0;
    return st;
  }

 private:
  // Blanks up to the position an X moved to; trailing X alone adds nothing.
  void pad() {
    if (rec_.size() < pos_) rec_.append(pos_ - rec_.size(), ' ');
  }

  std::span<const Item> items_;
  RecordSink& sink_;
  std::string rec_;
  std::size_t pos_ = 0;
};

class Reader {
 public:
  Reader(std::span<const OutItem> items, RecordSource& source) : items_(items), source_(source) {}

  std::int32_t start() { return next(); }

  std::int32_t data(const Desc& d, std::size_t k, const EditMode& mode) {
    const OutItem& it = items_[k];
    std::size_t w = static_cast<std::size_t>(d.w);
    if (d.letter == 'A' && d.w < 0) {
      if (it.kind != OutItem::Kind::Text) return kFormatTypeMismatch;
      w = static_cast<std::string*>(it.p)->size();
    }
    if (d.w == 0 && d.letter != 'A') return kFormatSyntax;
    // Only the characters the record holds: the blanks that pad a short
    // record are never read as zeros, even under BZ.
    field_.clear();
    if (pos_ < rec_.size()) field_.assign(rec_, pos_, std::min(w, rec_.size() - pos_));
    pos_ += w;
    switch (it.kind) {
      case OutItem::Kind::Int:
        if (d.letter != 'I' && d.letter != 'G') return kFormatTypeMismatch;
        return read_integer(field_, mode, *static_cast<std::int32_t*>(it.p));
      case OutItem::Kind::Real:
        if (d.letter == 'I' || d.letter == 'A') return kFormatTypeMismatch;
        return read_float(field_, d, mode, *static_cast<float*>(it.p));
      case OutItem::Kind::Double:
        if (d.letter == 'I' || d.letter == 'A') return kFormatTypeMismatch;
        return read_double(field_, d, mode, *static_cast<double*>(it.p));
      case OutItem::Kind::Text:
        if (d.letter != 'A' && d.letter != 'G') return kFormatTypeMismatch;
        read_text(field_, *static_cast<std::string*>(it.p));
        return kOk;
    }
    return kOk;
  }

  // Quoted texts are output-only.
  std::int32_t literal(std::string_view) { return kFormatSyntax; }

  void skip(std::int32_t n) { pos_ += static_cast<std::size_t>(n); }

  std::int32_t next() {
    pos_ = 0;
    return source_.get(rec_);
  }

 private:
  std::span<const OutItem> items_;
  RecordSource& source_;
  std::string rec_;
  std::string field_;
  std::size_t pos_ = 0;
};

}  // namespace

std::int32_t parse_format(std::string_view text, Format& format) {
  Parser p(text, format);
  const std::int32_t st = p.run();
  if (st != kOk) {
    format.tokens.clear();
    format.has_data = false;
  }
  return st;
}

std::int32_t write_items(const Format& format, std::span<const Item> items, RecordSink& sink) {
  Writer w(items, sink);
  EditMode mode;
  const std::int32_t st = drive(format, items.size(), mode, w);
  if (st != kOk) return st;
  return w.next();
}

std::int32_t read_items(const Format& format, std::span<const OutItem> items, RecordSource& source) {
  Reader r(items, source);
  if (const std::int32_t st = r.start()) return st;
  EditMode mode;
  return drive(format, items.size(), mode, r);
}

}  // namespace blm::fio::detail
