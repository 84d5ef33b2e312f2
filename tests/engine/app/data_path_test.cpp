#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/application.h"

namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

fs::path passwordHome() {
  const passwd* p = ::getpwuid(::getuid());
  return p != nullptr ? fs::path(p->pw_dir) : fs::path();
}

TEST(DataPath, FollowsTheBaseDirectoryRulesAndNeverTheWorkingDirectory) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path want;
  };
  const fs::path fromPasswd = passwordHome() / ".local/share/drivetime";
  const std::vector<Case> cases = {
      {"/x/data", "/h", "/x/data/drivetime"},
      {"", "/h", "/h/.local/share/drivetime"},
      {"relative/data", "/h", "/h/.local/share/drivetime"},  // a relative XDG_DATA_HOME is ignored
      {std::nullopt, "/h", "/h/.local/share/drivetime"},
      {std::nullopt, std::nullopt, fromPasswd},
      {std::nullopt, "", fromPasswd},
      {"rel", "also/relative", fromPasswd},
  };
  for (const Case& c : cases) {
    const EnvVar xdg("XDG_DATA_HOME", c.xdg);
    const EnvVar home("HOME", c.home);
    const fs::path got = engine::Application::defaultDataPath();
    EXPECT_EQ(got, c.want) << c.xdg.value_or("(unset)") << " / " << c.home.value_or("(unset)");
    EXPECT_TRUE(got.is_absolute());
  }
}

}  // namespace
