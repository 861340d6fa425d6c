#include "support/threaded_fake_backend.h"

#include "support/fake_backend.h"

#include <exception>

namespace kelvra::test {

ThreadedFakeBackend::ThreadedFakeBackend(std::function<void(FakeBackend &)> addRoutes)
    : m_addRoutes(std::move(addRoutes))
{
    start();
    m_baseUrl = m_ready.get_future().get();
}

ThreadedFakeBackend::~ThreadedFakeBackend()
{
    quit();
    wait();
}

void ThreadedFakeBackend::run()
{
    try {
        FakeBackend backend;
        m_addRoutes(backend);
        m_ready.set_value(backend.baseUrl());
        exec();
    } catch (...) {
        m_ready.set_exception(std::current_exception());
    }
}

} // namespace kelvra::test
