// The add-on's conversions between JavaScript's UTF-16 and UTF-8: every character at every place
// of a block, lone surrogates, and the malformed UTF-8 that the way back refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/utf16.h"

using namespace jsxc::addon;

namespace {

std::string to_utf8(const std::u16string& units) {
  std::string out(utf8_capacity(units.size()), '\0');
  out.resize(utf16_to_utf8(units.data(), units.size(), out.data()));
  return out;
}

// The UTF-16 of `text`, or "refused" when it is not well-formed UTF-8.
std::u16string to_utf16(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  size_t size = utf8_to_utf16(text, out.data());
  if (size == kNotUtf8) return u"refused";
  out.resize(size);
  return out;
}

struct Character {
  std::u16string units;
  std::string bytes;
};

// One of each length, the first and last of each, and a lone surrogate of each half.
const std::vector<Character> kCharacters = {
    {u"A", "A"},
    {u"\u007F", "\x7F"},
    {u"\u0080", "\xC2\x80"},
    {u"\u00E9", "\xC3\xA9"},
    {u"\u07FF", "\xDF\xBF"},
    {u"\u0800", "\xE0\xA0\x80"},
    {u"\u6F22", "\xE6\xBC\xA2"},
    {u"\uD7FF", "\xED\x9F\xBF"},
    {u"\uE000", "\xEE\x80\x80"},
    {u"\uFFFF", "\xEF\xBF\xBF"},
    {u"\U00010000", "\xF0\x90\x80\x80"},
    {u"\U0001F600", "\xF0\x9F\x98\x80"},
    {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
};

TEST(AddonUtf16, EveryCharacterAtEveryPlaceOfABlock) {
  // Runs of ASCII around the character reach across the blocks of sixteen and thirty-two units
  // (and of sixteen and sixty-four bytes) at every offset.
  for (const Character& c : kCharacters) {
    for (size_t before = 0; before <= 70; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{15}, size_t{40}}) {
        std::u16string units = std::u16string(before, u'x') + c.units + std::u16string(after, u'y');
        std::string bytes = std::string(before, 'x') + c.bytes + std::string(after, 'y');
        ASSERT_EQ(to_utf8(units), bytes) << before << " " << after;
        ASSERT_EQ(to_utf16(bytes), units) << before << " " << after;
        ASSERT_EQ(ascii_prefix(bytes), c.bytes.size() == 1 ? bytes.size() : before);
      }
    }
  }
}

TEST(AddonUtf16, LoneSurrogatesBecomeTheReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::u16string units;
    std::string bytes;
  };
  const Case cases[] = {
      {u"\xD800", r},                                 // a high half at the end
      {u"a\xDBFFz", "a" + r + "z"},                   // a high half before a unit that is no low half
      {u"\xDC00", r},                                 // a low half alone
      {u"\xDFFF\xD800", r + r},                       // the halves the wrong way round
      {u"\xD83D\xD83D\xDE00", r + "\xF0\x9F\x98\x80"},  // a high half, then a whole pair
      {std::u16string(40, u'a') + u"\xD800", std::string(40, 'a') + r},
  };
  for (const Case& c : cases) EXPECT_EQ(to_utf8(c.units), c.bytes);
}

TEST(AddonUtf16, EveryScalarValueThereAndBack) {
  std::u16string units;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    if (cp < 0x10000) {
      units.push_back(static_cast<char16_t>(cp));
    } else {
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  std::string bytes = to_utf8(units);
  // 128 one-byte, 1,920 two-byte, 61,440 three-byte and 1,048,576 four-byte characters.
  EXPECT_EQ(bytes.size(), 128u + 1920u * 2 + 61440u * 3 + 1048576u * 4);
  EXPECT_EQ(to_utf16(bytes), units);
}

// The UTF-8 of Latin-1 text, rewritten in a buffer with room for twice its bytes.
std::string latin1_to_utf8(const std::string& latin1) {
  std::string buffer = latin1;
  buffer.resize(latin1_utf8_capacity(latin1.size()), '#');
  buffer.resize(latin1_to_utf8_in_place(buffer.data(), latin1.size()));
  return buffer;
}

TEST(AddonUtf16, Latin1RewrittenAsUtf8InPlace) {
  // Every byte after runs of ASCII that reach across the blocks of sixteen and sixty-four, and
  // before ASCII and before another wide byte: the bytes move back by one per wide byte before them.
  for (unsigned b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string utf8 = b < 0x80 ? one : std::string{static_cast<char>(0xC0 | b >> 6), static_cast<char>(0x80 | (b & 0x3F))};
    for (size_t before : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{63}, size_t{64}, size_t{65}}) {
      std::string pad(before, 'x');
      ASSERT_EQ(latin1_to_utf8(pad + one + "yz"), pad + utf8 + "yz") << b << " " << before;
      ASSERT_EQ(latin1_to_utf8(pad + one + "\xFF"), pad + utf8 + "\xC3\xBF") << b << " " << before;
    }
  }
  EXPECT_EQ(latin1_to_utf8(""), "");
  // Only wide bytes: the text doubles, to the last byte of the room.
  EXPECT_EQ(latin1_to_utf8("\xE9\xE0\x80"), "\xC3\xA9\xC3\xA0\xC2\x80");
  EXPECT_EQ(latin1_to_utf8(std::string(100, '\xA0')), [] {
    std::string nbsp;
    for (int i = 0; i < 100; ++i) nbsp += "\xC2\xA0";
    return nbsp;
  }());
}

TEST(AddonUtf16, MalformedUtf8IsRefused) {
  const std::string_view refused[] = {
      "\x80",              // a continuation byte first
      "\xC0\x80",          // overlong forms
      "\xC1\xBF",
      "\xE0\x9F\xBF",
      "\xF0\x8F\xBF\xBF",
      "\xED\xA0\x80",      // surrogates
      "\xED\xBF\xBF",
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xC3",              // cut at the end
      "\xE6\xBC",
      "\xF0\x9F\x98",
      "\xC3(",             // a continuation that is not one
      "\xE6\xBC(",
      "\xF0\x9F\x98(",
  };
  for (std::string_view text : refused) {
    EXPECT_EQ(to_utf16(text), u"refused") << testing::PrintToString(std::string(text));
    std::string late = std::string(50, 'a') + std::string(text);
    EXPECT_EQ(to_utf16(late), u"refused") << testing::PrintToString(late);
  }
}

}  // namespace
