// embed_asset: turns a binary, PGM or text-lines asset into a C++ source file
// defining `const uint8_t assets::NAME[W*H]`.
//
//   embed_asset --kind raw|pgm|lines --width W --height H --symbol NAME
//               --in FILE --out FILE.cpp
//
//   raw    the input must be exactly W*H bytes.
//   pgm    P2 (plain) or P5 (binary) PGM, '#' comments allowed in the header,
//          exactly W x H pixels, maxval 255; pixels are emitted row-major.
//   lines  exactly H lines of exactly W bytes, each byte in 21..253, separated
//          by LF (one final LF is optional, CR is rejected); the line bytes
//          are emitted without the separators.
//
// On any error a message naming the input is printed to stderr, nothing is
// written and the exit status is 1.  The output file is only rewritten when
// its content changes, so dependent objects are not rebuilt needlessly.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Thrown for every user-facing failure; the message is printed as is.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message) {
  throw Failure(message);
}

constexpr std::size_t kMaxDimension = 65536;
constexpr std::size_t kMaxBytes = std::size_t{64} * 1024 * 1024;

enum class Kind { Raw, Pgm, Lines };

struct Options {
  Kind kind = Kind::Raw;
  std::size_t width = 0;
  std::size_t height = 0;
  std::string symbol;
  std::string in;
  std::string out;
};

const char* const kUsage =
    "usage: embed_asset --kind raw|pgm|lines --width W --height H "
    "--symbol NAME --in FILE --out FILE.cpp";

std::size_t parse_dimension(std::string_view option, std::string_view text) {
  std::size_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || value == 0 || value > kMaxDimension) {
    fail(std::string(option) + " must be a whole number in 1.." + std::to_string(kMaxDimension) +
         ", got '" + std::string(text) + "'");
  }
  return value;
}

bool is_identifier(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!alpha(s.front())) return false;
  for (char c : s) {
    if (!alpha(c) && !digit(c)) return false;
  }
  return true;
}

Options parse_options(int argc, char** argv) {
  Options opt;
  bool have_kind = false;
  bool have_width = false;
  bool have_height = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) fail("missing value for " + std::string(name) + "\n" + kUsage);
    const std::string_view value = argv[++i];
    if (name == "--kind") {
      if (value == "raw") {
        opt.kind = Kind::Raw;
      } else if (value == "pgm") {
        opt.kind = Kind::Pgm;
      } else if (value == "lines") {
        opt.kind = Kind::Lines;
      } else {
        fail("unknown --kind '" + std::string(value) + "' (expected raw, pgm or lines)");
      }
      have_kind = true;
    } else if (name == "--width") {
      opt.width = parse_dimension(name, value);
      have_width = true;
    } else if (name == "--height") {
      opt.height = parse_dimension(name, value);
      have_height = true;
    } else if (name == "--symbol") {
      if (!is_identifier(value)) {
        fail("--symbol '" + std::string(value) + "' is not a valid C++ identifier");
      }
      opt.symbol = value;
    } else if (name == "--in") {
      opt.in = value;
    } else if (name == "--out") {
      opt.out = value;
    } else {
      fail("unknown option '" + std::string(name) + "'\n" + kUsage);
    }
  }
  if (!have_kind || !have_width || !have_height || opt.symbol.empty() || opt.in.empty() ||
      opt.out.empty()) {
    fail(std::string("all options are required\n") + kUsage);
  }
  if (opt.width * opt.height > kMaxBytes) {
    fail("--width * --height exceeds " + std::to_string(kMaxBytes) + " bytes");
  }
  return opt;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return data;
}

std::uint8_t byte_at(const std::string& data, std::size_t i) {
  return static_cast<std::uint8_t>(static_cast<unsigned char>(data[i]));
}

