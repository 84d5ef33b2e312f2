#pragma once
// Field reflection. Every component (and every plain record inside one) declares its fields once:
//
//   void fields(engine::Fields& f) override {
//     f("WaitTime", WaitTime);          // authored: the scene file sets it, the dump shows it
//     f.state("isPlaying", isPlaying);  // run-time state: shown in dumps, never read from a file
//     f.method("Play", [this] { Play(); });  // a handler that buttons and repeated calls reach by name
//   }
//
// The scene loader, the validator, the scene dump and the method table all walk this one list, so a
// field named in a file but not declared is an error, never a silent default. How a C++ type is
// read and written is its FieldCodec; types of other modules (sprites, clips, events) add their own.
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/method.h"
#include "engine/core/object_ref.h"

namespace engine {

using Json = nlohmann::ordered_json;
class GameObject;
class Component;
class Fields;

// What one scene load collects: errors with their place, and references to resolve once every
// object exists.
class ReadContext {
 public:
  explicit ReadContext(std::string file) : file_(std::move(file)) {}
  // Overwrite mode, for records read back from our own files: a key that no declared field takes is
  // skipped instead of being an error, at every depth, so a file with a key this build does not
  // know still loads. Scene files keep the strict rule.
  void ignoreUnknownFields() { ignoreUnknown_ = true; }
  [[nodiscard]] bool ignoresUnknownFields() const { return ignoreUnknown_; }
  void error(std::string_view path, std::string_view reason);
  [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }
  [[nodiscard]] bool ok() const { return errors_.empty(); }
  [[nodiscard]] const std::string& file() const { return file_; }
  void setFile(std::string file) { file_ = std::move(file); }

  // `apply` gets the object of the id and returns an error text, or "" when it took it.
  using Resolver = std::function<std::string(GameObject&)>;
  void deferRef(std::string id, std::string path, Resolver apply);
  // Resolves every deferred reference against a lookup from id to object.
  void resolve(const std::function<GameObject*(const std::string&)>& lookup);

 private:
  struct Pending {
    std::string id;
    std::string path;
    std::string file;
    Resolver apply;
  };
  std::string file_;
  bool ignoreUnknown_ = false;
  std::vector<std::string> errors_;
  std::vector<Pending> pending_;
};

template <class T, class Enable = void>
struct FieldCodec;  // static void read(const Json&, T&, ReadContext&, const std::string& path); static Json write(const
                    // T&)

template <class T>
concept Record = requires(T& t, Fields& f) {
  t.fields(f);
}
&&!std::is_base_of_v<Component, T>;

class Fields {
 public:
  enum class Mode { Read, Write, Methods };
  explicit Fields(Mode mode) : mode_(mode) {}
  virtual ~Fields() = default;
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;
  [[nodiscard]] Mode mode() const { return mode_; }

  template <class T>
  Fields& operator()(std::string_view name, T& value) {
    if (mode_ != Mode::Methods) visit(name, true, accessor(value));
    return *this;
  }
  template <class T>
  Fields& state(std::string_view name, T& value) {
    if (mode_ == Mode::Write) visit(name, false, accessor(value));
    return *this;
  }
  Fields& method(std::string_view name, MethodFn fn) {
    if (mode_ == Mode::Methods) visitMethod(name, std::move(fn));
    return *this;
  }
  template <class F>
  requires std::invocable<F> Fields& method(std::string_view name, F fn) {
    if (mode_ == Mode::Methods) visitMethod(name, [fn = std::move(fn)](const MethodArg&) mutable { fn(); });
    return *this;
  }

  struct Accessor {
    std::function<void(const Json&, ReadContext&, const std::string&)> read;
    std::function<Json()> write;
  };

 protected:
  virtual void visit(std::string_view name, bool authored, const Accessor& access) = 0;
  virtual void visitMethod(std::string_view /*name*/, MethodFn /*fn*/) {}

 private:
  template <class T>
  static Accessor accessor(T& value) {
    return Accessor{[&value](const Json& j, ReadContext& ctx, const std::string& path) {
                      FieldCodec<std::remove_cv_t<T>>::read(j, value, ctx, path);
                    },
                    [&value] { return FieldCodec<std::remove_cv_t<T>>::write(value); }};
  }
  Mode mode_;
};

// Reads the declared fields of one object from a JSON object; every key must be a declared field
// (keys listed in `ignore` belong to the caller, such as "type" and "enabled").
class FieldReader final : public Fields {
 public:
  FieldReader(const Json& object, ReadContext& ctx, std::string path, std::vector<std::string> ignore = {});
  // Reports the keys that no declared field took. Call after the visit.
  void finish();

 protected:
  void visit(std::string_view name, bool authored, const Accessor& access) override;

