#pragma once
// An SDK error: its number and its text. The numbers and texts come from the SDK's configuration
// file, so the log shows the same message for the same code everywhere.
#include <string>

namespace sdk::ads {

class ErrorCode {
 public:
  ErrorCode() = default;
  ErrorCode(int value, std::string message) : value_(value), message_(std::move(message)) {}

  [[nodiscard]] int value() const { return value_; }
  [[nodiscard]] const std::string& message() const { return message_; }
  // "<message> (code <value>)", the form used in show-failure texts.
  [[nodiscard]] std::string toString() const;

  friend bool operator==(const ErrorCode& a, const ErrorCode& b) { return a.value_ == b.value_; }

 private:
  int value_ = 0;
  std::string message_;
};

}  // namespace sdk::ads
