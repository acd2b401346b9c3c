#pragma once

#include <string>
#include <utility>

/// The message of the TError that Call throws, or "accepted" when it returns; any other exception
/// goes on to the test.
template <class TError, class TCall> std::string RefusalOf(TCall&& call) {
    try {
        std::forward<TCall>(call)();
    } catch (const TError& error) {
        return error.what();
    }
    return "accepted";
}
