/*
 * Serves random words from a block kept per thread and refilled from getrandom when used up, so
 * one refill covers 32 calls.
 */
#include "raffle/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

void fill(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    // getrandom may deliver fewer bytes than asked, so the loop runs until the buffer is full.
    while (size > 0) {
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Without the system's source a fair draw is impossible; never fall back to a weaker one.
            throw std::runtime_error(std::string("getrandom failed: ") + std::strerror(errno));
        }
        bytes += got;
        size -= std::size_t(got);
    }
}

}  // namespace

quint64 SecureRandom::next() {
    // The counter starts at the block's size, so the first call fills the block. If fill throws,
    // the counter is unchanged and the next call tries again.
    if (used_ == block_.size()) {
        fill(block_.data(), sizeof block_);
        used_ = 0;
    }
    const quint64 value = block_[used_];
    // A word is wiped once handed out, so it does not linger in the block.
    block_[used_++] = 0;
    return value;
}

RandomSource& secureRandom() {
    thread_local SecureRandom source;
    return source;
}
