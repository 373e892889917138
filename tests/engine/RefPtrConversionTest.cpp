// Ownership is visible at every call: a RefPtr never turns into a raw pointer
// or out of one by itself. If one of these starts to compile again, a line like
// `Node* n = Node::create();` would hold a pointer to a node already freed.
#include <type_traits>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/sprites/Sprite.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Sprite;

// `Node* n = Node::create();`
static_assert(!std::is_convertible_v<decltype(Node::create()), Node*>);
static_assert(!std::is_convertible_v<RefPtr<Sprite>, Node*>);
// `RefPtr<Node> p = raw;` and `p = raw;`: taking a share is spelt retained(raw).
static_assert(!std::is_convertible_v<Node*, RefPtr<Node>>);
static_assert(!std::is_constructible_v<RefPtr<Node>, Node*>);
static_assert(!std::is_assignable_v<RefPtr<Node>&, Node*>);
// Functions that keep what they are given take a RefPtr, so a borrowed pointer
// cannot be handed over as if it were owned.
template <typename P>
concept AddsChild = requires(Node& parent, P child) {
    parent.addChild(child);
};
static_assert(!AddsChild<Node*>);
static_assert(AddsChild<RefPtr<Sprite>>);
// What stays: shares between handles, up-casts, a null handle.
static_assert(std::is_convertible_v<RefPtr<Sprite>, RefPtr<Node>>);
static_assert(std::is_convertible_v<std::nullptr_t, RefPtr<Node>>);
static_assert(std::is_same_v<decltype(engine::retained(static_cast<Node*>(nullptr))), RefPtr<Node>>);

}  // namespace
