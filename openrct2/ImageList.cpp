/*
 * Turns the JSON "images" array into a flat list of references, without opening the files they
 * name. ReadImageList walks the elements in order and sends strings and "gx" texts through
 * ReadImageText, which picks the kind by prefix and leaves the brackets to ReadRange. An element
 * that cannot be loaded still becomes an Empty reference with a problem, while a malformed range
 * sets `failure` and ends the walk.
 */
#include "openrct2/ImageList.h"

#include <charconv>

namespace quarvel {

namespace {

using nlohmann::json;

bool StartsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

// The number must fill the whole text: "-5" passes, but "+5", " 5", "5x" and a value beyond 32
// bits fail.
bool ParseWhole(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The range between the first '[' and the first ']' after it: "[n]" or "[a..b]".
// `ranged` false when there is no '['.
bool ReadRange(const std::string& text, ImageRef& ref, std::string& failure) {
  const size_t open = text.find('[');
  if (open == std::string::npos) return true;
  const size_t close = text.find(']', open);
  // Without a closing bracket the range runs to the end of the text, so "$G1[5" reads as image 5.
  const std::string_view inside =
      std::string_view(text).substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  const size_t dots = inside.find("..");
  bool good;
  if (dots == std::string_view::npos) {
    good = ParseWhole(inside, ref.first);
    ref.last = ref.first;
  } else {
    // "[3..7]" gives first 3 and last 7. A descending "[7..3]" is accepted as well, and
    // RangeLength counts 5 images for either.
    good = ParseWhole(inside.substr(0, dots), ref.first) && ParseWhole(inside.substr(dots + 2), ref.last);
  }
  if (!good) {
    failure = "the image range in '" + text + "' is not made of whole numbers";
    return false;
  }
  ref.ranged = true;
  return true;
}

// The file part of "$RCT2:OBJDATA/NAME.DAT[...]" or "$LGX:FILE[...]".
std::string FilePart(const std::string& text, size_t from) {
  // `from` is the length of the prefix: "$LGX:images.dat[0..3]" with 5 gives "images.dat".
  const size_t open = text.find('[', from);
  return text.substr(from, open == std::string::npos ? std::string::npos : open - from);
}

int32_t IntOf(const json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return 0;
  if (found->is_number_float()) {
    const double d = found->get<double>();
    // Clamped before the cast, because converting an out-of-range double to int32_t is undefined.
    // 2.9 becomes 2, and NaN, the one value unequal to itself, becomes 0.
    return d >= 2147483647.0 ? INT32_MAX : d <= -2147483648.0 ? INT32_MIN : d == d ? int32_t(d) : 0;
  }
  // The parser stores non-negative integers as unsigned. Clamping in that type keeps a value above
  // INT64_MAX from turning negative.
  if (found->is_number_unsigned()) return int32_t(std::min<uint64_t>(found->get<uint64_t>(), INT32_MAX));
  const int64_t v = found->get<int64_t>();
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// A value of another type reads as empty text, so "palette": 5 is treated as if the key were
// absent.
std::string StringOf(const json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

bool ReadImageText(const std::string& text, ImageRef& ref, bool& adds, std::string& failure) {
  ref.text = text;
  adds = true;
  constexpr std::string_view kRct2 = "$RCT2:OBJDATA/", kLgx = "$LGX:";
  if (text.empty()) {
    ref.kind = ImageKind::Empty;
    return true;
  }
  if (StartsWith(text, "$G1") || StartsWith(text, "$CSG") || StartsWith(text, kRct2)) {
    ref.kind = StartsWith(text, "$G1") ? ImageKind::GameSprites
               : StartsWith(text, "$CSG") ? ImageKind::Rct1Sprites
                                          : ImageKind::Rct2Object;
    if (ref.kind == ImageKind::Rct2Object) ref.file = FilePart(text, kRct2.size());
    if (!ReadRange(text, ref, failure)) return false;
    // Without a range the call still succeeds, but `adds` is false and ReadImageList drops the
    // element without a message. The LGX form below leaves `adds` true either way.
    adds = ref.ranged;
    return true;
  }
  if (StartsWith(text, kLgx)) {
    ref.kind = ImageKind::Lgx;
    ref.file = FilePart(text, kLgx.size());
    return ReadRange(text, ref, failure);
  }
  ref.kind = ImageKind::Empty;
  ref.problem = "image '" + text + "' is a bare file name, which OpenRCT2 cannot load (it needs {\"path\": ...})";
  return true;
}

ImageList ReadImageList(const json& list) {
  ImageList images;
  if (!list.is_array()) return images;
  for (const auto& element : list) {
    ImageRef ref;
    bool adds = true;
    if (element.is_string()) {
      // References gathered before the bad element stay in the list, so `failure` has to be looked
      // at before `refs` is used.
      if (!ReadImageText(element.get<std::string>(), ref, adds, images.failure)) return images;
    } else if (element.is_object()) {
      // "path" is looked for first, so an element with both keys is a PNG and its "gx" is ignored.
      if (element.contains("path")) {
        ref.kind = ImageKind::Png;
        ref.file = StringOf(element, "path");
        ref.text = ref.file;
        ref.x = IntOf(element, "x");
        ref.y = IntOf(element, "y");
        ref.srcX = IntOf(element, "srcX");
        ref.srcY = IntOf(element, "srcY");
        ref.srcWidth = IntOf(element, "srcWidth");
        ref.srcHeight = IntOf(element, "srcHeight");
        ref.keep = StringOf(element, "palette") == "keep";
        ref.raw = StringOf(element, "format") == "raw";
      } else if (element.contains("gx")) {
        const json& gx = element["gx"];
        if (!gx.is_string()) {
          images.failure = "an image's \"gx\" is not text";
          return images;
        }
        if (!ReadImageText(gx.get<std::string>(), ref, adds, images.failure)) return images;
        // One of the two keys is enough, and the other then counts as 0: "x": 3 alone sets the
        // offsets to 3 and 0.
        ref.setOffsets = element.contains("x") || element.contains("y");
        ref.x = IntOf(element, "x");
        ref.y = IntOf(element, "y");
      } else {
        ref.kind = ImageKind::Empty;
        ref.problem = "an image entry names neither a \"path\" nor a \"gx\" image";
      }
    } else {
      adds = false;  // numbers, null and arrays add nothing
    }
    if (adds) images.refs.push_back(std::move(ref));
  }
  return images;
}

}  // namespace quarvel
