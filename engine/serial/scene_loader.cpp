#include "engine/serial/scene_loader.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/serial/json_read.h"

namespace engine {
namespace {

constexpr int kMaxPrefabDepth = 8;
constexpr int kMaxJsonDepth = 64;

std::optional<std::string> readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

bool parseJson(std::string_view text, ReadContext& ctx, Json& out) {
  JsonRead read = readJsonText(text);
  if (!read.ok()) {
    ctx.error("", read.error());
    return false;
  }
  out = std::move(read.value);
  return true;
}

// Parsed prefab files, kept while their modification time stays the same: a level reuses the same
// few props hundreds of times.
struct CachedPrefab {
  std::filesystem::file_time_type stamp;
  Json doc;
};

std::map<std::string, CachedPrefab>& prefabCache() {
  static std::map<std::string, CachedPrefab> cache;
  return cache;
}

// Reads and parses a prefab file, or takes it from the cache; errors go to `ctx`.
const Json* prefabDocument(const std::filesystem::path& file, ReadContext& ctx) {
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(file, ec);
  const std::string key = file.string();
  if (!ec) {
    auto it = prefabCache().find(key);
    if (it != prefabCache().end() && it->second.stamp == stamp) return &it->second.doc;
  }
  auto text = readText(file);
  if (!text) return nullptr;
  Json doc;
  if (!parseJson(*text, ctx, doc)) return nullptr;
  if (ec) {
    static Json uncached;
    uncached = std::move(doc);
    return &uncached;
  }
  auto& slot = prefabCache()[key];
  slot = CachedPrefab{stamp, std::move(doc)};
  return &slot.doc;
}

void collectIds(const Json& objects, std::set<std::string>& ids) {
  if (!objects.is_array()) return;
  for (const Json& o : objects) {
    if (!o.is_object()) continue;
    if (auto it = o.find("id"); it != o.end() && it->is_string()) ids.insert(it->get<std::string>());
    if (auto it = o.find("children"); it != o.end()) collectIds(*it, ids);
  }
}

// Prefixes the prefab's own ids and the references to them.
void rewriteIds(Json& j, const std::map<std::string, std::string>& map) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() > 1 && s[0] == '#') {
      if (auto it = map.find(s.substr(1)); it != map.end()) j = "#" + it->second;
    }
  } else if (j.is_array()) {
    for (Json& e : j) rewriteIds(e, map);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "id" && it->is_string()) {
        if (auto m = map.find(it->get<std::string>()); m != map.end()) *it = m->second;
      } else {
        rewriteIds(*it, map);
      }
    }
  }
}

Json* findById(Json& objects, const std::string& id) {
  if (!objects.is_array()) return nullptr;
  for (Json& o : objects) {
    if (!o.is_object()) continue;
    if (auto it = o.find("id"); it != o.end() && it->is_string() && it->get<std::string>() == id) return &o;
    if (auto it = o.find("children"); it != o.end()) {
      if (Json* f = findById(*it, id)) return f;
    }
  }
  return nullptr;
}

class Builder {
 public:
  explicit Builder(ReadContext& ctx) : ctx_(ctx) {}