std::string dims(std::size_t w, std::size_t h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

// --- raw -------------------------------------------------------------------

Bytes load_raw(const Options& opt, const std::string& data) {
  const std::size_t expected = opt.width * opt.height;
  if (data.size() != expected) {
    fail(opt.in + ": expected " + std::to_string(expected) + " bytes (" +
         dims(opt.width, opt.height) + "), found " + std::to_string(data.size()));
  }
  Bytes out(expected);
  for (std::size_t i = 0; i < expected; ++i) out[i] = byte_at(data, i);
  return out;
}

// --- pgm -------------------------------------------------------------------

class PgmReader {
 public:
  PgmReader(const std::string& name, const std::string& data) : name_(name), data_(data) {}

  bool at_end() const { return pos_ >= data_.size(); }
  std::size_t pos() const { return pos_; }
  void advance() { ++pos_; }
  char peek() const { return data_[pos_]; }

  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

  // Skips whitespace and '#' comments (a comment runs to the end of its line).
  void skip_space_and_comments() {
    while (!at_end()) {
      const char c = peek();
      if (c == '#') {
        while (!at_end() && peek() != '\n' && peek() != '\r') advance();
      } else if (is_space(c)) {
        advance();
      } else {
        break;
      }
    }
  }

  // Reads an unsigned decimal number; `what()` names it in error messages
  // and is only evaluated when something is wrong.
  template <typename Describe>
  std::size_t number(Describe what) {
    skip_space_and_comments();
    if (at_end()) fail(name_ + ": unexpected end of file while reading " + what());
    const std::size_t start = pos_;
    std::size_t value = 0;
    while (!at_end() && peek() >= '0' && peek() <= '9') {
      value = value * 10 + static_cast<std::size_t>(peek() - '0');
      if (value > 0xFFFFFFFFu) fail(name_ + ": " + what() + " is too large");
      advance();
    }
    if (pos_ == start) {
      fail(name_ + ": expected a number for " + what() + " at byte offset " + std::to_string(pos_));
    }
    if (!at_end() && !is_space(peek()) && peek() != '#') {
      fail(name_ + ": malformed " + what() + " at byte offset " + std::to_string(start));
    }
    return value;
  }

 private:
  const std::string& name_;
  const std::string& data_;
  std::size_t pos_ = 0;
};

Bytes load_pgm(const Options& opt, const std::string& data) {
  if (data.size() < 2 || data[0] != 'P' || (data[1] != '2' && data[1] != '5')) {
    fail(opt.in + ": not a PGM file (expected magic P2 or P5)");
  }
  const bool binary = data[1] == '5';
  PgmReader in(opt.in, data);
  in.advance();
  in.advance();
  if (in.at_end() || !PgmReader::is_space(in.peek())) {
    fail(opt.in + ": not a PGM file (expected whitespace after the magic number)");
  }
  const std::size_t w = in.number([] { return std::string("width"); });
  const std::size_t h = in.number([] { return std::string("height"); });
  if (w != opt.width || h != opt.height) {
    fail(opt.in + ": expected " + dims(opt.width, opt.height) + ", found " + dims(w, h));
  }
  const std::size_t maxval = in.number([] { return std::string("maxval"); });
  if (maxval != 255) {
    fail(opt.in + ": maxval is " + std::to_string(maxval) + ", expected 255");
  }

  const std::size_t count = w * h;
  Bytes out(count);
  if (binary) {
    // Exactly one whitespace byte separates maxval from the raster.
    if (in.at_end()) fail(opt.in + ": unexpected end of file after the header");
    in.advance();
    const std::size_t start = in.pos();
    const std::size_t available = data.size() - start;
    if (available < count) {
      fail(opt.in + ": pixel data has " + std::to_string(available) + " bytes, expected " +
           std::to_string(count));
    }
    if (available > count) {
      fail(opt.in + ": " + std::to_string(available - count) +
           " unexpected byte(s) after the pixel data");
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = byte_at(data, start + i);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      auto what = [i, w] {
        return "pixel at row " + std::to_string(i / w + 1) + " column " + std::to_string(i % w + 1);
      };
      in.skip_space_and_comments();
      if (in.at_end()) {
        fail(opt.in + ": pixel data ends after " + std::to_string(i) + " values, expected " +
             std::to_string(count));
      }
      const std::size_t v = in.number(what);
      if (v > maxval) {
        fail(opt.in + ": " + what() + " is " + std::to_string(v) + ", above maxval " +
             std::to_string(maxval));
      }
      out[i] = static_cast<std::uint8_t>(v);
    }
    in.skip_space_and_comments();
    if (!in.at_end()) {
      fail(opt.in + ": unexpected data after the " + std::to_string(count) +
           " pixel values at byte offset " + std::to_string(in.pos()));
    }
  }
  return out;
}

// --- lines -----------------------------------------------------------------

constexpr std::uint8_t kLineByteMin = 21;
constexpr std::uint8_t kLineByteMax = 253;

Bytes load_lines(const Options& opt, const std::string& data) {
  std::vector<std::string_view> lines;
  std::string_view rest = data;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back(rest);
      break;
    }
    lines.push_back(rest.substr(0, lf));
    rest.remove_prefix(lf + 1);
  }
  if (lines.size() != opt.height) {
    fail(opt.in + ": has " + std::to_string(lines.size()) + " lines, expected " +
         std::to_string(opt.height));
  }

  Bytes out;
  out.reserve(opt.width * opt.height);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const std::string line_no = std::to_string(n + 1);
    if (!line.empty() && line.back() == '\r') {
      fail(opt.in + ": line " + line_no + " ends with CR (CRLF line ends are not allowed)");
    }
    if (line.size() != opt.width) {
      fail(opt.in + ": line " + line_no + " has " + std::to_string(line.size()) +
           " bytes, expected " + std::to_string(opt.width));
    }
    for (std::size_t col = 0; col < line.size(); ++col) {
      const auto b = static_cast<std::uint8_t>(static_cast<unsigned char>(line[col]));
      if (b < kLineByteMin || b > kLineByteMax) {
        fail(opt.in + ": byte " + std::to_string(b) + " at line " + line_no + " column " +
             std::to_string(col + 1) + " is outside " + std::to_string(kLineByteMin) + ".." +
             std::to_string(kLineByteMax));
      }
      out.push_back(b);
    }
  }
  return out;
}

