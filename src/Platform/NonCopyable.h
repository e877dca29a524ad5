#pragma once

namespace orvane {

// Platform services and the long-lived objects built on them are shared by
// reference; a copy would split state that must stay single.
class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

} // namespace orvane
