/*
 * Turns JSON into typed fields and back, gathering problems as text instead of throwing them. A
 * FieldReader hands each declared key to its codec, which either sets the value or adds an error
 * to the shared ReadContext, so one pass can report several faults. References take a second step:
 * reading one clears the field and queues a callback, and resolve() later fills it in. Fields
 * holding references must therefore stay at the same address from the read until resolve() has
 * run.
 */
#include "engine/serial/fields.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/transform.h"

namespace engine {

// Builds "file: path: reason", with "(top)" for an empty path. Reading goes on afterwards, so
// callers must check the collected errors.
void ReadContext::error(std::string_view path, std::string_view reason) {
  std::string line = file_;
  line += ": ";
  line += path.empty() ? std::string_view("(top)") : path;
  line += ": ";
  line += reason;
  errors_.push_back(std::move(line));
}

// Stores the current file name with the reference, since file_ may have changed by the time it is
// resolved.
void ReadContext::deferRef(std::string id, std::string path, Resolver apply) {
  pending_.push_back(Pending{std::move(id), std::move(path), file_, std::move(apply)});
}

// The callbacks must not call deferRef: growing pending_ inside this loop would invalidate the
// iteration. A failed reference is reported and the rest are still tried.
void ReadContext::resolve(const std::function<GameObject*(const std::string&)>& lookup) {
  const std::string keep = file_;
  for (auto& p : pending_) {
    file_ = p.file;
    GameObject* target = lookup(p.id);
    if (target == nullptr) {
      error(p.path, "no object with id \"" + p.id + "\"");
      continue;
    }
    if (std::string why = p.apply(*target); !why.empty()) error(p.path, why);
  }
  file_ = keep;
  pending_.clear();
}

std::string jsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

void expectError(ReadContext& ctx, const std::string& path, std::string_view expected, const Json& got) {
  ctx.error(path, "expected " + std::string(expected) + ", got " + jsonTypeName(got));
}

// Keeps references to the JSON object and the context, so both must outlive the reader.
FieldReader::FieldReader(const Json& object, ReadContext& ctx, std::string path, std::vector<std::string> ignore)
    : Fields(Mode::Read), object_(object), ctx_(ctx), path_(std::move(path)), ignore_(std::move(ignore)) {}

void FieldReader::visit(std::string_view name, bool authored, const Accessor& access) {
  if (!authored) return;
  // Recorded even when the key is absent, as finish() compares the file's keys with the declared
  // names.
  seen_.emplace_back(name);
  auto it = object_.find(std::string(name));
  if (it == object_.end()) return;  // the declared default stands
  access.read(*it, ctx_, path_.empty() ? std::string(name) : path_ + "." + std::string(name));
}

void FieldReader::finish() {
  if (ctx_.ignoresUnknownFields()) return;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
    if (std::find(ignore_.begin(), ignore_.end(), key) != ignore_.end()) continue;
    ctx_.error(path_.empty() ? key : path_ + "." + key, "unknown field \"" + key + "\"");
  }
}

void FieldWriter::visit(std::string_view name, bool /*authored*/, const Accessor& access) {
  out_[std::string(name)] = access.write();
}

void FieldCodec<glm::quat>::read(const Json& j, glm::quat& v, ReadContext& c, const std::string& p) {
  glm::vec3 e{0.0F};
  // The context may already hold errors from earlier fields, so only a changed count shows that
  // this read failed; the old rotation is then kept.
  const std::size_t before = c.errors().size();
  VecCodec<3>::read(j, e, c, p);
  if (c.errors().size() == before) v = Transform::fromEuler(e);
}

Json FieldCodec<glm::quat>::write(const glm::quat& v) {
  return VecCodec<3>::write(Transform::toEuler(v));
}

void FieldCodec<Color>::read(const Json& j, Color& v, ReadContext& c, const std::string& p) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    unsigned a = 255;
    int n = 0;
    // Checked before sscanf, whose %2x would also take spaces or a sign. "#ff8000" has size 7 and
    // gives n = 3, so a stays 255 and the result is about (1, 0.502, 0, 1).
    const bool shape =
        (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
    if (shape) n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    if (!shape || n < 3) {
      c.error(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
      return;
    }
    v = Color{static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F, static_cast<float>(b) / 255.0F,
              static_cast<float>(a) / 255.0F};
    return;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
      std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
    v = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0F};
    return;
  }
  expectError(c, p, "a colour ([r, g, b, a] or \"#rrggbb\")", j);
}

Json FieldCodec<Color>::write(const Color& v) {
  return Json::array({v.r, v.g, v.b, v.a});
}

// The integer test must precede is_number(), which is true for integers too: 3 is stored as an
// int, 3.0 as a float.
void FieldCodec<MethodArg>::read(const Json& j, MethodArg& v, ReadContext& c, const std::string& p) {
  if (j.is_null())
    v = std::monostate{};
  else if (j.is_boolean())
    v = j.get<bool>();
  else if (j.is_number_integer())
    v = j.get<int>();
  else if (j.is_number())
    v = j.get<float>();
  else if (j.is_string())
    v = j.get<std::string>();
  else
    expectError(c, p, "a plain value", j);
}

Json FieldCodec<MethodArg>::write(const MethodArg& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>)
          return nullptr;
        else
          return x;
      },
      v);
}

Json writeRef(const GameObject* object) {
  if (object == nullptr) return nullptr;
  if (!object->fileId().empty()) return "#" + object->fileId();
  return "@" + object->name();
}

// False means either null or a reported error, and id is left alone in both cases. "#door" yields
// "door"; a lone "#" is rejected.
bool readRefId(const Json& j, ReadContext& ctx, const std::string& path, std::string& id) {
  if (j.is_null()) return false;
  if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '#') {
    expectError(ctx, path, "a reference \"#id\" or null", j);
    return false;
  }
  id = j.get<std::string>().substr(1);
  return true;
}

void FieldCodec<ObjectRef>::read(const Json& j, ObjectRef& v, ReadContext& ctx, const std::string& path) {
  // Cleared first, so null, a malformed reference or an unknown id all leave the field empty
  // rather than with its old target.
  v = ObjectRef{};
  std::string id;
  if (!readRefId(j, ctx, path, id)) return;
  ctx.deferRef(id, path, [&v](GameObject& o) {
    v = ObjectRef(&o);
    return std::string();
  });
}

Json writeComponentRef(const Component* c) {
  return c != nullptr ? writeRef(&c->gameObject()) : Json(nullptr);
}

void readComponentRef(const Json& j, ComponentRefBase& v, ReadContext& ctx, const std::string& path,
                      std::function<Component*(GameObject&)> pick, std::string_view typeName) {
  v.reset();
  std::string id;
  if (!readRefId(j, ctx, path, id)) return;
  // The type name is copied because the callback can outlive the view. A null from pick becomes an
  // error text, which resolve() reports under this field's path.
  ctx.deferRef(id, path, [&v, pick = std::move(pick), type = std::string(typeName)](GameObject& o) {
    Component* c = pick(o);
    if (c == nullptr) return "object \"" + o.name() + "\" has no " + type;
    v.setBase(c);
    return std::string();
  });
}

}  // namespace engine