// --- output ----------------------------------------------------------------

constexpr std::size_t kValuesPerLine = 16;

std::string render(const Options& opt, const Bytes& bytes) {
  const std::string size = std::to_string(bytes.size());
  std::ostringstream s;
  s << "// Generated from " << opt.in << " by embed_asset; do not edit.\n"
    << "#include <cstdint>\n"
    << "namespace assets {\n"
    << "extern const uint8_t " << opt.symbol << "[" << size << "];\n"
    << "const uint8_t " << opt.symbol << "[" << size << "] = {\n";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % kValuesPerLine == 0) s << "  ";
    s << static_cast<unsigned>(bytes[i]);
    if (i + 1 < bytes.size()) s << ',';
    s << ((i % kValuesPerLine == kValuesPerLine - 1 || i + 1 == bytes.size()) ? "\n" : " ");
  }
  s << "};\n"
    << "}  // namespace assets\n";
  return s.str();
}

void write_if_changed(const std::string& path, const std::string& content) {
  if (const auto existing = read_file(path); existing && *existing == content) return;

  const std::string tmp = path + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    if (!file) fail(tmp + ": cannot open for writing");
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      fail(tmp + ": write failed");
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    fail(path + ": cannot replace file: " + ec.message());
  }
}

int run(int argc, char** argv) {
  const Options opt = parse_options(argc, argv);
  const auto data = read_file(opt.in);
  if (!data) fail(opt.in + ": cannot read file");

  Bytes bytes;
  switch (opt.kind) {
    case Kind::Raw:
      bytes = load_raw(opt, *data);
      break;
    case Kind::Pgm:
      bytes = load_pgm(opt, *data);
      break;
    case Kind::Lines:
      bytes = load_lines(opt, *data);
      break;
  }
  if (bytes.size() != opt.width * opt.height) {
    fail(opt.in + ": internal error, decoded " + std::to_string(bytes.size()) + " bytes");
  }
  write_if_changed(opt.out, render(opt, bytes));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const Failure& e) {
    std::cerr << "embed_asset: " << e.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "embed_asset: unexpected error: " << e.what() << '\n';
  }
  return 1;
}