 private:
  const Json& object_;
  ReadContext& ctx_;
  std::string path_;
  std::vector<std::string> seen_;
  std::vector<std::string> ignore_;
};

// Writes every declared field, authored and run-time, into a JSON object (dumps, plain records).
class FieldWriter final : public Fields {
 public:
  FieldWriter() : Fields(Mode::Write) {}
  [[nodiscard]] Json& result() { return out_; }

 protected:
  void visit(std::string_view name, bool authored, const Accessor& access) override;

 private:
  Json out_ = Json::object();
};

// Collects named handlers.
class MethodCollector final : public Fields {
 public:
  MethodCollector() : Fields(Mode::Methods) {}
  std::vector<std::pair<std::string, MethodFn>> methods;

 protected:
  void visit(std::string_view, bool, const Accessor&) override {}
  void visitMethod(std::string_view name, MethodFn fn) override {
    methods.emplace_back(std::string(name), std::move(fn));
  }
};

// Plain records to and from JSON through their fields() (the progress record, settings).
template <Record T>
Json toJson(T& record) {
  FieldWriter w;
  record.fields(w);
  return std::move(w.result());
}
template <Record T>
std::vector<std::string> readRecord(const Json& j, T& record, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.error("", "expected an object");
    return ctx.errors();
  }
  FieldReader r(j, ctx, "");
  record.fields(r);
  r.finish();
  return ctx.errors();
}
// Returns the errors; the record keeps defaults for fields the JSON does not name.
template <Record T>
std::vector<std::string> fromJson(const Json& j, T& record, std::string file = "record") {
  ReadContext ctx(std::move(file));
  return readRecord(j, record, ctx);
}
// Overwrite mode: the JSON's values are written over the record's fields; a key the JSON lacks
// leaves its field as it was and a key the record does not declare is ignored. On an error the
// record may be half-written: read into a copy when that matters.
template <Record T>
std::vector<std::string> overwriteFromJson(const Json& j, T& record, std::string file = "record") {
  ReadContext ctx(std::move(file));
  ctx.ignoreUnknownFields();
  return readRecord(j, record, ctx);
}

// ---- codecs --------------------------------------------------------------------------------------

[[nodiscard]] std::string jsonTypeName(const Json& j);
void expectError(ReadContext& ctx, const std::string& path, std::string_view expected, const Json& got);

template <>
struct FieldCodec<bool> {
  static void read(const Json& j, bool& v, ReadContext& ctx, const std::string& path) {
    if (j.is_boolean())
      v = j.get<bool>();
    else
      expectError(ctx, path, "a boolean", j);
  }
  static Json write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const Json& j, T& v, ReadContext& ctx, const std::string& path) {
    if (j.is_number_integer()) {
      const auto wide = j.get<long long>();
      if (std::is_unsigned_v<T> && wide < 0) {
        expectError(ctx, path, "a non-negative integer", j);
        return;
      }
      if (wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
          (j.is_number_unsigned()
               ? j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<T>::max())
               : wide > static_cast<long long>(std::numeric_limits<T>::max()))) {
        expectError(ctx, path, "an integer in range", j);
        return;
      }
      v = static_cast<T>(wide);
    } else if (j.is_number_float()) {
      // A whole number written with a fraction or exponent (3.0, 1e3); the range is checked on the
      // double before any conversion, which would be undefined outside it.
      const double d = j.get<double>();
      if (!(std::abs(d) < 9e15) || std::trunc(d) != d) {
        expectError(ctx, path, "an integer", j);
        return;
      }
      const auto wide = static_cast<long long>(d);
      if (wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
          (wide > 0 &&
           static_cast<unsigned long long>(wide) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
        expectError(ctx, path, "an integer in range", j);
        return;
      }
      v = static_cast<T>(wide);
    } else {
      expectError(ctx, path, "an integer", j);
    }
  }
  static Json write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const Json& j, T& v, ReadContext& ctx, const std::string& path) {
    if (j.is_number())
      v = j.get<T>();
    else
      expectError(ctx, path, "a number", j);
  }
  static Json write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void read(const Json& j, std::string& v, ReadContext& ctx, const std::string& path) {
    if (j.is_string())
      v = j.get<std::string>();
    else
      expectError(ctx, path, "a string", j);
  }
  static Json write(const std::string& v) { return v; }
};

template <int N>
struct VecCodec {
  template <class V>
  static void read(const Json& j, V& v, ReadContext& ctx, const std::string& path) {
    if (!j.is_array() || j.size() != N) {
      expectError(ctx, path, fmt_expected(), j);
      return;
    }
    for (int i = 0; i < N; ++i) {
      if (!j[static_cast<std::size_t>(i)].is_number()) {
        expectError(ctx, path, fmt_expected(), j);
        return;
      }
    }
    for (int i = 0; i < N; ++i) v[i] = j[static_cast<std::size_t>(i)].template get<float>();
  }
  template <class V>
  static Json write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static std::string fmt_expected() { return "an array of " + std::to_string(N) + " numbers"; }
};

