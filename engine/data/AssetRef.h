#pragma once
// A shared reference to a loaded asset (a data record, a template, or any kind with a registered
// resolver), named in data files by its content path. Every holder of one path shares one instance.

#include "engine/data/AssetHandle.h"

#include <memory>
#include <string>

namespace engine {

template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(std::shared_ptr<T> asset, std::string path)
        : _path(std::move(path)), _strong(std::move(asset)) {}

    static AssetRef FromHandle(const AssetHandle& handle) {
        AssetRef ref;
        ref._path = handle.path;
        if (handle.strong)
            ref._strong = std::static_pointer_cast<T>(handle.strong);
        else if (auto locked = handle.weak.lock())
            ref._weak = std::static_pointer_cast<T>(locked);
        return ref;
    }

    // Valid within one call; the asset lives while any AssetRef or the library holds it.
    T* Get() const { return _strong ? _strong.get() : _weak.lock().get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    std::shared_ptr<T> Shared() const { return _strong ? _strong : _weak.lock(); }

    // The content path it was loaded from; empty for none.
    const std::string& Path() const { return _path; }

    bool operator==(const AssetRef& other) const { return Get() == other.Get(); }

private:
    std::string _path;
    std::shared_ptr<T> _strong;
    std::weak_ptr<T> _weak;  // see AssetHandle::weak
};

}  // namespace engine
