#pragma once

#include <cstdlib>

// An xcb reply, which xcb allocates with malloc, freed when it goes.
template <typename T>
struct XcbReply {
    T* data = nullptr;
    explicit XcbReply(T* reply) : data(reply) {}
    ~XcbReply() { std::free(data); }
    XcbReply(const XcbReply&) = delete;
    XcbReply& operator=(const XcbReply&) = delete;
    T* operator->() const { return data; }
    explicit operator bool() const { return data != nullptr; }
};
