#pragma once
// A password or access code in memory for no longer than it is needed: its bytes are
// overwritten before the memory is given back, so a later look at the process finds
// nothing of it.

#include <cstddef>
#include <string>

namespace tarvix {

// Overwrites the string's bytes with zeros (a write the compiler may not drop), then
// empties it.
inline void Wipe(std::string& text) {
  volatile char* bytes = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
  text.clear();
}

// A text that wipes itself. Its buffer is reserved up front, so that appending never
// moves the secret and leaves a copy behind.
class SecretText {
 public:
  explicit SecretText(const std::string& start = {}, std::size_t capacity = 256) {
    text_.reserve(capacity);
    text_ = start;
  }
  ~SecretText() { Clear(); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  void Append(const std::string& more) {
    if (text_.size() + more.size() > text_.capacity()) {
      std::string bigger;
      bigger.reserve(2 * (text_.size() + more.size()));
      bigger = text_;
      Wipe(text_);
      text_.swap(bigger);
    }
    text_ += more;
  }
  const std::string& Text() const { return text_; }
  void Clear() { Wipe(text_); }

 private:
  std::string text_;
};

}  // namespace tarvix
