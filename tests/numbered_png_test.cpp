// Screenshots take the first number not yet taken and never write through an existing name.
#include "host/pictures/numbered_png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/pictures/png.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

host::png::IndexedImage small_image() {
  host::png::IndexedImage image;
  image.width = 2;
  image.height = 1;
  image.pixels = {1, 2};
  image.palette[1] = {255, 0, 0};
  return image;
}

std::string bytes_of(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// With 0002 and 0003 taken, the first shot gets 0001 and the second passes over both to 0004. Each
// name counts for itself, so info starts at 0001 though apply has used it.
TEST(NumberedPng, EachShotTakesTheFirstFreeNumberAndLeavesOtherFilesAlone) {
  TempDir dir;
  const std::string d = dir.path().string();
  std::ofstream(dir.path() / "apply-0002.png") << "kept";
  // This link points at a file that does not exist. A check that follows links would find the name
  // free, and writing to it would create elsewhere.png.
  fs::create_symlink(dir.path() / "elsewhere.png", dir.path() / "apply-0003.png");
  std::string error;
  const host::png::IndexedImage image = small_image();

  EXPECT_EQ(save_numbered_png(d, "apply", image, &error), d + "/apply-0001.png") << error;
  EXPECT_EQ(save_numbered_png(d, "apply", image, &error), d + "/apply-0004.png") << error;
  EXPECT_EQ(save_numbered_png(d, "info", image, &error), d + "/info-0001.png") << error;

  EXPECT_EQ(dir.read("apply-0001.png"), bytes_of(host::png::encode_indexed(image)));
  EXPECT_EQ(dir.read("apply-0004.png"), bytes_of(host::png::encode_indexed(image)));
  EXPECT_EQ(dir.read("apply-0002.png"), "kept");
  EXPECT_FALSE(fs::exists(dir.path() / "elsewhere.png")) << "the symlink was written through";
}

TEST(NumberedPng, AFailureSaysWhichFileAndWhy) {
  std::string error;
  // The directory is missing, so nothing can be written: the result is an empty name, and the
  // error holds the path of the first number tried and the system's reason.
  EXPECT_EQ(save_numbered_png("/nonexistent-dir", "apply", small_image(), &error), "");
  EXPECT_EQ(error, "/nonexistent-dir/apply-0001.png: No such file or directory");
}

}  // namespace
