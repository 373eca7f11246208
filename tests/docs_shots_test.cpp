// The README's pictures: each script docs/shots/NAME.txt, run by the headless runner as
// tools/screenshots.sh runs it, makes docs/NAME.png again byte for byte, and each script
// docs/recordings/NAME.txt, recorded, makes docs/NAME.gif.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_binary.h"
#include "tests/support/kept_pictures.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(VORKELAN_SOURCE_DIR) / "docs";

// The names of the scripts in docs/shots (or another folder of docs), sorted.
std::vector<std::string> shot_names(const char* folder = "shots") {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty list instead of
  // an exception while gtest gathers its parameters. EachHasAScript then still fails for the
  // pictures the README shows, since no script is found for them.
  for (const auto& entry : fs::directory_iterator(kDocs / folder, ec))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  // Directory order is unspecified, so the sort is what keeps the tests in the same order from one
  // machine to the next.
  std::sort(names.begin(), names.end());
  return names;
}

// A script's name as a test's: gtest takes no '-' in it.
std::string test_name(const ::testing::TestParamInfo<std::string>& script) {
  // gtest also wants names unique within a suite, so two scripts that differ just in '-' against
  // '_' would clash: a-b and a_b both become a_b.
  std::string id = script.param;
  std::replace(id.begin(), id.end(), '-', '_');
  return id;
}

std::string colour(const DecodedPng& png, uint8_t index) {
  const host::png::Rgb8 c = png.palette[index];
  std::ostringstream text;
  text << "index " << int(index) << " (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
  return text.str();
}

// Where two PNG files first differ as pictures: the first pixel whose index or colour
// differs, else the first palette entry, else that only the bytes do.
std::string first_difference(const std::vector<uint8_t>& expected_bytes,
                             const std::vector<uint8_t>& actual_bytes) {
  std::string error;
  const std::optional<DecodedPng> expected = decode_png(expected_bytes, &error);
  if (!expected) return "the expected picture does not decode: " + error;
  const std::optional<DecodedPng> actual = decode_png(actual_bytes, &error);
  if (!actual) return "the actual picture does not decode: " + error;
  std::ostringstream text;
  // The sizes must agree before the loop below, which reads both pixel lists with the one index i.
  if (expected->width != actual->width || expected->height != actual->height ||
      expected->pixels.size() != actual->pixels.size()) {
    text << "the size is " << actual->width << "x" << actual->height << ", not " << expected->width
         << "x" << expected->height;
    return text.str();
  }
  for (size_t i = 0; i < expected->pixels.size(); ++i) {
    const uint8_t e = expected->pixels[i], a = actual->pixels[i];
    // A pixel counts as alike when both its index and the colour behind that index agree, so a
    // recoloured entry is reported at the first pixel that uses it.
    if (e == a && expected->palette[e] == actual->palette[a]) continue;
    text << "first differing pixel (" << i % size_t(expected->width) << ", "
         << i / size_t(expected->width) << "): expected " << colour(*expected, e) << ", actual "
         << colour(*actual, a);
    return text.str();
  }
  // Entries used by some pixel were compared above, so a difference found here is in an entry that
  // no pixel shows.
  for (int i = 0; i < 256; ++i)
    if (expected->palette[size_t(i)] != actual->palette[size_t(i)]) {
      text << "every pixel alike; palette entry " << i << " differs";
      return text.str();
    }
  return "the same picture in other bytes";
}

class ReadmePicture : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadmePicture, ItsScriptMakesItAgainByteForByte) {
  const std::string name = GetParam();
  // The program is the name up to its first '-': info-turn gives info. Without a '-', find returns
  // npos and substr keeps the whole name.
  const std::string program = name.substr(0, name.find('-'));
  // The scripts shoot to docs/NAME.png relative to the runner's working directory: a
  // scratch one, so that the real docs/ stays as it is.
  TempDir scratch;
  fs::create_directory(scratch.path() / "docs");
  fs::create_directory(scratch.path() / "files");  // the program's current directory
  const BinaryRun run =
      run_headless_binary({program, "--script", (kDocs / "shots" / (name + ".txt")).string(),
                           "--dir", (scratch.path() / "files").string()},
                          scratch.path());
  ASSERT_EQ(run.status, 0) << run.output;
  const fs::path made = scratch.path() / "docs" / (name + ".png");
  ASSERT_TRUE(fs::exists(made)) << "the script shot no docs/" << name << ".png";