template <>
struct FieldCodec<glm::vec2> {
  static void read(const Json& j, glm::vec2& v, ReadContext& c, const std::string& p) { VecCodec<2>::read(j, v, c, p); }
  static Json write(const glm::vec2& v) { return VecCodec<2>::write(v); }
};
template <>
struct FieldCodec<glm::vec3> {
  static void read(const Json& j, glm::vec3& v, ReadContext& c, const std::string& p) { VecCodec<3>::read(j, v, c, p); }
  static Json write(const glm::vec3& v) { return VecCodec<3>::write(v); }
};
template <>
struct FieldCodec<glm::vec4> {
  static void read(const Json& j, glm::vec4& v, ReadContext& c, const std::string& p) { VecCodec<4>::read(j, v, c, p); }
  static Json write(const glm::vec4& v) { return VecCodec<4>::write(v); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
  static void read(const Json& j, glm::quat& v, ReadContext& c, const std::string& p);
  static Json write(const glm::quat& v);
};
// [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void read(const Json& j, Color& v, ReadContext& c, const std::string& p);
  static Json write(const Color& v);
};
template <>
struct FieldCodec<MethodArg> {
  static void read(const Json& j, MethodArg& v, ReadContext& c, const std::string& p);
  static Json write(const MethodArg& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const Json& j, std::vector<T>& v, ReadContext& ctx, const std::string& path) {
    if (!j.is_array()) {
      expectError(ctx, path, "an array", j);
      return;
    }
    // Sized first: deferred references keep pointers to the elements.
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      FieldCodec<T>::read(j[i], v[i], ctx, path + "[" + std::to_string(i) + "]");
    }
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
};

template <Record T>
struct FieldCodec<T> {
  static void read(const Json& j, T& v, ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
      expectError(ctx, path, "an object", j);
      return;
    }
    FieldReader r(j, ctx, path);
    v.fields(r);
    r.finish();
  }
  static Json write(const T& v) {
    FieldWriter w;
    const_cast<T&>(v).fields(w);  // the writer only reads
    return std::move(w.result());
  }
};

// Enums are written by name; declare the names once with DRIVETIME_ENUM_NAMES.
template <class E>
struct EnumNames;

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const Json& j, E& v, ReadContext& ctx, const std::string& path) {
    if (j.is_string()) {
      for (const auto& [value, name] : EnumNames<E>::values) {
        if (name == j.get<std::string>()) {
          v = value;
          return;
        }
      }
      std::string names;
      for (const auto& [value, name] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(name);
      ctx.error(path, "unknown value \"" + j.get<std::string>() + "\" (one of " + names + ")");
    } else if (j.is_number_integer()) {
      const auto n = j.get<long long>();
      for (const auto& [value, name] : EnumNames<E>::values) {
        if (static_cast<long long>(value) == n) {
          v = value;
          return;
        }
      }
      ctx.error(path, "no value numbered " + std::to_string(n));
    } else {
      expectError(ctx, path, "a name", j);
    }
  }
  static Json write(const E& v) {
    for (const auto& [value, name] : EnumNames<E>::values) {
      if (value == v) return std::string(name);
    }
    return static_cast<long long>(v);
  }
};

// "#id" of an object in the same scene (or prefab), or null.
[[nodiscard]] Json writeRef(const GameObject* object);
bool readRefId(const Json& j, ReadContext& ctx, const std::string& path, std::string& id);

template <>
struct FieldCodec<ObjectRef> {
  static void read(const Json& j, ObjectRef& v, ReadContext& ctx, const std::string& path);
  static Json write(const ObjectRef& v) { return writeRef(v.get()); }
};

// A component reference names its object; the component of the field's type on it is taken.
[[nodiscard]] Json writeComponentRef(const Component* c);
void readComponentRef(const Json& j, ComponentRefBase& v, ReadContext& ctx, const std::string& path,
                      std::function<Component*(GameObject&)> pick, std::string_view typeName);

template <class T>
struct FieldCodec<ComponentRef<T>> {
  static void read(const Json& j, ComponentRef<T>& v, ReadContext& ctx, const std::string& path) {
    std::string_view typeName = "component";
    if constexpr (requires { T::kTypeName; }) typeName = T::kTypeName;
    readComponentRef(
        j, v, ctx, path, [](GameObject& o) -> Component* { return o.getComponent<T>(); }, typeName);
  }
  static Json write(const ComponentRef<T>& v) { return writeComponentRef(v.get()); }
};

}  // namespace engine

// Declares the scene-file names of an enum's values, at global scope:
//   DRIVETIME_ENUM_NAMES(game::Mode, {game::Mode::A, "A"}, {game::Mode::B, "B"})
#define DRIVETIME_ENUM_NAMES(E, ...)                                          \
  template <>                                                                 \
  struct engine::EnumNames<E> {                                               \
    static constexpr std::pair<E, std::string_view> values[] = {__VA_ARGS__}; \
  };
