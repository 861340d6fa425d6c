#pragma once
// The failure of a task that the test expects to fail. A task that succeeds fails the test and
// gives nullptr.

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <exception>

namespace kelvra::test {

template<typename T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    ADD_FAILURE() << "the call succeeded";
    return nullptr;
}

} // namespace kelvra::test