  const std::vector<uint8_t> expected = read_file_bytes(kDocs / (name + ".png"));
  ASSERT_FALSE(expected.empty()) << "no docs/" << name << ".png";
  const std::vector<uint8_t> actual = read_file_bytes(made);
  if (actual == expected) return;
  ADD_FAILURE() << "docs/" << name
                << ".png is not what its script makes now: " << first_difference(expected, actual)
                << "; what the script made is " << keep_png(name + "-actual.png", actual);
}

// The parameters come from the folder's listing, so a new script in docs/shots becomes a test
// without a change here, and it needs a matching docs/NAME.png to pass.
INSTANTIATE_TEST_SUITE_P(Docs, ReadmePicture, ::testing::ValuesIn(shot_names()), test_name);

class ReadmeRecording : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadmeRecording, ItsScriptRecordsItAgainByteForByte) {
  const std::string name = GetParam();
  const std::string program = name.substr(0, name.find('-'));
  TempDir scratch;
  const fs::path made = scratch.path() / (name + ".gif");
  // The output path is given with --record, so unlike the shots this run needs no working
  // directory of its own.
  const BinaryRun run =
      run_headless_binary({program, "--script", (kDocs / "recordings" / (name + ".txt")).string(),
                           "--dir", scratch.path().string(), "--record", made.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> expected = read_file_bytes(kDocs / (name + ".gif"));
  // An empty expected file must stop the test, or an empty recording would match it and pass.
  ASSERT_FALSE(expected.empty()) << "no docs/" << name << ".gif";
  const std::vector<uint8_t> actual = read_file_bytes(made);
  if (actual == expected) return;
  // The form with both ends stops at the shorter file. If one is a prefix of the other, the offset
  // reported is the shorter one's length.
  const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  ADD_FAILURE() << "docs/" << name << ".gif is not what its script records now: " << actual.size()
                << " bytes, not " << expected.size() << ", first differing at "
                << differ.first - expected.begin() << "; what the script made is "
                << keep_png(name + "-actual.gif", actual);
}

INSTANTIATE_TEST_SUITE_P(Docs, ReadmeRecording, ::testing::ValuesIn(shot_names("recordings")),
                         test_name);

TEST(ReadmePictures, EachHasAScript) {
  std::ifstream in(fs::path(VORKELAN_SOURCE_DIR) / "README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string text = readme.str();
  for (const auto& [extension, folder] :
       {std::pair<std::string, const char*>{"png", "shots"}, {"gif", "recordings"}}) {
    const std::vector<std::string> names = shot_names(folder);
    const std::set<std::string> scripts(names.begin(), names.end());
    // Matches the src attribute of an HTML image and captures the bare name, so
    // src="docs/info-turn.gif" yields info-turn. A picture linked in Markdown's own form, or in
    // single quotes, is not seen.
    const std::regex picture("src=\"docs/([A-Za-z0-9_-]+)\\." + extension + "\"");
    size_t pictures = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), picture);
         it != std::sregex_iterator(); ++it) {
      ++pictures;
      EXPECT_EQ(scripts.count((*it)[1].str()), 1u)
          << "the README shows docs/" << (*it)[1].str() << "." << extension << ", and docs/"
          << folder << " has no script";
    }
    // Guards the loop above: if the README's pictures changed form and nothing matched, the checks
    // would pass without looking at a picture.
    EXPECT_GT(pictures, 0u) << "no ." << extension << " pictures found in the README";
  }
}

}  // namespace
