#pragma once
// What a data record's load-time check may say. A record type opts in with
//     void Validate(engine::RecordCheck& check) const;
// which runs after its fields are read; a failed check fails the load with the file and field named.

#include "engine/data/ReadContext.h"

#include <string>
#include <string_view>

namespace engine {

class RecordCheck {
public:
    explicit RecordCheck(ReadContext& ctx) : _ctx(ctx) {}

    [[noreturn]] void Fail(std::string_view field, std::string_view message) {
        _ctx.ClearFields();
        _ctx.PushField(field);
        _ctx.Fail(message);
    }
    void Require(bool condition, std::string_view field, std::string_view message) {
        if (!condition) Fail(field, message);
    }

private:
    ReadContext& _ctx;
};

}  // namespace engine
