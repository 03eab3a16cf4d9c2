#pragma once
// A component's load-time check against the objects around it, for names its assets give that only the
// object tree can answer (a timeline's targets, a body's bones). A component type opts in with
//     static void CheckPlacement(engine::PlacementCheck& check);
// which runs once every object of the file is known; a failure fails the load, naming the file, the
// object, the component and the field.

#include "engine/data/FieldCodec.h"
#include "engine/data/PlacedObject.h"
#include "engine/data/ReadContext.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlacementCheck {
public:
    // Where one object of values came from: an override's values come before the template's.
    struct Source {
        DataValue fields;  // an object of field values, or absent
        std::function<std::optional<PlacedObject>(const std::string& path)> resolve;
    };

    // `file`: the file's top objects (a template's root alone), for checks that need the whole file.
    // `contentRoot`: the content folder the file is loaded from, for checks of files outside the asset kinds.
    PlacementCheck(ReadContext& ctx, PlacedObject object, std::vector<Source> sources,
                   std::vector<PlacedObject> file = {}, std::filesystem::path contentRoot = {})
        : _ctx(ctx),
          _object(object),
          _sources(std::move(sources)),
          _file(std::move(file)),
          _contentRoot(std::move(contentRoot)) {}

    const std::filesystem::path& ContentRoot() const { return _contentRoot; }

    // The object the component sits on.
    const PlacedObject& Object() const { return _object; }

    // The first object of the file carrying a T, depth-first in file order; nullopt when none does.
    template <typename T>
    std::optional<PlacedObject> FindInFile() const {
        return FindInFile(typeid(T));
    }
    std::optional<PlacedObject> FindInFile(std::type_index component) const;

    // The value a file gives `field`, read as the load reads it; false when no file gives one.
    template <typename V>
    bool Read(const char* field, V& out) {
        const Source* source = SourceOf(field);
        if (!source) return false;
        FieldScope at(_ctx, field);
        FieldCodec<V>::Read(source->fields.Find(field), out, _ctx);
        return true;
    }

    // The object a reference field names; nullopt when it is null or not given.
    std::optional<PlacedObject> ObjectAt(const char* field);

    [[noreturn]] void Fail(std::string_view field, std::string_view message);

private:
    const Source* SourceOf(const char* field) const;

    ReadContext& _ctx;
    PlacedObject _object;
    std::vector<Source> _sources;
    std::vector<PlacedObject> _file;
    std::filesystem::path _contentRoot;
};

}  // namespace engine
