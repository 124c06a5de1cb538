// Event<Args...>: a multicast notification. Handlers run in subscription order; a handler may
// unsubscribe itself (or others) while the event is being raised: a removed handler is not
// called afterwards, and handlers added during a raise first run on the next raise.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token subscribe(Handler handler) {
        Token token = next_++;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }

    void unsubscribe(Token token) {
        for (auto& entry : handlers_) {
            if (entry.token == token) entry.token = 0;  // swept after the current raise
        }
        if (raising_ == 0) sweep();
    }

    void raise(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();  // later additions wait for the next raise
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].token == 0) continue;
            Handler handler = handlers_[i].handler;  // copy: the vector may grow meanwhile
            handler(args...);
        }
        if (--raising_ == 0) sweep();
    }

    bool empty() const {
        for (const auto& entry : handlers_)
            if (entry.token != 0) return false;
        return true;
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& entry : handlers_) n += entry.token != 0;
        return n;
    }
    void clear() {
        for (auto& entry : handlers_) entry.token = 0;
        if (raising_ == 0) sweep();
    }

  private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void sweep() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> handlers_;
    Token next_ = 1;
    int raising_ = 0;
};

using HandleEvent = Event<>;  // the parameterless notification of the game

}  // namespace engine