  std::shared_ptr<GameObject> object(const Json& j, const std::string& path, int prefabDepth) {
    if (!j.is_object()) {
      expectError(ctx_, path, "an object", j);
      return nullptr;
    }
    if (j.contains("prefab")) return prefab(j, path, prefabDepth);

    static const std::set<std::string> keys{"id", "name", "tag", "active", "transform", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!keys.contains(it.key())) ctx_.error(path + "." + it.key(), "unknown key \"" + it.key() + "\"");
    }
    auto obj = std::make_shared<GameObject>();
    std::string s;
    if (auto it = j.find("id"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) {
        expectError(ctx_, path + ".id", "a non-empty string", *it);
      } else {
        const std::string id = it->get<std::string>();
        if (!ids_.emplace(id, obj.get()).second) ctx_.error(path + ".id", "id \"" + id + "\" is used twice");
        obj->setFileId(id);
      }
    }
    if (auto it = j.find("name"); it != j.end()) {
      FieldCodec<std::string>::read(*it, s, ctx_, path + ".name");
      obj->setName(s);
    } else if (!obj->fileId().empty()) {
      obj->setName(obj->fileId());
    }
    if (auto it = j.find("tag"); it != j.end()) {
      s.clear();
      FieldCodec<std::string>::read(*it, s, ctx_, path + ".tag");
      if (!s.empty()) obj->setTag(s);
    }
    if (auto it = j.find("active"); it != j.end()) {
      bool active = true;
      FieldCodec<bool>::read(*it, active, ctx_, path + ".active");
      obj->setActive(active);
    }
    if (auto it = j.find("transform"); it != j.end()) transform(*it, *obj, path + ".transform");
    if (auto it = j.find("components"); it != j.end()) components(*it, *obj, path + ".components");
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        expectError(ctx_, path + ".children", "an array", *it);
      } else {
        for (std::size_t i = 0; i < it->size(); ++i) {
          if (auto child = object((*it)[i], path + ".children[" + std::to_string(i) + "]", prefabDepth)) {
            obj->adoptChild(std::move(child), obj->children().size());
          }
        }
      }
    }
    return obj;
  }

  std::map<std::string, GameObject*>& ids() { return ids_; }

 private:
  void transform(const Json& j, GameObject& obj, const std::string& path) {
    if (!j.is_object()) {
      expectError(ctx_, path, "an object", j);
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const std::string p = path + "." + k;
      if (k == "position") {
        glm::vec3 v = obj.transform().localPosition();
        FieldCodec<glm::vec3>::read(*it, v, ctx_, p);
        obj.transform().setLocalPosition(v);
      } else if (k == "rotation") {
        glm::quat q = obj.transform().localRotation();
        FieldCodec<glm::quat>::read(*it, q, ctx_, p);
        obj.transform().setLocalRotation(q);
      } else if (k == "scale") {
        glm::vec3 v = obj.transform().localScale();
        FieldCodec<glm::vec3>::read(*it, v, ctx_, p);
        obj.transform().setLocalScale(v);
      } else {
        ctx_.error(p, "unknown key \"" + k + "\"");
      }
    }
  }

  void components(const Json& j, GameObject& obj, const std::string& path) {
    if (!j.is_array()) {
      expectError(ctx_, path, "an array", j);
      return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Json& c = j[i];
      const std::string p = path + "[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        expectError(ctx_, p, "an object", c);
        continue;
      }
      auto t = c.find("type");
      if (t == c.end() || !t->is_string()) {
        ctx_.error(p + ".type", "missing component type");
        continue;
      }
      const std::string type = t->get<std::string>();
      auto comp = ComponentRegistry::create(type);
      if (!comp) {
        ctx_.error(p + ".type", "unknown component type \"" + type + "\"");
        continue;
      }
      if (auto e = c.find("enabled"); e != c.end()) {
        bool enabled = true;
        FieldCodec<bool>::read(*e, enabled, ctx_, p + ".enabled");
        comp->setEnabled(enabled);
      }
      FieldReader r(c, ctx_, p, {"type", "enabled"});
      comp->fields(r);
      r.finish();
      // The object is in no scene yet, so nothing awakes here.
      obj.addComponent(std::move(comp));
    }
  }

  std::shared_ptr<GameObject> prefab(const Json& j, const std::string& path, int prefabDepth) {
    static const std::set<std::string> keys{"prefab", "id", "name", "tag", "active", "transform", "overrides"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!keys.contains(it.key())) ctx_.error(path + "." + it.key(), "unknown key \"" + it.key() + "\"");
    }
    const Json& ref = j["prefab"];
    if (!ref.is_string()) {
      expectError(ctx_, path + ".prefab", "a prefab file name", ref);
      return nullptr;
    }
    const std::string rel = ref.get<std::string>();
    if (rel.find("..") != std::string::npos || (!rel.empty() && rel[0] == '/')) {
      ctx_.error(path + ".prefab", "prefab names stay inside the prefabs folder");
      return nullptr;
    }
    if (prefabDepth >= kMaxPrefabDepth) {
      ctx_.error(path + ".prefab", "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth));
      return nullptr;
    }
    const auto file = Assets::path("prefabs") / rel;
    const std::string outerFile = ctx_.file();
    ctx_.setFile("prefabs/" + rel);
    const std::size_t errorsBefore = ctx_.errors().size();
    const Json* parsed = prefabDocument(file, ctx_);
    if (parsed == nullptr) {
      if (ctx_.errors().size() == errorsBefore) {
        ctx_.setFile(outerFile);
        ctx_.error(path + ".prefab", "cannot read prefab \"" + rel + "\"");
      }
      ctx_.setFile(outerFile);
      return nullptr;
    }
    const Json& doc = *parsed;
    std::shared_ptr<GameObject> obj;
    {
      if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1) {
        ctx_.error("objects", "a prefab holds exactly one root object");
      } else {
        Json root = doc["objects"][0];
        std::string instanceId;
        if (auto it = j.find("id"); it != j.end() && it->is_string()) instanceId = it->get<std::string>();
        std::set<std::string> inner;
        collectIds(doc["objects"], inner);
        std::map<std::string, std::string> map;
        const std::string rootId =
            root.is_object() && root.contains("id") && root["id"].is_string() ? root["id"].get<std::string>() : "";
        for (const auto& id : inner) {
          map[id] = instanceId.empty() ? id : (id == rootId ? instanceId : instanceId + "/" + id);
        }
        Json objects = Json::array({root});
        rewriteIds(objects, map);
        Json& r = objects[0];
        if (!instanceId.empty() && r.is_object()) r["id"] = instanceId;
        for (const char* key : {"name", "tag", "active"}) {
          if (auto it = j.find(key); it != j.end() && r.is_object()) r[key] = *it;
        }
        if (auto it = j.find("transform"); it != j.end() && r.is_object()) {
          if (!r.contains("transform")) r["transform"] = Json::object();
          if (it->is_object() && r["transform"].is_object()) {
            for (auto t = it->begin(); t != it->end(); ++t) r["transform"][t.key()] = *t;
          } else {
            r["transform"] = *it;
          }
        }
        ctx_.setFile(outerFile);
        if (auto it = j.find("overrides"); it != j.end()) applyOverrides(*it, objects, map, path + ".overrides");
        ctx_.setFile("prefabs/" + rel);
        if (ctx_.ok()) obj = object(r, "objects[0]", prefabDepth + 1);
      }
    }
    ctx_.setFile(outerFile);
    return obj;
  }

  void applyOverrides(const Json& overrides, Json& objects, const std::map<std::string, std::string>& map,
                      const std::string& path) {
    if (!overrides.is_object()) {
      expectError(ctx_, path, "an object", overrides);
      return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string p = path + "." + it.key();
      auto m = map.find(it.key());
      Json* target = m != map.end() ? findById(objects, m->second) : nullptr;
      if (target == nullptr) {
        ctx_.error(p, "the prefab has no object with id \"" + it.key() + "\"");
        continue;
      }
      if (!it->is_object()) {
        expectError(ctx_, p, "an object", *it);
        continue;
      }
      for (auto o = it->begin(); o != it->end(); ++o) {
        if (o.key() == "components") {
          if (!o->is_object()) {
            expectError(ctx_, p + ".components", "an object of component types", *o);
            continue;
          }
          for (auto c = o->begin(); c != o->end(); ++c) {
            Json* comp = nullptr;
            Json* components = nullptr;
            std::size_t at = 0;
            if (auto list = target->find("components"); list != target->end() && list->is_array()) {
              components = &*list;
              for (; at < list->size(); ++at) {
                Json& e = (*list)[at];
                if (e.is_object() && e.value("type", "") == c.key()) {
                  comp = &e;
                  break;
                }
              }
            }
            if (comp != nullptr && c->is_null()) {
              // null leaves the component out of this instance: a prefab shown rather than used
              // (the splash's car) builds none of what it does not need.
              components->erase(at);
              continue;
            }
            if (comp == nullptr || !c->is_object()) {
              ctx_.error(p + ".components." + c.key(), "the object has no component \"" + c.key() + "\"");
              continue;
            }
            for (auto f = c->begin(); f != c->end(); ++f) (*comp)[f.key()] = *f;
          }
        } else if (o.key() == "name" || o.key() == "tag" || o.key() == "active" || o.key() == "transform") {
          (*target)[o.key()] = *o;
        } else {
          ctx_.error(p + "." + o.key(), "unknown key \"" + o.key() + "\"");
        }
      }
    }
  }

  ReadContext& ctx_;
  std::map<std::string, GameObject*> ids_;
};

}  // namespace

