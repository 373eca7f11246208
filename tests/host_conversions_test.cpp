// The conversions a host makes for its output: the picture into pixel bytes, the
// program's code page 437 text into UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/shared/cp437.h"
#include "host/shared/picture.h"

namespace {

// Indices run from 255 down to 0, so each of the 256 entries is used once and never by the pixel
// of its own number. Multiplying by 7, which is coprime to 64, takes green through all the 6-bit
// levels in another order than red, while blue runs backwards; a swapped channel therefore shows.
// For i = 10 the entry is (10, 6, 53) and pixel 10 holds index 245.
vpc::Picture picture_of_every_entry() {
  vpc::Picture picture;
  picture.width = 16;
  picture.height = 16;
  for (int i = 0; i < 256; ++i) {
    picture.indices.push_back(static_cast<uint8_t>(255 - i));
    picture.palette[static_cast<size_t>(i)] =
        vpc::Rgb6{static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i * 7) % 64),
                  static_cast<uint8_t>(63 - i % 64)};
  }
  return picture;
}

TEST(HostPictures, RgbaBytesAreTheWidenedPaletteEntriesWithFullAlpha) {
  vpc::Picture picture;
  picture.width = 3;
  picture.height = 1;
  picture.indices = {2, 0, 1};
  picture.palette[0] = vpc::Rgb6{63, 0, 32};
  picture.palette[1] = vpc::Rgb6{1, 16, 62};
  picture.palette[2] = vpc::Rgb6{0, 0, 0};
  std::vector<uint8_t> bytes;
  host::to_rgba8888(picture, &bytes);
  // A 6-bit level v widens to v * 4 + v / 16, which reaches both ends of the byte: 63 gives 252 +
  // 3 = 255, 32 gives 130, 16 gives 65 and 1 gives 4. The pixels follow the indices 2, 0, 1, so
  // black comes first.
  const std::vector<uint8_t> expected = {0, 0, 0, 255, 255, 0, 130, 255, 4, 65, 251, 255};
  EXPECT_EQ(bytes, expected);
}

TEST(HostPictures, RgbaAndXrgbShowTheSameColours) {
  const vpc::Picture picture = picture_of_every_entry();
  std::vector<uint8_t> rgba;
  std::vector<uint32_t> xrgb;
  host::to_rgba8888(picture, &rgba);
  host::to_xrgb8888(picture, &xrgb);
  ASSERT_EQ(rgba.size(), xrgb.size() * 4);
  for (size_t i = 0; i < xrgb.size(); ++i) {
    // The whole 32-bit word is compared, so the byte above red has to be 0 in the XRGB form.
    const uint32_t packed =
        (uint32_t{rgba[i * 4]} << 16) | (uint32_t{rgba[i * 4 + 1]} << 8) | rgba[i * 4 + 2];
    ASSERT_EQ(packed, xrgb[i]) << "pixel " << i;
    ASSERT_EQ(rgba[i * 4 + 3], 255) << "pixel " << i;
  }
}

TEST(HostText, CodePage437TextBecomesUtf8) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Info saved!\r\n", "Info saved!\r\n"},
      {"\xA4", "\xC3\xB1"},                      // ñ
      {"\xC4\xC4", "\xE2\x94\x80\xE2\x94\x80"},  // box-drawing lines
      {"\xFF", "\xC2\xA0"},                      // the no-break space
      {"", ""},
  };
  for (const auto& [cp437, utf8] : cases) EXPECT_EQ(host::utf8_from_cp437(cp437), utf8) << utf8;
}

TEST(HostText, EveryUpperCodeRoundTripsThroughUnicode) {
  for (int code = 128; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    const std::u32string decoded = host::decode_utf8(host::utf8_from_cp437(one));
    // The size has to be checked fatally before decoded[0] is read. The round trip also proves
    // that no two upper codes share a Unicode character.
    ASSERT_EQ(decoded.size(), 1u) << code;
    EXPECT_EQ(host::cp437_from_unicode(decoded[0]), static_cast<uint8_t>(code)) << code;
  }
}

}  // namespace
