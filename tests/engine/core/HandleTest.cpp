// Handles read a live object until it goes, and nothing after, whatever lives in its slot later and
// however far the table has grown since.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Thing : Object {};

}  // namespace

TEST(Handle, ReadsItsObjectUntilItGoesAndNeverTheNextInItsSlot) {
    EXPECT_EQ(Ref<Thing>().Get(), nullptr);
    EXPECT_EQ(Object::Resolve(ObjectHandle{}), nullptr);

    auto first = std::make_unique<Thing>();
    Ref<Thing> firstRef(first.get());
    EXPECT_EQ(firstRef.Get(), first.get());
    const ObjectHandle gone = first->Handle();
    first.reset();
    EXPECT_EQ(firstRef.Get(), nullptr);

    // The freed slot goes to the next object: the old handle names the slot but not the newcomer.
    auto second = std::make_unique<Thing>();
    ASSERT_EQ(second->Handle().index, gone.index);
    EXPECT_EQ(firstRef.Get(), nullptr);
    Ref<Thing> secondRef(second.get());
    EXPECT_EQ(secondRef.Get(), second.get());

    // Enough objects to move the table: handles taken before read the same.
    std::vector<std::unique_ptr<Thing>> many;
    for (int i = 0; i < 5000; ++i) many.push_back(std::make_unique<Thing>());
    EXPECT_EQ(secondRef.Get(), second.get());
    EXPECT_EQ(firstRef.Get(), nullptr);
    for (auto& t : many) ASSERT_EQ(Object::Resolve(t->Handle()), t.get());
    const ObjectHandle last = many.back()->Handle();
    many.clear();
    EXPECT_EQ(Object::Resolve(last), nullptr);
    // A handle past every slot the table has is no object either.
    EXPECT_EQ(Object::Resolve(ObjectHandle{last.index + 100000, 1}), nullptr);
}