SceneLoader::Result SceneLoader::loadText(std::string_view text, const std::string& name) {
  Result result;
  ReadContext ctx(name);
  Json doc;
  if (parseJson(text, ctx, doc)) {
    if (!doc.is_object()) {
      ctx.error("", "expected an object with \"objects\"");
    } else {
      for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects") ctx.error(it.key(), "unknown key \"" + it.key() + "\"");
      }
      auto objects = doc.find("objects");
      if (objects == doc.end() || !objects->is_array()) {
        ctx.error("objects", "expected an array of objects");
      } else {
        Builder b(ctx);
        for (std::size_t i = 0; i < objects->size(); ++i) {
          if (auto o = b.object((*objects)[i], "objects[" + std::to_string(i) + "]", 0))
            result.roots.push_back(std::move(o));
        }
        ctx.resolve([&b](const std::string& id) -> GameObject* {
          auto it = b.ids().find(id);
          return it == b.ids().end() ? nullptr : it->second;
        });
      }
    }
  }
  result.errors = ctx.errors();
  if (!result.ok()) result.roots.clear();
  return result;
}

SceneLoader::Result SceneLoader::loadFile(const std::filesystem::path& file) {
  auto text = readText(file);
  if (!text) {
    Result r;
    r.errors.push_back(file.filename().string() + ": cannot read the file");
    return r;
  }
  std::error_code ec;
  auto rel = std::filesystem::relative(file, Assets::root(), ec);
  const std::string name =
      !ec && !rel.empty() && rel.native()[0] != '.' ? rel.generic_string() : file.filename().string();
  return loadText(*text, name);
}

