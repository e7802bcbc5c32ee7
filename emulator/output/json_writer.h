// Just enough JSON for the session records the emulated printer writes: the
// library is plain C++ with no JSON library beside it, and its records must
// read back with the console's own reader. Commas and escapes are the
// writer's business; the caller only says what comes next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emulador {

class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of the open object.
    JsonWriter& key(std::string_view name);
    // `utf8` must be valid UTF-8; control characters are escaped.
    JsonWriter& string(std::string_view utf8);
    JsonWriter& number(int64_t value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    const std::string& text() const { return out_; }

  private:
    std::string out_;
    std::vector<bool> empty_;  // per open object or array: nothing in it yet
    bool afterKey_ = false;

    void value();
};

}  // namespace emulador