SceneLoader::Result SceneLoader::loadScene(const std::string& sceneName) {
  return loadFile(Assets::path("scenes") / (sceneName + ".json"));
}

Json SceneLoader::dumpObject(const GameObject& object) {
  Json o = Json::object();
  if (!object.fileId().empty()) o["id"] = object.fileId();
  o["name"] = object.name();
  o["tag"] = object.tag();
  o["active"] = object.activeSelf();
  o["activeInHierarchy"] = object.activeInHierarchy();
  const Transform& t = object.transform();
  o["transform"] = Json{{"position", FieldCodec<glm::vec3>::write(t.localPosition())},
                        {"rotation", FieldCodec<glm::quat>::write(t.localRotation())},
                        {"scale", FieldCodec<glm::vec3>::write(t.localScale())},
                        {"worldPosition", FieldCodec<glm::vec3>::write(t.position())}};
  Json comps = Json::array();
  for (const auto& c : object.components()) {
    FieldWriter w;
    c->fields(w);
    Json entry = Json::object();
    entry["type"] = std::string(c->typeName());
    entry["enabled"] = c->enabled();
    for (auto it = w.result().begin(); it != w.result().end(); ++it) entry[it.key()] = *it;
    comps.push_back(std::move(entry));
  }
  o["components"] = std::move(comps);
  Json kids = Json::array();
  for (const auto& k : object.children()) kids.push_back(dumpObject(*k));
  o["children"] = std::move(kids);
  return o;
}

Json SceneLoader::dumpScene(const Scene& scene) {
  Json objects = Json::array();
  for (const auto& r : scene.roots()) objects.push_back(dumpObject(*r));
  return Json{{"scene", scene.name()}, {"buildIndex", scene.buildIndex()}, {"objects", std::move(objects)}};
}

std::vector<std::string> SceneLoader::checkAll(const std::filesystem::path& assetsRoot) {
  std::vector<std::filesystem::path> files;
  for (const char* dir : {"scenes", "prefabs"}) {
    std::error_code ec;
    const auto base = assetsRoot / dir;
    if (!std::filesystem::is_directory(base, ec)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(base, ec)) {
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    Result r = loadFile(f);
    if (!r.ok()) return r.errors;
  }
  return {};
}

bool SceneLoader::loadInto(const std::string& sceneName, std::vector<std::shared_ptr<GameObject>>& roots) {
  Result r = loadScene(sceneName);
  for (const auto& e : r.errors) log::error("{}", e);
  if (!r.ok()) return false;
  roots = std::move(r.roots);
  return true;
}

void SceneLoader::install() {
  SceneManager::setSource(&SceneLoader::loadInto);
}

}  // namespace engine
